#pragma once

#include "game/data/Seam.h"

namespace engine {
class Transform;
}

namespace game {

// What the enemies ask of the scene around them and do not own: the camera shake at a body and where
// flying gold goes. Installed per world by app; without one there is no shake and no gold target.
class EnemyHooks : public Seam<EnemyHooks> {
public:
    // Shakes the camera at a body, scaled by its distance from the player.
    virtual void DoShake(engine::Transform* body) = 0;
    // Where flying gold goes (the player view's gold target), or null.
    virtual engine::Transform* GoldTarget() = 0;

    // The current world's camera shake at `body`; nothing without hooks.
    static void Shake(engine::Transform* body) {
        if (EnemyHooks* hooks = Current()) hooks->DoShake(body);
    }
    // The current world's gold target; null without hooks.
    static engine::Transform* GoldFlyTarget() {
        EnemyHooks* hooks = Current();
        return hooks ? hooks->GoldTarget() : nullptr;
    }
};

}  // namespace game
