#pragma once

#include "engine/physics/MeshCollider.h"
#include "game/enemies/BulletController.h"

namespace game {

// A thrown object (the helicopter a giant throws): shot at a target point, it flies a ballistic arc
// that lands there after f_Dynamics seconds, and one second after its first contact it explodes,
// breaking props and killing small humans but sparing giants. A shot sets it off at once (DoBomm).
class BulletGrenade : public BulletController {
public:
    static constexpr float kColliderOffTime = 0.5f;
    static constexpr float kFuse = 1.0f;

    // Flight time in seconds.
    float f_Dynamics = 10;
    float f_Radius = 3;
    float f_BombForce = 10;
    engine::Ref<engine::Collider> sMeshCollider;
    // Exploded (or about to): later contacts and explosions do nothing.
    bool b_Bomb = false;

    // `v_Topoint` is the landing point.
    void Shoot(const glm::vec3& v_Topoint) override;
    void DestroyBullet() override;
    // Shot in flight: explodes at once, without the area effects.
    void DoBomm();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnEnable() override;
};

}  // namespace game
