/*
 * Throws an object on an arc and blows it up a set time after its first contact. Shoot computes
 * the launch velocity, OnCollisionEnter starts the fuse, and both Explode and DoBomm end in
 * DestroyBullet, which returns the object to the pool. m_serial changes with every use, so a
 * delayed call from one use does not act on the next.
 */
#include "game/player/BulletGrenade.h"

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
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
}

void BulletGrenade::OnEnable() {
    // A pooled object starts every use fresh.
    ++m_serial;
    b_Bomb = false;
    b_BulletDestroy = false;
    b_Shoot = false;
}

void BulletGrenade::Shoot(const glm::vec3& v_Topoint) {
    engine::Rigidbody* body = srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>();
    b_Shoot = true;
    // Enabled before the early return, so an object without a rigid body keeps its collider on.
    if (sMeshCollider) sMeshCollider->SetEnabled(true);
    if (!body) return;
    body->SetIsKinematic(false);
    // A flight time of 0 cannot be aimed: the object is let go where it is.
    if (f_Dynamics > 0) {
        const glm::vec3 g = engine::Physics::gravity();
        // Solves target = start + v*t + g*t*t/2 for v. A target 10 ahead at the same height, with
        // t = 2 and gravity -10, gives 5 forward and 10 up.
        const glm::vec3 v = (v_Topoint - transform()->position()) / f_Dynamics - 0.5f * g * f_Dynamics;
        body->SetVelocity(v);
    }
    engine::Random& rng = gameObject()->world().random();
    body->AddTorque(glm::vec3(rng.Range(-10.0f, 10.0f), 0.0f, rng.Range(-10.0f, 10.0f)), engine::ForceMode::Impulse);
    if (sMeshCollider) {
        // The collider stays off for kColliderOffTime after the throw. It comes back only in the
        // same use, and not once the grenade is armed or set off.
        sMeshCollider->SetEnabled(false);
        engine::Ref<engine::Collider> collider = sMeshCollider;
        const int serial = m_serial;
        EnemyFx::After(kColliderOffTime, this, [this, collider, serial] {
            if (serial == m_serial && collider && !b_Bomb) collider->SetEnabled(true);
        });
    }
}

void BulletGrenade::OnCollisionEnter(const engine::Collision& collision) {
    // Only the first contact after the throw starts the fuse; b_Bomb shuts out later bounces.
    if (!b_Shoot || b_Bomb || b_BulletDestroy) return;
    SharedContact(collision);
    b_Bomb = true;
    const int serial = m_serial;
    EnemyFx::After(kFuse, this, [this, serial] {
        if (serial == m_serial && !b_BulletDestroy) Explode();
    });
}

void BulletGrenade::Explode() {
    const glm::vec3 at = transform()->position();
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, at, nullptr, 4.0f);
    ExplodeArea(at, f_BombForce, f_Radius, true);
    DestroyBullet();
}

void BulletGrenade::DoBomm() {
    if (b_BulletDestroy) return;
    // A fuse may already be running; it finds b_BulletDestroy set by DestroyBullet and does
    // nothing.
    b_Bomb = true;
    const glm::vec3 at = transform()->position();
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, at, nullptr, 4.0f);
    DestroyBullet();
}

void BulletGrenade::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    b_BulletDestroy = true;
    // The list is emptied before the call, so a listener added during the call is kept instead of
    // being wiped.
    engine::ED_Void onDestroy = ED_OnDestroy;
    ED_OnDestroy.Clear();
    onDestroy.Invoke();
    if (sMeshCollider) sMeshCollider->SetEnabled(false);
    b_Shoot = false;
    if (engine::Rigidbody* body = srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>()) {
        // Shoot adds torque to whatever spin is there and sets no velocity when f_Dynamics is 0,
        // so leftover motion would carry into the next throw.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

}  // namespace game
