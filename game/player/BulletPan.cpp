/*
 * Throws an object that grows from nothing, flies straight in FixedUpdate while b_Shoot holds,
 * tumbles in one of two ways, and ends once through DestroyBullet.
 */
#include "game/player/BulletPan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"

namespace game {

COLOSSUS_COMPONENT(BulletPan);

void BulletPan::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("tran_an", tran_an);
    archive.Field("b_Angles", b_Angles);
    archive.Field("b_OneAngle", b_OneAngle);
}

void BulletPan::OnEnable() {
    BeginUse();
}

void BulletPan::Shoot(const glm::vec3& v_Topoint) {
    transform()->SetParent(nullptr, true);
    m_direction = v_Topoint;
    v3_Force = v_Topoint * f_Force;
    b_Shoot = true;
    // Starting from zero matters for a reused object, which may still have its grown size from the
    // last throw.
    transform()->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::DOScale(transform(), kGrownScale, kGrowTime);
    engine::Tweens::Kill(kSpinId);
    // b_Angles wins when both flags are set; with neither the model does not turn.
    if (b_Angles)
        Spin(tran_an.Get(), 2, -1);
    else if (b_OneAngle)
        Spin(tran_an.Get(), 0, 1);
    ArmLifetime();
}

void BulletPan::FixedUpdate() {
    if (b_Shoot) transform()->Translate(m_direction * f_Speed * engine::Time::Get().deltaTime(), true);
}

void BulletPan::DestroyBullet() {
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    engine::Tweens::Kill(kSpinId);
    // Set before RaiseDestroyed, so a listener calling back in here returns at the guard.
    b_BulletDestroy = true;
    RaiseDestroyed();
    FinishAndRemove(str_SoundName, str_EffectName);
}

}  // namespace game
