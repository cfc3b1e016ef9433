/*
 * Runs a bullet through one use: straight flight, then either a plain end or a stop that charges
 * and can explode. Shoot sets b_Shoot and FixedUpdate moves the object while it holds;
 * StopAndCharge clears it and starts the swell, the glow and the fuse timer. The timer calls
 * FuseExplosion, which reads the hit stored in sRaycastHit and finishes through DestroyBullet.
 * m_charging links these steps: it makes the glow follow the bullet and tells DestroyBullet to
 * undo the swell.
 */
#include "game/player/BulletCommon.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/services/PoolManager.h"
#include "game/services/TimerManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletCommon);

void BulletCommon::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("v3_Topoint", v3_Topoint);
    archive.Field("tran_an", tran_an);
    archive.Field("srenderer", srenderer);
    archive.Field("f_Radius", f_Radius);
    archive.Field("b_Angles", b_Angles);
}

void BulletCommon::OnEnable() {
    BeginUse();
    m_charging = false;
}

void BulletCommon::Shoot(const glm::vec3& v_Topoint) {
    transform()->SetParent(nullptr, true);
    v3_Topoint = v_Topoint;
    v3_Force = v_Topoint * f_Force;
    b_Shoot = true;
    if (srenderer) srenderer->SetBlendShapeWeight(0, 0);
    engine::Tweens::Kill(kSpinId);
    if (b_Angles) Spin(tran_an.Get(), 2, -1);
    ArmLifetime();
}

void BulletCommon::FixedUpdate() {
    // The direction is not normalised here, so its length scales the speed: a unit direction at
    // f_Speed 50 moves 1 unit in a 0.02 second step.
    if (b_Shoot) transform()->Translate(v3_Topoint * f_Speed * engine::Time::Get().deltaTime(), true);
    if (m_charging && m_glow && m_glow->activeSelf()) m_glow->transform()->SetPosition(transform()->position());
}

void BulletCommon::StopAndCharge() {
    if (b_BulletDestroy) return;
    ED_OnStopCharege.Invoke();
    b_Shoot = false;
    m_charging = true;
    // Without a hit transform the bullet stops where it is. Parenting makes it ride along with a
    // moving target.
    if (engine::Transform* at = sRaycastHit.transform()) {
        transform()->SetPosition(sRaycastHit.point);
        if (curHitTarget) transform()->SetParent(at, true);
    }
    if (engine::Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    if (engine::SkinnedMeshRenderer* skin = srenderer.Get()) {
        // The callbacks hold a Ref and test it, because the model can go away while the tween
        // runs. SetTarget lets DestroyBullet stop the tween through KillTarget.
        engine::Ref<engine::SkinnedMeshRenderer> shape(skin);
        skin->SetBlendShapeWeight(0, 0);
        engine::Tweens::To<float>([shape] { return shape ? shape->GetBlendShapeWeight(0) : 0.0f; },
                                  [shape](float w) {
                                      if (shape) shape->SetBlendShapeWeight(0, w);
                                  },
                                  100.0f, kSwellTime)
            .SetTarget(skin);
    }
    // A 2 second fuse explodes 1.5 seconds after the stop. With 0.5 or less there is no glow and
    // no timer, and the bullet stays charging until DestroyBullet is called.
    if (f_delayExplosionTime <= kChargeLead) return;
    if (PoolManager* pool = PoolManager::Instance()) {
        m_glow = pool->CreatePool(kGlowEffect, PoolType::Effect, nullptr);
        if (m_glow) m_glow->transform()->SetPosition(transform()->position());
    }
    TimerManager* timers = TimerManager::Instance();
    if (!timers) return;
    timers->DoKill(kChargeTimerId);
    engine::Ref<BulletCommon> self(this);
    // The object is reused, so a late timer compares use numbers and does nothing if its own use
    // is over.
    const int use = CurrentUse();
    if (auto* timer = timers->DoTime(f_delayExplosionTime - kChargeLead, std::function<void()>([self, use] {
            if (self && self->CurrentUse() == use && !self->b_BulletDestroy) self->FuseExplosion();
        })))
        timer->SetId(kChargeTimerId);
}

bool BulletCommon::ApplyTo(PropGiantsBody* part) {
    if (!part) return false;
    part->sHitBullet = this;
    part->sRaycastHit = sRaycastHit;
    part->DoBulletHit();
    return true;
}

void BulletCommon::FuseExplosion() {
    const glm::vec3 at = transform()->position();
    PoolManager* pool = PoolManager::Instance();
    if (pool && m_glow) pool->RecycleObj(m_glow.Get(), true);
    // Cleared so that DestroyBullet does not recycle the glow a second time.
    m_glow.Reset();
    EnemyFx::Effect(kDelayBombEffect, at, nullptr, kDelayBombEffectTime);
    // Held as Refs, because breaking one prop can destroy colliders later in the list.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, f_Radius, HitLayer)) found.emplace_back(c);
    engine::Transform* stuck = sRaycastHit.transform();
    // At most one body part takes the hit, and the one the bullet stuck in comes first. If it
    // stuck in a wall with two parts in reach, the first found gets the hit and the second is
    // passed over.
    bool partHit = ApplyTo(stuck ? stuck->gameObject()->GetComponent<PropGiantsBody>() : nullptr);
    for (const auto& ref : found) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        if (auto* shard = go->GetComponent<PropShatter>()) {
            if (!shard->b_Broken) shard->DoShatterExplosionFly(at, f_Force, engine::ForceMode::VelocityChange);
        } else if (auto* main = go->GetComponent<PropShatterMain>()) {
            if (!main->b_Broken) main->DoExplode(f_Force, at, f_Radius, engine::ForceMode::Force);
        } else if (!partHit) {
            partHit = ApplyTo(go->GetComponent<PropGiantsBody>());
        }
    }
    DestroyBullet();
}

void BulletCommon::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    engine::Tweens::Kill(kSpinId);
    b_BulletDestroy = true;
    RaiseDestroyed();
    // Relies on m_charging, which is therefore cleared only further down. The tween is killed
    // first, or it would overwrite the reset weight.
    if (m_charging && srenderer) {
        engine::Tweens::KillTarget(srenderer.Get());
        srenderer->SetBlendShapeWeight(0, 0);
    }
    if (m_glow) {
        if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(m_glow.Get(), true);
        m_glow.Reset();
    }
    m_charging = false;
    FinishAndRemove(str_SoundName, str_EffectName);
}

}  // namespace game
