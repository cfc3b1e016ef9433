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
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
}

void BulletPlane::OnEnable() {
    ++m_serial;
    b_Bomb = false;
    b_BulletDestroy = false;
}

void BulletPlane::Shoot(const glm::vec3& v_Topoint) {
    const glm::vec3 dir = EnemyFx::SafeNormalize(v_Topoint);
    v3_Force = dir * f_Force;
    b_Shoot = true;
    if (engine::Rigidbody* body = srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(dir * f_Speed);
    }
    if (glm::length(dir) > 0) transform()->LookAt(transform()->position() + dir);
    if (Effect) Effect->SetActive(true);
    transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOScale(transform(), 3.0f, 1.0f);
    const int serial = m_serial;
    EnemyFx::After(kLifetime, this, [this, serial] {
        if (serial == m_serial && !b_Bomb) DestroyBullet();
    });
}

void BulletPlane::OnCollisionEnter(const engine::Collision& collision) {
    if (!b_Shoot || b_Bomb) return;
    SharedContact(collision);
    Explosion();
}

void BulletPlane::OnTriggerEnter(engine::Collider& other) {
    if (!b_Shoot || b_Bomb) return;
    if (other.gameObject()->layer() == kBodyLayer) Explosion();
}

void BulletPlane::Explosion() {
    if (b_Bomb) return;
    b_Bomb = true;
    const int serial = m_serial;
    EnemyFx::After(0.01f, this, [this, serial] {
        if (serial != m_serial || b_BulletDestroy) return;
        const glm::vec3 at = transform()->position();
        EnemyFx::TapticLight();
        EnemyFx::Sound(str_SoundName);
        EnemyFx::Effect(str_EffectName, at, nullptr, 4.0f);
        ExplodeArea(at, f_BombForce, f_Radius, false);
        DestroyBullet();
    });
}

void BulletPlane::DoBomm() {
    if (b_BulletDestroy) return;
    b_Bomb = true;
    const glm::vec3 at = transform()->position();
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, at, nullptr, 4.0f);
    DestroyBullet();
}

void BulletPlane::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    b_BulletDestroy = true;
    engine::Tweens::KillTarget(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
    engine::ED_Void onDestroy = ED_OnDestroy;
    ED_OnDestroy.Clear();
    onDestroy.Invoke();
    if (Effect) Effect->SetActive(false);
    b_Shoot = false;
    if (engine::Rigidbody* body = srigidbody ? srigidbody.Get() : GetComponent<engine::Rigidbody>())
        body->SetVelocity(glm::vec3(0.0f));
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

}  // namespace game
