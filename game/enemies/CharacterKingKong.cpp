/*
 * Drives the ape's behaviour at a marked point. StepPoint walks, turns or attacks by the point's
 * type; for jumps and lunges it only fires an animator trigger and raises b_WaitCallback. The
 * movement itself starts when an animation event, bound by name in BindEvents, calls a handler
 * that tweens the body. DoPointAnimator then plays the point's own action or moves on to the next
 * point. b_WaitCallback is the shared latch that keeps a trigger from firing again on later steps.
 */
#include "game/enemies/CharacterKingKong.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

COLOSSUS_COMPONENT(CharacterKingKong);

void CharacterKingKong::BindEvents(UGUIAnimationEvent& relay) {
    SignPointWalker::BindEvents(relay);
    auto bind = [&](const char* key, void (CharacterKingKong::*method)()) { Bind(relay, this, key, method); };
    bind("DoJumpTower", &CharacterKingKong::DoJumpTower);
    bind("DoJumpPoint", &CharacterKingKong::DoJumpPoint);
    bind("DoSuddenAttack", &CharacterKingKong::DoSuddenAttack);
    bind("PlayRoarEffect", &CharacterKingKong::PlayRoarEffect);
    bind("DoPointAnimator", &CharacterKingKong::DoPointAnimator);
}

void CharacterKingKong::OnKnockedDown() {
    // Jumps and the lunge share this id, so one kill stops whichever is moving the body.
    engine::Tweens::Kill(kJumpTween);
}

void CharacterKingKong::DoPointAnimator() {
    SignPointAction* point = pointAction.Get();
    if (!point) return;
    // Only None releases the latch and moves on here; Roar and Angry leave b_WaitCallback as it
    // was.
    switch (point->en_AnimatorAction) {
        case SignPointAction::AnimatorAction::None:
            b_WaitCallback = false;
            ToNextSignPoint(false);
            break;
        case SignPointAction::AnimatorAction::Roar: Trigger("t_Roar"); break;
        case SignPointAction::AnimatorAction::Angry: Trigger("t_Angry"); break;
    }
}

void CharacterKingKong::Jump(float duration) {
    SignPointAction* point = pointAction.Get();
    // With no body to move, the point's action runs at once. The flag goes up first because
    // DoPointAnimator may clear it.
    if (!point || !tran_Body) {
        b_WaitCallback = true;
        DoPointAnimator();
        return;
    }
    engine::Tweens::DOJump(tran_Body.Get(), point->transform()->position(), 3.0f, 1, duration).SetId(kJumpTween);
}

void CharacterKingKong::DoJumpPoint() {
    Jump(1.5f);
}

void CharacterKingKong::DoJumpTower() {
    Jump(0.65f);
}

void CharacterKingKong::DoSuddenAttack() {
    SignPointAction* point = pointAction.Get();
    // The lunge lands on the look target, not on the point itself, so that target must exist too.
    if (!point || !point->tran_LookAt || !tran_Body) {
        b_WaitCallback = true;
        DoPointAnimator();
        return;
    }
    engine::Tweens::DOMove(tran_Body.Get(), point->tran_LookAt->position(), 0.75f).SetId(kJumpTween);
}

void CharacterKingKong::PlayRoarEffect() {
    if (effect_Roar) effect_Roar->Play();
}

void CharacterKingKong::StepPoint(SignPointAction& point, float step) {
    using Type = SignPointAction::SignPointType;
    const glm::vec3 lookAt = point.tran_LookAt ? point.tran_LookAt->position() : point.transform()->position();
    engine::Random& rng = gameObject()->world().random();
    switch (point.en_SignPointType) {
        case Type::Walk:
        case Type::Run:
            WalkToPoint(point, step);
            break;
        case Type::JumpTower:
        case Type::JumpToPoint:
            if (b_WaitCallback) return;
            SetBool("Move", false);
            // The turn repeats each step until GetRot returns less than 3, and only then does the
            // clip start.
            if (GetRot(lookAt, step) < 3.0f) {
                Trigger(point.en_SignPointType == Type::JumpTower ? "t_JumpTower" : "t_JumpPoint");
                b_WaitCallback = true;
            }
            break;
        case Type::SuddenAttack:
            if (b_WaitCallback) return;
            if (GetRot(lookAt, step) < 3.0f) {
                // Set before the trigger, so the animator already holds the variant when it takes
                // the transition.
                SetFloat("f_SuddenAttack", rng.Range(0.0f, 1.0f));
                Trigger("t_SuddenAttack");
                b_WaitCallback = true;
            }
            break;
        case Type::Attack:
            if (!tran_AttackPos) tran_AttackPos = PointHuman(point);
            if (tran_AttackPos) {
                if (!MoveToPoint(tran_AttackPos->position(), point.f_MoveSpeed, f_AttackRadius, step)) {
                    GetRot(lookAt, step);
                    f_ActionSpeed = 0;
                    if (b_CanAttack) {
                        // Runs only while b_CanAttack is set: with 0.05 left and steps of 0.02 it
                        // goes 0.03, 0.01, -0.01 and attacks on the third step.
                        f_AttackTime -= step;
                        if (f_AttackTime <= 0) {
                            b_CanAttack = false;
                            f_AttackTime = f_AttackTimeMax;
                            // Dropping the target makes the next step ask PointHuman again.
                            tran_AttackPos.Reset();
                            SetFloat("f_Attack", rng.Range(0.0f, 1.0f));
                            Trigger("t_Attack");
                        }
                    }
                }
            } else if (!b_WaitCallback) {
                // Must precede the call: for None, DoPointAnimator clears the flag, and setting it
                // afterwards would leave it raised.
                b_WaitCallback = true;
                DoPointAnimator();
            }
            break;
        case Type::RandomIdle: break;
    }
}

}  // namespace game
