#pragma once

#include <functional>

#include "engine/core/World.h"

namespace engine {
class Transform;
}

namespace game {

// Scene-wide services the enemies use but do not own, installed per world by their owners: the game
// controller sets `DoShake`, the player view sets `GoldTarget`. Unset ones do nothing / yield null.
struct EnemyHooks {
    explicit EnemyHooks(engine::World&) {}
    // Shakes the camera at a body, scaled by its distance from the player.
    std::function<void(engine::Transform* body)> DoShake;
    // Where flying gold goes (the player view's gold target).
    std::function<engine::Transform*()> GoldTarget;

    static EnemyHooks& Of(engine::World& world) { return world.Service<EnemyHooks>(); }
    static void Shake(engine::Transform* body) {
        if (engine::World* w = engine::World::CurrentOrNull()) {
            auto& hooks = Of(*w);
            if (hooks.DoShake) hooks.DoShake(body);
        }
    }
};

}  // namespace game
