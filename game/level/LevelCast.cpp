/*
 * Answers what a component is by finding the cast installed in its world through For and asking
 * that; without a cast the answers are None, false or null.
 */
#include "game/level/LevelCast.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

LevelCast* LevelCast::For(const engine::Component& c) {
    // A component without an object has no world to look in, so it gets no cast.
    const engine::GameObject* go = c.gameObject();
    return go ? Of(go->world()) : nullptr;
}

LevelCast::Kind LevelCast::KindOf(const engine::Component& c) {
    const LevelCast* cast = For(c);
    return cast ? cast->EnemyKind(c) : Kind::None;
}

bool LevelCast::IsHuman(const engine::Component& c) {
    const LevelCast* cast = For(c);
    return cast && cast->IsSmallHuman(c);
}

engine::Component* LevelCast::EnemyOn(const engine::GameObject& go) {
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (IsEnemy(*c)) return c;
    return nullptr;
}

engine::Component* LevelCast::EnemyIn(const engine::GameObject& go) {
    // Returns at the first match, so further enemies in the subtree are ignored.
    for (engine::Component* c : go.GetComponentsInChildren<engine::Component>(true))
        if (IsEnemy(*c)) return c;
    return nullptr;
}

}  // namespace game
