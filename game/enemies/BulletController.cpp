/*
 * These are the shared parts of the projectiles: delayed steps, area explosions, contacts with
 * breakable props, arrows left in what they hit, and the ways out of play. Delayed steps go
 * through Later, which ties them to the use count raised by BeginUse, so a step left from one use
 * of a pooled object does nothing in the next. ExplodeLater runs Blast, ExplodeArea and
 * DestroyBullet in that order. The flag b_BulletDestroy keeps a destroyed projectile from
 * exploding, and an overriding DestroyBullet has to set it, because the base one does not.
 */
#include "game/enemies/BulletController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"
#include "game/services/PoolManager.h"
#include "game/services/TimerManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletController);

void BulletController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("srigidbody", srigidbody);
    archive.Field("f_Speed", f_Speed);
    archive.Field("f_Force", f_Force);
    archive.Field("f_Damage", f_Damage);
    archive.Field("f_delayExplosionTime", f_delayExplosionTime);
    archive.Field("b_Cirt", b_Cirt);
    archive.Field("b_BulletDestroy", b_BulletDestroy);
    archive.Field("b_Penetrate", b_Penetrate);
    archive.Field("b_Shoot", b_Shoot);
    archive.Field("HitLayer", HitLayer);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("v3_Force", v3_Force);
}

void BulletController::Shoot(const glm::vec3&) {}

void BulletController::DestroyBullet() {
    curHitTarget.Reset();
}

void BulletController::ExplodeArea(const glm::vec3& position, float force, float radius, engine::LayerMask layers,
                                   bool humansInsteadOfBodies) {
    std::vector<engine::Ref<engine::Collider>> found;
    // The colliders are held as references before any of them reacts, since breaking one prop may
    // remove objects later in the list; a reference that has gone null is skipped.
    for (engine::Collider* c : engine::Physics::OverlapSphere(position, radius, layers)) found.emplace_back(c);
    for (const auto& ref : found) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        // The first match decides. A collider with its own PropShatter is treated as a shard even
        // when already broken, so it never passes the explosion on to the whole prop above it.
        // Giant parts are reached only when `humansInsteadOfBodies` is false.
        if (auto* shard = go->GetComponent<PropShatter>()) {
            if (!shard->b_Broken)
                shard->DoShatterExplosionFly(position, force, engine::ForceMode::VelocityChange);
        } else if (auto* main = go->GetComponentInParent<PropShatterMain>(true)) {
            if (!main->b_Broken) main->DoExplode(force, position, radius, engine::ForceMode::Force);
        } else if (humansInsteadOfBodies) {
            if (auto* human = go->GetComponentInParent<SmallHumanCollision>(true))
                if (SmallHumanController* owner = human->smallHumanController.Get())
                    owner->DoDie(force, position, radius, engine::ForceMode::VelocityChange);
        } else if (auto* part = go->GetComponent<PropGiantsBody>()) {
            part->DoExplode(force, position, radius, engine::ForceMode::Impulse);
        }
    }
}

void BulletController::Blast(const glm::vec3& at, const std::string& sound, const std::string& effect) {
    EnemyFx::TapticLight();
    EnemyFx::Sound(sound);
    EnemyFx::Effect(effect, at, nullptr, kBlastEffectTime);
}

bool BulletController::ShatterContact(engine::GameObject* other, const glm::vec3& from) {
    if (!other) return false;
    // The layer alone decides the result: an object on one of the two layers gives true even if
    // the expected component is not found on it.
    if (other->layer() == kWholePropLayer) {
        if (auto* main = other->GetComponentInParent<PropShatterMain>(true)) main->DoShatterFly();
        return true;
    }
    if (other->layer() == kShardLayer) {
        if (auto* shard = other->GetComponent<PropShatter>())
            shard->DoShatterExplosionFly(from, 20.0f, engine::ForceMode::VelocityChange);
        return true;
    }
    return false;
}

void BulletController::SharedContact(const engine::Collision& collision) {
    // The length of the impulse counts, not its direction: (0, 20, 20) has a length of about 28.3
    // and plays the sound, while (0, 20, 0) stays below 25 and is silent.
    if (glm::length(collision.impulse) > kHardContactImpulse) EnemyFx::Sound("hit_build");
    ShatterContact(collision.gameObject(), transform()->position());
}

engine::GameObject* BulletController::LeaveStuckArrow(engine::GameObject& in, const glm::vec3& position,
                                                     const glm::quat& rotation) {
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* stuck = pool ? pool->CreatePool(kStuckArrow, PoolType::Bullet, nullptr) : nullptr;
    if (!stuck) return nullptr;
    stuck->SetActive(true);
    stuck->transform()->SetPositionAndRotation(position, rotation);
    stuck->transform()->SetParent(in.transform(), true);
    // A stump still gets the arrow as a child, but the arrow is not listed on it.
    if (auto* part = in.GetComponent<PropGiantsBody>(); part && !part->b_Stump) part->AddArrow(stuck);
    return stuck;
}

void BulletController::BeginUse() {
    // Raising the count is what cancels the steps still waiting from the previous use. A kind that
    // is pooled must call this before it schedules anything for the new use.
    ++m_use;
    b_BulletDestroy = false;
    b_Shoot = false;
}

void BulletController::Later(float seconds, std::function<void()> fn) {
    const int use = m_use;
    EnemyFx::After(seconds, this, [this, use, fn = std::move(fn)] {
        // A step scheduled in use 3 that comes due after BeginUse has raised the count to 4 finds
        // 3 != 4 and is dropped.
        if (use == m_use) fn();
    });
}

void BulletController::ExplodeLater(float delay, float force, float radius, bool humansInsteadOfBodies,
                                    std::string sound, std::string effect) {
    Later(delay, [this, force, radius, humansInsteadOfBodies, sound = std::move(sound), effect = std::move(effect)] {
        // Something else may have destroyed the projectile during the delay, such as
        // BulletGrenade::DoBomm; it must not explode a second time.
        if (b_BulletDestroy) return;
        // The position is read when the delay ends, so a projectile that kept moving explodes
        // where it is now, not where it first touched.
        const glm::vec3 at = transform()->position();
        Blast(at, sound, effect);
        ExplodeArea(at, force, radius, HitLayer, humansInsteadOfBodies);
        DestroyBullet();
    });
}

void BulletController::RaiseDestroyed() {
    // The handlers are copied and the event cleared before they run, so a handler that leads back
    // here finds nothing left to raise.
    engine::ED_Void onDestroy = ED_OnDestroy;
    ED_OnDestroy.Clear();
    onDestroy.Invoke();
}

engine::Rigidbody* BulletController::Body() {
    return srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>();
}

void BulletController::Spin(engine::Transform* model, int axis, int loops) {
    if (!model) return;
    // The tween's functions hold a reference, because the model may be gone while the tween still
    // runs; they then read 0 and write nothing.
    engine::Ref<engine::Transform> target(model);
    auto get = [target, axis] { return target ? target->localEulerAngles()[axis] : 0.0f; };
    auto set = [target, axis](float degrees) {
        if (!target) return;
        glm::vec3 e = target->localEulerAngles();
        e[axis] = std::round(degrees);
        target->SetLocalEulerAngles(e);
    };
    // The tween starts from the current angle, so it is set to 0 first. A turn then covers the
    // full 360 degrees at 600 degrees per second, and the restart does not show because 360 and 0
    // look the same.
    glm::vec3 e = model->localEulerAngles();
    e[axis] = 0;
    model->SetLocalEulerAngles(e);
    engine::Tweens::To<float>(get, set, 360.0f, kSpinTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(loops, engine::LoopType::Restart)
        .SetId(kSpinId)
        .SetTarget(model);
}

void BulletController::ArmLifetime() {
    Later(kLifetime, [this] {
        if (!b_BulletDestroy) DestroyBullet();
    });
}

void BulletController::FinishAndRemove(const std::string& sound, const std::string& effect) {
    b_Shoot = false;
    if (engine::Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    EnemyFx::Sound(sound);
    // The caller must have filled sRaycastHit by now, since the effect is placed at its point.
    EnemyFx::Effect(effect, sRaycastHit.point, nullptr, kHitEffectTime);
    gameObject()->SetActive(false);
    if (TimerManager* timers = TimerManager::Instance()) timers->DoKill(TimerId(gameObject()));
    gameObject()->world().Destroy(gameObject(), kRemoveAfter);
}

}  // namespace game
