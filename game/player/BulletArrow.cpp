/*
 * Flies an arrow that grows after launch, points along its velocity and begins to fall after a
 * delay. Fire starts the flight; `m_flying` gates steering and the delayed gravity until Stop
 * clears it. A hit and DoDestroy both end in Stop, and DoDestroy then schedules Recycle.
 */
#include "game/player/BulletArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BulletController.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletArrow);

void BulletArrow::Fields(engine::FieldArchive& archive) {
    FpsBulletController::Fields(archive);
    archive.Field("tr_Trail", tr_Trail);
}

void BulletArrow::Fire(const glm::vec3& v_Topoint) {
    FpsBulletController::Fire(v_Topoint);
    if (tr_Trail) {
        tr_Trail->Clear();
        tr_Trail->SetEmitting(true);
    }
    Launch(v_Topoint, false);
    m_flying = true;
    // The tween starts from the current scale, so one left by an earlier flight must be reset
    // first.
    transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOScale(transform(), kGrownScale, kGrowTime);
    // The arrow may hit something before the delay ends; the flag keeps gravity off then.
    Later(kGravityDelay, [this] {
        if (m_flying)
            if (engine::Rigidbody* body = Body()) body->SetUseGravity(true);
    });
}

void BulletArrow::FixedUpdate() {
    FpsBulletController::FixedUpdate();
    if (!m_flying) return;
    const glm::vec3 v = Velocity();
    // A near-zero velocity gives no direction to look in, so the last rotation stays.
    if (glm::length(v) > 1e-3f) transform()->LookAt(transform()->position() + v);
}

void BulletArrow::CollisionEnter(engine::GameObject* other, const glm::vec3& pos) {
    if (!other) return;
    // Rotation and velocity are used before Stop halts the arrow.
    BulletController::LeaveStuckArrow(*other, pos, transform()->rotation());
    ApplyHit(*other, Velocity());
    Stop();
    b_BulletFailure = true;
}

void BulletArrow::Stop() {
    m_flying = false;
    Halt();
    if (tr_Trail) tr_Trail->SetEmitting(false);
    if (engine::Rigidbody* body = Body()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}

void BulletArrow::DoDestroy() {
    FpsBulletController::DoDestroy();
    Stop();
    Later(kRemoveAfter, [this] { Recycle(); });
}

}  // namespace game
