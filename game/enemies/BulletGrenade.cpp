/*
 * A thrown, pooled object goes through its stages here: OnEnable starts a fresh use, Shoot sets
 * the body flying, and the first contact lights a fuse. The end of the fuse or a call to DoBomm
 * leads to DestroyBullet, which returns the object to the pool. Contacts and explosions check
 * b_Shoot, b_Bomb and b_BulletDestroy, so one throw explodes once.
 */
#include "game/enemies/BulletGrenade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/EnemyFx.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletGrenade);

void BulletGrenade::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("f_Dynamics", f_Dynamics);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_BombForce", f_BombForce);
    archive.Field("sMeshCollider", sMeshCollider);
}

void BulletGrenade::OnEnable() {
    BeginUse();
    b_Bomb = false;
}

void BulletGrenade::Shoot(const glm::vec3& v_Topoint) {
    engine::Rigidbody* body = Body();
    b_Shoot = true;
    if (sMeshCollider) sMeshCollider->SetEnabled(true);
    if (!body) return;
    body->SetIsKinematic(false);
    // A flight time of 0 cannot be aimed: the object is let go where it is.
    if (f_Dynamics > 0) {
        const glm::vec3 g = engine::Physics::gravity();
        // This solves d = v * t + 0.5 * g * t^2 for v. With a target 20 units ahead at the same
        // height, t = 2 and gravity -10, v is 10 ahead and 10 up.
        const glm::vec3 v = (v_Topoint - transform()->position()) / f_Dynamics - 0.5f * g * f_Dynamics;
        body->SetVelocity(v);
    }
    engine::Random& rng = gameObject()->world().random();
    body->AddTorque(glm::vec3(rng.Range(-10.0f, 10.0f), 0.0f, rng.Range(-10.0f, 10.0f)), engine::ForceMode::Impulse);
    if (sMeshCollider) {
        // While this collider is off, the throw cannot light its fuse through it at the starting
        // point.
        sMeshCollider->SetEnabled(false);
        engine::Ref<engine::Collider> collider = sMeshCollider;
        Later(kColliderOffTime, [this, collider] {
            if (collider && !b_Bomb) collider->SetEnabled(true);
        });
    }
}

void BulletGrenade::OnCollisionEnter(const engine::Collision& collision) {
    if (!b_Shoot || b_Bomb || b_BulletDestroy) return;
    SharedContact(collision);
    // Set before the fuse runs, so further contacts do not light another. DoBomm may still cut the
    // fuse short, as it tests b_BulletDestroy instead.
    b_Bomb = true;
    ExplodeLater(kFuse, f_BombForce, f_Radius, true, str_SoundName, str_EffectName);
}

void BulletGrenade::DoBomm() {
    if (b_BulletDestroy) return;
    b_Bomb = true;
    Blast(transform()->position(), str_SoundName, str_EffectName);
    DestroyBullet();
}

void BulletGrenade::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    // Set before the handlers run, so one that calls DestroyBullet again returns at the check
    // above.
    b_BulletDestroy = true;
    RaiseDestroyed();
    if (sMeshCollider) sMeshCollider->SetEnabled(false);
    b_Shoot = false;
    if (engine::Rigidbody* body = Body()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

}  // namespace game
