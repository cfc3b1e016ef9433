/*
 * Carries a physical bullet from launch to hit. Fire starts a new use and arms the lifetime timer,
 * FixedUpdate records the velocity before contacts change it, and a trigger or collision contact
 * shows the effect and goes through CollisionEnter to ApplyHit and then DoDestroy. The use counter
 * m_use ties delayed calls to the flight that scheduled them, because a pooled object can be fired
 * again while its old timers are still pending.
 */
#include "game/player/FpsBulletController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/services/PoolManager.h"
#include "game/services/TimerManager.h"

namespace game {

COLOSSUS_COMPONENT(FpsBulletController);

void FpsBulletController::Fields(engine::FieldArchive& archive) {
    engine::Component::Fields(archive);
    archive.Field("srigidbody", srigidbody);
    archive.Field("tran_Model", tran_Model);
    archive.Field("f_Speed", f_Speed);
    archive.Field("f_ImpactForce", f_ImpactForce);
    archive.Field("f_DestroyTime", f_DestroyTime);
    archive.Field("i_Damage", i_Damage);
    archive.Field("b_BulletFailure", b_BulletFailure);
    archive.Field("b_Destroy", b_Destroy);
    archive.Field("b_Cirt", b_Cirt);
    archive.Field("HitLayer", HitLayer);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("hitTimes", hitTimes);
}

engine::Rigidbody* FpsBulletController::Body() {
    return srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>();
}

void FpsBulletController::FixedUpdate() {
    engine::Rigidbody* body = Body();
    m_velocity = body ? body->velocity() : glm::vec3(0.0f);
}

void FpsBulletController::Launch(const glm::vec3& direction, bool gravity) {
    if (engine::Rigidbody* body = Body()) {
        // A kinematic body does not move by its velocity, so this has to be off for the launch to
        // have an effect.
        body->SetIsKinematic(false);
        body->SetUseGravity(gravity);
        body->SetVelocity(direction * f_Speed);
    }
    // Recorded here as well, so that a contact before the next FixedUpdate already pushes with the
    // launch velocity.
    m_velocity = direction * f_Speed;
}

void FpsBulletController::Halt() {
    m_velocity = glm::vec3(0.0f);
    if (engine::Rigidbody* body = Body()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void FpsBulletController::Recycle() {
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

void FpsBulletController::Later(float seconds, std::function<void()> fn, bool underObjectId) {
    TimerManager* timers = TimerManager::Instance();
    if (!timers || !fn) return;
    engine::Ref<FpsBulletController> self(this);
    // The use number is copied now and compared when the timer fires. A call scheduled in use 4 is
    // dropped if Fire has since moved the counter to 5, and the Ref drops it if the bullet is
    // gone.
    const int use = m_use;
    auto* timer = timers->DoTime(seconds, std::function<void()>([self, use, fn = std::move(fn)] {
        if (self && self->m_use == use) fn();
    }));
    if (timer && underObjectId) timer->SetId(TimerId(gameObject()));
}

void FpsBulletController::Fire(const glm::vec3&) {
    // Must come before Later, which copies the counter: the new lifetime belongs to this use, and
    // calls left from the previous flight stop matching.
    ++m_use;
    b_BulletFailure = false;
    if (tran_Model) tran_Model->gameObject()->SetActive(true);
    if (b_Destroy) Later(f_DestroyTime, [this] { DoDestroy(); }, true);
}

void FpsBulletController::OnTriggerEnter(engine::Collider& other) {
    if (b_BulletFailure) return;
    // The name test holds back only the effect; the contact still goes on to CollisionEnter.
    if (other.gameObject()->name() != kIgnoredTrigger)
        EnemyFx::Effect(str_EffectName, other.ClosestPoint(transform()->position()), nullptr, kHitEffectTime);
    CollisionEnter(other.gameObject(), glm::vec3(0.0f));
}

void FpsBulletController::OnCollisionEnter(const engine::Collision& collision) {
    if (b_BulletFailure) return;
    // A collision can arrive without contact points; the bullet's own position then stands in for
    // the place of the hit.
    const glm::vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
    EnemyFx::Effect(str_EffectName, point, nullptr, kHitEffectTime);
    CollisionEnter(collision.gameObject(), point);
}

void FpsBulletController::ApplyHit(engine::GameObject& other, const glm::vec3& propForce) {
    const glm::vec3 at = transform()->position();
    PropGiantsBody* part = other.layer() == kBodyLayer ? other.GetComponent<PropGiantsBody>() : nullptr;
    BulletGrenade* grenade = other.layer() == kGrenadeLayer ? other.GetComponent<BulletGrenade>() : nullptr;
    // A stump does not count as a body part here and falls through to the later branches, where a
    // PropController on it or on a parent can still take the damage.
    if (part && !part->b_Stump) {
        part->DoHipShootImpactForce(Velocity() * kBodyPush, at, i_Damage, hitTimes, b_Cirt);
    } else if (grenade) {
        grenade->DoBomm();
    } else if (PropController* prop = other.GetComponentInParent<PropController>()) {
        prop->DoImpactForce(propForce, at, i_Damage, true, false);
    }
}

void FpsBulletController::CollisionEnter(engine::GameObject* other, const glm::vec3&) {
    if (!other) return;
    // The zero force means that an ordinary prop takes the damage without a push; the push on a
    // body part comes from the velocity instead.
    ApplyHit(*other, glm::vec3(0.0f));
    DoDestroy();
}

void FpsBulletController::DoDestroy() {
    // Ends the pending lifetime, so that a bullet that has already hit is not finished a second
    // time by its timer. The method then only raises the event; it does not call Recycle itself.
    if (b_Destroy)
        if (TimerManager* timers = TimerManager::Instance()) timers->DoKill(TimerId(gameObject()));
    ED_OnDestroy.Invoke();
}

}  // namespace game
