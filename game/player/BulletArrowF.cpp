/*
 * Moves an arrow by one velocity fixed at launch and leaves a stuck arrow at each reported hit.
 * Shoot hands that velocity to the rigid body if there is one; otherwise FixedUpdate applies it,
 * so the two never both move the object. OnBullHit does not stop the arrow; DestroyBullet ends the
 * use.
 */
#include "game/player/BulletArrowF.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(BulletArrowF);

void BulletArrowF::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("tr_Trail", tr_Trail);
}

void BulletArrowF::OnEnable() {
    BeginUse();
}

void BulletArrowF::Shoot(const glm::vec3& v_Topoint) {
    if (tr_Trail) {
        tr_Trail->Clear();
        tr_Trail->SetEmitting(true);
    }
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
    if (b_Shoot && !Body()) transform()->Translate(m_velocity * engine::Time::Get().deltaTime(), true);
}

void BulletArrowF::OnBullHit() {
    // The stuck arrow takes this arrow's own pose, not the hit point; a hit without a collider
    // leaves nothing.
    if (engine::Collider* hit = sRaycastHit.collider.Get())
        LeaveStuckArrow(*hit->gameObject(), transform()->position(), transform()->rotation());
}

void BulletArrowF::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    // Set before RaiseDestroyed, so a listener that calls back in here returns at the guard.
    b_BulletDestroy = true;
    RaiseDestroyed();
    if (tr_Trail) tr_Trail->SetEmitting(false);
    FinishAndRemove(str_SoundName, str_EffectName);
}

}  // namespace game
