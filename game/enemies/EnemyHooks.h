#pragma once

#include <functional>

#include "engine/core/World.h"

namespace engine {
class Transform;
}

namespace game {

// Scene-wide services the enemies use but do not own. Each may be installed per world by its owner;
// without one, the enemies reach the game controller and the player view of the running scene.
struct EnemyHooks {
    explicit EnemyHooks(engine::World&) {}
    // Shakes the camera at a body, scaled by its distance from the player.
    std::function<void(engine::Transform* body)> DoShake;
    // Where flying gold goes (the player view's gold target).
    std::function<engine::Transform*()> GoldTarget;

    static EnemyHooks& Of(engine::World& world) { return world.Service<EnemyHooks>(); }
    // The camera shake at `body`: the installed hook, else the game controller's; nothing without either.
    static void Shake(engine::Transform* body);
    // The gold target: the installed hook's, else the player view's; null without either.
    static engine::Transform* GoldFlyTarget();
};

}  // namespace game
