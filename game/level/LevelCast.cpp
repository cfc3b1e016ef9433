#include "game/level/LevelCast.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

LevelCast::Operations& LevelCast::Ops() {
    static Operations ops;
    return ops;
}

void LevelCast::Install(Operations ops) { Ops() = std::move(ops); }

LevelCast::Kind LevelCast::KindOf(const engine::Component& c) {
    return Ops().EnemyKind ? Ops().EnemyKind(c) : Kind::None;
}

bool LevelCast::IsHuman(const engine::Component& c) { return Ops().IsSmallHuman && Ops().IsSmallHuman(c); }

engine::Component* LevelCast::EnemyOn(const engine::GameObject& go) {
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (IsEnemy(*c)) return c;
    return nullptr;
}

engine::Component* LevelCast::EnemyIn(const engine::GameObject& go) {
    for (engine::Component* c : go.GetComponentsInChildren<engine::Component>(true))
        if (IsEnemy(*c)) return c;
    return nullptr;
}

}  // namespace game
