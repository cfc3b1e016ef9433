/*
 * Finds the camera shake and the target of flying gold through the current world, looked up afresh
 * on each call, so a scene change leaves no stale service behind. An installed hook has the last
 * word: a null target from it is not replaced.
 */
#include "game/enemies/EnemyHooks.h"

#include "engine/core/Transform.h"
#include "game/app/GameController.h"
#include "game/player/PlayerView.h"

namespace game {

void EnemyHooks::Shake(engine::Transform* body) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    if (auto& hooks = Of(*world); hooks.DoShake) {
        hooks.DoShake(body);
        return;
    }
    if (GameController* controller = GameController::Instance()) controller->DoShake(body);
}

engine::Transform* EnemyHooks::GoldFlyTarget() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (auto& hooks = Of(*world); hooks.GoldTarget) return hooks.GoldTarget();
    if (auto* view = world->FindObjectOfType<PlayerView>()) return view->tran_GoldFly.Get();
    return nullptr;
}

}  // namespace game
