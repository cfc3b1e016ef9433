#pragma once

#include "game/enemies/BulletController.h"

namespace game {

// The air-strike rocket: flies straight along its direction and explodes on its first contact (or
// when it enters a body part's trigger), blowing apart props and body parts around it. A rocket that
// meets nothing is taken out of play after kLifetime seconds, so missed rockets do not pile up.
// The player's homing rocket (BulletRPG) shares its fields, contacts, explosion and recycling.
class BulletPlane : public BulletController {
public:
    static constexpr float kExplosionDelay = 0.01f;

    float f_Radius = 3;
    float f_BombForce = 10;
    // The flame shown while it flies.
    engine::Ref<engine::GameObject> Effect;
    float SpeedMult = 0;
    bool b_Bomb = false;

    void Shoot(const glm::vec3& v_Topoint) override;
    void DestroyBullet() override;
    // Shot in flight: explodes at once, without the area effects.
    void DoBomm();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnEnable() override;

protected:
    // The explosion routine, once.
    void Explosion();
};

}  // namespace game
