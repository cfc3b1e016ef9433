/*
 * Turns named animation events into laser and attack state changes. DoAttackAction stores a
 * callback and lowers b_CanAttack, which lets DoLaser fire; AttackComplete raises it again and
 * reports back. Getdown breaks off the attack, and b_falldown then blocks the laser events until
 * GetUp.
 */
#include "game/enemies/AnimatorCallBack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/BulletLaser.h"

namespace game {

COLOSSUS_COMPONENT(AnimatorCallBack);

void AnimatorCallBack::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("sBulletLaser", sBulletLaser);
    archive.Field("hitEffect", hitEffect);
    archive.Field("tran_Eye", tran_Eye);
    archive.Field("b_CanAttack", b_CanAttack);
}

// The marker becomes a sibling placed at this object's position, so it does not follow this
// object's own later movement. Without a laser, tran_Laser stays empty.
void AnimatorCallBack::Start() {
    if (!sBulletLaser) return;
    engine::GameObject* marker = gameObject()->world().CreateGameObject("Laser");
    marker->transform()->SetParent(transform()->parent(), false);
    marker->transform()->SetPosition(transform()->position());
    tran_Laser = marker->transform();
}

void AnimatorCallBack::DoAttackAction(engine::ED_Void callback) {
    OnAttackComplete = std::move(callback);
    b_CanAttack = false;
}

void AnimatorCallBack::AttackComplete() {
    // State is restored before the call because the callback may start the next attack through
    // DoAttackAction; clearing afterwards would wipe the new callback and raise b_CanAttack again.
    engine::ED_Void done = OnAttackComplete;
    OnAttackComplete.Clear();
    b_CanAttack = true;
    done.Invoke();
}

void AnimatorCallBack::Getdown() {
    // The pending callback is dropped, not invoked, so an AttackComplete event arriving later
    // reports nothing.
    OnAttackComplete.Clear();
    b_CanAttack = true;
    b_falldown = true;
    if (BulletLaser* laser = sBulletLaser.Get()) {
        // IsShooting has to be asked before StopShot ends the shot.
        if (laser->IsShooting() && hitEffect) hitEffect->Play();
        laser->StopShot();
    }
}

void AnimatorCallBack::GetUp() {
    b_falldown = false;
}

void AnimatorCallBack::ReadyLaser() {
    if (b_falldown) return;
    if (BulletLaser* laser = sBulletLaser.Get()) laser->ReadyShot(tran_Eye.Get());
}

void AnimatorCallBack::DoLaser() {
    // b_CanAttack is true when no attack is pending, so a laser event outside an attack is
    // ignored.
    if (b_CanAttack || b_falldown) return;
    if (BulletLaser* laser = sBulletLaser.Get()) laser->StartShot();
    if (hitEffect) hitEffect->Play();
}

void AnimatorCallBack::EndShot() {
    if (BulletLaser* laser = sBulletLaser.Get()) laser->StopShot();
}

// The argument is unused; false tells the caller that the name was not handled here.
bool AnimatorCallBack::OnMessage(std::string_view function, std::string_view) {
    if (function == "Getdown") Getdown();
    else if (function == "GetUp") GetUp();
    else if (function == "ReadyLaser") ReadyLaser();
    else if (function == "DoLaser") DoLaser();
    else if (function == "EndShot") EndShot();
    else if (function == "AttackComplete") AttackComplete();
    else return false;
    return true;
}

}  // namespace game
