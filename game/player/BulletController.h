#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/CommonInheritTool.h"

namespace engine {
struct Collision;
}

namespace game {

// The base of the predicted projectiles: their effects are worked out in advance by shot resolution,
// which calls Shoot, OnBullHit, StopAndCharge and DestroyBullet at the right moments; the kind moves
// the object, shows its effects and, for the explosive kinds, explodes on its own contacts.
class BulletController : public CommonInheritTool {
public:
    static constexpr int kGrenadeLayer = 9;
    static constexpr int kBodyLayer = 12;
    static constexpr int kShardLayer = 19;
    static constexpr int kWholePropLayer = 22;
    static constexpr int kHumanLayer = 25;
    static constexpr float kHardContactImpulse = 25.0f;

    engine::Ref<engine::Rigidbody> srigidbody;
    // Raised once when the projectile is destroyed, then cleared.
    engine::ED_Void ED_OnDestroy;
    // Raised when the projectile stops to charge.
    engine::ED_Void ED_OnStopCharege;
    float f_Speed = 50;
    float f_Force = 6500;
    int f_Damage = 50;
    // Fuse after arrival, seconds; 0 for none.
    float f_delayExplosionTime = 0;
    // Critical-hit flag handed to the hit operations; always false in this game.
    bool b_Cirt = false;
    bool b_BulletDestroy = false;
    // The shot passes through targets.
    bool b_Penetrate = true;
    // Moving.
    bool b_Shoot = false;
    // Layers that explosions reach.
    engine::LayerMask HitLayer = 0;
    // Direction × f_Force, set by Shoot.
    glm::vec3 v3_Force{0.0f};
    // What the projectile flies at or sticks to.
    engine::Ref<engine::Transform> curHitTarget;
    // Where it flies when there is no target.
    glm::vec3 curHitPos{0.0f};
    // The hit the projectile acts on.
    engine::RaycastHit sRaycastHit;

    // A direction (the target point for thrown grenades).
    virtual void Shoot(const glm::vec3& v_Topoint);
    // The base only forgets its target.
    virtual void DestroyBullet();
    virtual void OnBullHit() {}
    virtual void StopAndCharge() {}

    void Fields(engine::FieldArchive& archive) override;

protected:
    // The area effect of the explosive kinds, at `position`: shards fly off, whole breakable props
    // explode (so explosions chain), and, unless `humansInsteadOfBodies`, body parts explode; with it,
    // small humans die instead. `force` is the bomb force, `radius` the reach.
    void ExplodeArea(const glm::vec3& position, float force, float radius, bool humansInsteadOfBodies);
    // The contacts the explosive kinds share: a hard contact plays "hit_build", a whole breakable
    // prop's pieces fly, a shard flies off from the projectile with force 20.
    void SharedContact(const engine::Collision& collision);
};

}  // namespace game
