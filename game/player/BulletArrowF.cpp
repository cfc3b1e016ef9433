/*
 * Flies an arrow in a straight line at constant velocity and marks the body parts it hits.
 * Enabling it begins a new use, and Shoot sets the velocity and arms the lifetime. The motion
 * comes from the rigid body if there is one, else from FixedUpdate. OnBullHit leaves a stuck copy
 * without ending the flight itself; DestroyBullet ends the use with sound and effect.
 */
#include "game/player/BulletArrowF.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletArrowF);

void BulletArrowF::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("tr_Trail", tr_Trail);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
}

void BulletArrowF::OnEnable() {
    BeginUse();
}

void BulletArrowF::Shoot(const glm::vec3& v_Topoint) {
    if (tr_Trail) {
        tr_Trail->Clear();
        tr_Trail->SetEmitting(true);
    }
    // The argument serves as a direction, not a target point: (0, 0, 1) with f_Speed 50 gives the
    // velocity (0, 0, 50). Its length scales both speed and force, so a unit vector gives exactly
    // f_Speed.
    m_velocity = v_Topoint * f_Speed;
    // Without a rigid body the arrow moves itself at the same velocity.
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(m_velocity);
    }
    v3_Force = v_Topoint * f_Force;
    b_Shoot = true;
    ArmLifetime();
}

void BulletArrowF::FixedUpdate() {
    // Moves the arrow only when it has no body; with one, this step would come on top of the
    // body's own motion.
    if (b_Shoot && !Body()) transform()->Translate(m_velocity * engine::Time::Get().deltaTime(), true);
}

void BulletArrowF::OnBullHit() {
    engine::Collider* hit = sRaycastHit.collider.Get();
    PoolManager* pool = PoolManager::Instance();
    // Without a collider or a pool no arrow is left behind, and the flight goes on unaffected.
    if (!hit || !pool) return;
    engine::GameObject* stuck = pool->CreatePool(kStuckArrow, PoolType::Bullet, nullptr);
    if (!stuck) return;
    stuck->SetActive(true);
    // The copy takes the flying arrow's own pose, not the hit point, and keeps it when it is
    // parented to the part.
    stuck->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    stuck->transform()->SetParent(hit->transform(), true);
    if (auto* part = hit->gameObject()->GetComponent<PropGiantsBody>()) part->AddArrow(stuck);
}

void BulletArrowF::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    // Set before RaiseDestroyed, so a listener that calls DestroyBullet again returns at the check
    // above, and the sound and effect come once per use.
    b_BulletDestroy = true;
    RaiseDestroyed();
    if (tr_Trail) tr_Trail->SetEmitting(false);
    FinishAndRemove(str_SoundName, str_EffectName);
}

}  // namespace game
