/*
 * Flies a rocket in a straight line and turns its first valid contact into one delayed explosion.
 * Shoot gives the rigid body its velocity and starts the flame and the growth; the collision and
 * trigger handlers both lead to Explosion, where b_Bomb lets only the first through. DestroyBullet
 * undoes the flame, scale and motion before the object goes back to the pool.
 */
#include "game/player/BulletPlane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletPlane);

void BulletPlane::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_BombForce", f_BombForce);
    archive.Field("Effect", Effect);
    archive.Field("SpeedMult", SpeedMult);
}

void BulletPlane::OnEnable() {
    BeginUse();
    b_Bomb = false;
}

void BulletPlane::Shoot(const glm::vec3& v_Topoint) {
    // Only the direction counts, so the rocket flies at f_Speed for a vector of length 4 as for
    // one of length 1.
    const glm::vec3 dir = EnemyFx::SafeNormalize(v_Topoint);
    v3_Force = dir * f_Force;
    b_Shoot = true;
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(dir * f_Speed);
    }
    // A zero direction has no facing, so the rotation is left as it was.
    if (glm::length(dir) > 0) transform()->LookAt(transform()->position() + dir);
    if (Effect) Effect->SetActive(true);
    transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOScale(transform(), 3.0f, 1.0f);
    ArmLifetime();
}

void BulletPlane::OnCollisionEnter(const engine::Collision& collision) {
    if (!b_Shoot || b_Bomb) return;
    SharedContact(collision);
    Explosion();
}

void BulletPlane::OnTriggerEnter(engine::Collider& other) {
    if (!b_Shoot || b_Bomb) return;
    // Other triggers are flown through; solid contacts explode the rocket on any layer.
    if (other.gameObject()->layer() == kBodyLayer) Explosion();
}

void BulletPlane::Explosion() {
    if (b_Bomb) return;
    // Set at the contact, not at the blast, so further contacts during kExplosionDelay are
    // ignored.
    b_Bomb = true;
    ExplodeLater(kExplosionDelay, f_BombForce, f_Radius, false, str_SoundName, str_EffectName);
}

void BulletPlane::DoBomm() {
    // Tests b_BulletDestroy and not b_Bomb, so a rocket already waiting out its delay can still be
    // set off at once.
    if (b_BulletDestroy) return;
    b_Bomb = true;
    Blast(transform()->position(), str_SoundName, str_EffectName);
    DestroyBullet();
}

void BulletPlane::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    b_BulletDestroy = true;
    // Growth to 3 takes a second and may still be running; it is stopped first so that it cannot
    // overwrite the reset scale.
    engine::Tweens::KillTarget(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
    RaiseDestroyed();
    if (Effect) Effect->SetActive(false);
    b_Shoot = false;
    if (engine::Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

}  // namespace game
