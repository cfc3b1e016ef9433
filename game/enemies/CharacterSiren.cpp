/*
 * Decides, step by step, what the creature does at its current marked point: walk, hunt the humans
 * listed there, or idle for a while. Attack and idle points finish by raising b_WaitCallback and
 * calling DoPointAnimator, and the flag keeps that from happening twice. The attack timer also
 * serves as the delay before leaving a point that has no human left.
 */
#include "game/enemies/CharacterSiren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(CharacterSiren);

void CharacterSiren::StepPoint(SignPointAction& point, float step) {
    using Type = SignPointAction::SignPointType;
    switch (point.en_SignPointType) {
        case Type::Walk:
        case Type::Run:
            WalkToPoint(point, step);
            break;
        case Type::Attack:
            SetBool("Move", true);
            // While an attack is under way nothing below runs: no approach, no new target, no
            // countdown.
            if (!b_CanAttack) return;
            if (!tran_AttackPos) tran_AttackPos = PointHuman(point);
            if (!tran_AttackPos) {
                f_AttackTime -= step;
                if (f_AttackTime <= 0 && !b_WaitCallback) {
                    b_WaitCallback = true;
                    DoPointAnimator();
                }
                return;
            }
            if (!MoveToPoint(tran_AttackPos->position(), point.f_MoveSpeed, f_AttackRadius, step)) {
                GetRot(tran_AttackPos->position(), step);
                f_ActionSpeed = 0;
                f_AttackTime -= step;
                if (f_AttackTime <= 0) {
                    b_CanAttack = false;
                    f_AttackTime = f_AttackTimeMax;
                    tran_AttackPos.Reset();
                    // The integer range excludes 3, giving variant 0, 1 or 2; it is set before the
                    // trigger so the animator has it when the attack begins.
                    SetFloat("i_Attack", static_cast<float>(gameObject()->world().random().Range(0, 3)));
                    Trigger("t_Attack");
                }
            }
            break;
        case Type::RandomIdle:
            if (b_WaitCallback) return;
            SetBool("Move", true);
            if (!MoveToPoint(point.transform()->position(), point.f_MoveSpeed, f_MoveStopDic, step)) {
                SetBool("Move", false);
                // Time counts only once the point is reached. With f_IdleTime 2 and steps of 0.5,
                // the fourth step ends the idle.
                f_IdleWaitTime += step;
                if (f_IdleWaitTime >= point.f_IdleTime) {
                    // The total belongs to the creature, not the point, so it must be cleared or
                    // the next idle would be cut short.
                    f_IdleWaitTime = 0;
                    b_WaitCallback = true;
                    DoPointAnimator();
                }
            }
            break;
        case Type::JumpTower:
        case Type::JumpToPoint:
        case Type::SuddenAttack: break;
    }
}

}  // namespace game
