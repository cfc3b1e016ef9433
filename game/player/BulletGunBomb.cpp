/*
 * Fires a round that lights up and grows shortly after launch, then explodes just after a contact
 * that counts. Fire resets the state and schedules the flame, CollisionEnter schedules the blast,
 * and both delayed steps check m_done because the round may have ended meanwhile. Each ending goes
 * through DoDestroy, which restores the object for its next use.
 */
#include "game/player/BulletGunBomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BulletController.h"

namespace game {

COLOSSUS_COMPONENT(BulletGunBomb);

void BulletGunBomb::Fields(engine::FieldArchive& archive) {
    FpsBulletController::Fields(archive);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_BombForce", f_BombForce);
    archive.Field("Effect", Effect);
    archive.Field("tr_Trail", tr_Trail);
    archive.Field("b_Bomb", b_Bomb);
}

void BulletGunBomb::Fire(const glm::vec3& v_Topoint) {
    FpsBulletController::Fire(v_Topoint);
    b_Bomb = false;
    m_done = false;
    if (tr_Trail) {
        tr_Trail->Clear();
        tr_Trail->SetEmitting(true);
    }
    transform()->SetLocalScale(glm::vec3(1.0f));
    Launch(v_Topoint, false);
    Later(kFlameDelay, [this] {
        if (m_done) return;
        if (Effect) Effect->SetActive(true);
        engine::Tweens::DOScale(transform(), 3.0f, 1.0f);
    });
}

void BulletGunBomb::CollisionEnter(engine::GameObject* other, const glm::vec3&) {
    if (!other || b_Bomb) return;
    const int layer = other->layer();
    // For a body part the second test is not run. When ShatterContact returns false the round
    // flies on with b_Bomb still clear, so a later contact can set it off.
    if (layer != kBodyLayer && !BulletController::ShatterContact(other, transform()->position())) return;
    b_Bomb = true;
    Later(kExplosionDelay, [this] {
        if (m_done) return;
        const glm::vec3 at = transform()->position();
        BulletController::Blast(at, str_SoundName, str_EffectName);
        BulletController::ExplodeArea(at, f_BombForce, f_Radius, HitLayer, false);
        DoDestroy();
    });
}

void BulletGunBomb::DoBomm() {
    if (m_done) return;
    // Blocks new contacts; a blast already scheduled stops at m_done.
    b_Bomb = true;
    BulletController::Blast(transform()->position(), str_SoundName, str_EffectName);
    DoDestroy();
}

void BulletGunBomb::DoDestroy() {
    if (m_done) return;
    m_done = true;
    FpsBulletController::DoDestroy();
    ED_OnDestroy.Clear();
    // The growth may still be running; it must stop before the scale is reset, or it would
    // overwrite it.
    engine::Tweens::KillTarget(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (Effect) Effect->SetActive(false);
    if (tr_Trail) tr_Trail->SetEmitting(false);
    b_BulletFailure = true;
    Halt();
    Recycle();
}

}  // namespace game
