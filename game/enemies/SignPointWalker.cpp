/*
 * Leads a giant round a ring of marked points and handles its falls, lost limbs and death. Each
 * physics step FixedUpdate hands the current point to the kind's StepPoint; WalkToPoint moves the
 * body there, raises b_WaitCallback on arrival and calls DoPointAnimator, and the flag stays up
 * until a completion method clears it and picks the next point. Both forms of CharacterDie pass
 * through BaseDie and finish in FallApart.
 */
#include "game/enemies/SignPointWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSetting.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/MapController.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

void SignPointWalker::Fields(engine::FieldArchive& archive) {
    WalkingCharacter::Fields(archive);
    archive.Field("tran_SignPoints", tran_SignPoints);
    archive.Field("lis_SignPointAction", lis_SignPointAction);
    archive.Field("effect_Roar", effect_Roar);
}

void SignPointWalker::LoadState() {
    WalkingCharacter::LoadState();
    engine::Transform* holder = transform()->FindDeep(kSignPointName);
    if (!holder) {
        engine::GameObject* made = gameObject()->world().CreateGameObject(kSignPointName);
        made->transform()->SetParent(transform(), false);
        holder = made->transform();
    }
    tran_SignPoints = holder;
    lis_SignPointAction.clear();
    // The list is rebuilt from the children each time, so their order under the holder is the
    // walking order, and index and name follow from it.
    for (auto* point : holder->gameObject()->GetComponentsInChildren<SignPointAction>(true)) {
        point->i_Index = static_cast<int>(lis_SignPointAction.size());
        point->gameObject()->SetName("sign_" + std::to_string(point->i_Index));
        lis_SignPointAction.emplace_back(point);
    }
}

void SignPointWalker::OnCreate() {
    WalkingCharacter::OnCreate();
    if (auto* map = GetComponentInParent<MapController>(true)) sMapController = map;
    if (!lis_SignPointAction.empty() && lis_SignPointAction.front() && tran_Body) {
        const glm::vec3 first = lis_SignPointAction.front()->transform()->position();
        tran_Body->SetPosition(first);
        // The ragdoll root is moved too, so that it starts at the same place as the body.
        if (ragdollRoot) ragdollRoot->transform()->SetPosition(first);
    }
}

// DoPointAnimator is virtual, so the pointer bound here reaches a kind's own override.
void SignPointWalker::BindEvents(UGUIAnimationEvent& relay) {
    auto bind = [&](const char* key, void (SignPointWalker::*method)()) { Bind(relay, this, key, method); };
    bind("PlayShake", &SignPointWalker::PlayShake);
    bind("AttackComplete", &SignPointWalker::AttackComplete);
    bind("AnimatorComplete", &SignPointWalker::AnimatorComplete);
    bind("DoPointAnimator", &SignPointWalker::DoPointAnimator);
}

void SignPointWalker::OnFirstFrame() {
    if (UGUIAnimationEvent* relay = animationEvent.Get()) BindEvents(*relay);
}

void SignPointWalker::StartMove() {
    CharacterController::StartMove();
    b_CanMove = true;
    ToNextSignPoint(false);
}

// With 4 points and i_NodeIndex at 2, a normal call heads for point 2 and leaves the index at 3. A
// knock-down on the way steps back to 2 and picks that point again, or point 3 if point 2 is
// marked b_Skip. An empty list clears the current point, which leaves the character idle.
void SignPointWalker::ToNextSignPoint(bool b_skip) {
    const int count = static_cast<int>(lis_SignPointAction.size());
    if (count == 0) {
        pointAction.Reset();
        return;
    }
    // Adding count before the second remainder keeps the index from going negative: with 4 points,
    // -1 becomes 3.
    auto at = [&](int i) { return lis_SignPointAction[static_cast<std::size_t>(((i % count) + count) % count)].Get(); };
    if (!b_skip) {
        if (i_NodeIndex < 0 || i_NodeIndex >= count) i_NodeIndex = 0;
        pointAction = at(i_NodeIndex);
        i_NodeIndex = (i_NodeIndex + 1) % count;
        return;
    }
    i_NodeIndex -= 1;
    if (i_NodeIndex < 0) i_NodeIndex = count - 1;
    pointAction = at(i_NodeIndex);
    // The count of tries ends the search after one round, even if every point is marked b_Skip.
    for (int tries = 0; tries < count && pointAction && pointAction->b_Skip; ++tries) {
        i_NodeIndex = (i_NodeIndex + 1) % count;
        pointAction = at(i_NodeIndex);
    }
}

void SignPointWalker::SetBool(const char* name, bool value) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetBool(name, value);
}
void SignPointWalker::SetFloat(const char* name, float value) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetFloat(name, value);
}
void SignPointWalker::Trigger(const char* name) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetTrigger(name);
}

void SignPointWalker::WalkToPoint(SignPointAction& point, float step) {
    if (b_WaitCallback) return;
    SetBool("Move", true);
    if (!MoveToPoint(point.transform()->position(), point.f_MoveSpeed, f_MoveStopDic, step)) {
        // The flag must be raised before the call: the base DoPointAnimator clears it at once, and
        // raising it afterwards would leave the walker waiting.
        b_WaitCallback = true;
        DoPointAnimator();
    }
}

// Eases f_Speed towards the wanted speed, then moves by a share of a 5-unit stretch towards the
// target. With a step of 0.02 and f_Speed at 2 the share is 0.04, which makes 0.2 units; the clamp
// limits one step to 5 units.
bool SignPointWalker::MoveToPoint(const glm::vec3& target, float speed, float stopDic, float step) {
    engine::Transform* body = tran_Body.Get();
    const glm::vec3 here = body->position();
    const float t = std::clamp(step, 0.0f, 1.0f);
    // The distance includes height, so for a kind that keeps its height a point must lie within
    // stopDic of f_BodyHight to be reached at all.
    if (glm::length(target - here) <= stopDic) {
        f_Speed += (0.0f - f_Speed) * t;
        SetFloat("f_speed", f_Speed);
        return false;
    }
    f_Speed += (speed - f_Speed) * t;
    GetRot(target, step);
    const glm::vec3 ahead = here + EnemyFx::SafeNormalize(target - here) * 5.0f;
    glm::vec3 next = here + (ahead - here) * std::clamp(step * f_Speed, 0.0f, 1.0f);
    if (KeepsHeight()) next.y = f_BodyHight;
    // A NaN must not get into the transform, so the character dies before the position is written.
    if (SKUtils::ContainsNaN(next, "4")) {
        CharacterDie(glm::vec3(0.0f));
        return false;
    }
    vector = next;
    body->SetPosition(next);
    f_ActionSpeed = speed;
    SetFloat("f_speed", f_Speed);
    return true;
}

// Searches from the back of the list; entries that are gone or of another type fail the cast and
// are passed over.
engine::Transform* SignPointWalker::PointHuman(const SignPointAction& point) const {
    for (auto it = point.lis_SmallHumanController.rbegin(); it != point.lis_SmallHumanController.rend(); ++it) {
        auto* human = dynamic_cast<SmallHumanController*>(it->Get());
        if (human && human->b_CanDie && !human->b_die && human->smallHumanCollision)
            return human->smallHumanCollision->transform();
    }
    return nullptr;
}

void SignPointWalker::FixedUpdate() {
    if (!b_CanMove || !b_Move || b_IsDie || !tran_Body) return;
    const float step = engine::Time::Get().deltaTime();
    if (sBalance && !sBalance->isBalanced()) {
        if (!b_fall) {
            // Called before the point is cleared, so the kind can still read which point it was
            // heading for. b_fall limits this to the first step of a fall.
            OnKnockedDown();
            pointAction.Reset();
            b_fall = true;
        }
        return;
    }
    if (b_fall) {
        // The fall may have cut off the animation whose event would end the wait; with the flag
        // still up, WalkToPoint would do nothing.
        b_WaitCallback = false;
        ToNextSignPoint(true);
        b_fall = false;
    }
    if (SignPointAction* point = pointAction.Get()) StepPoint(*point, step);
}

// The base version plays nothing and moves straight on to the next point.
void SignPointWalker::DoPointAnimator() {
    b_WaitCallback = false;
    ToNextSignPoint(false);
}

void SignPointWalker::AnimatorComplete() {
    b_WaitCallback = false;
    ToNextSignPoint(false);
}

void SignPointWalker::AttackComplete() {
    // Set before the event is raised, so listeners already find the character able to attack.
    b_CanAttack = true;
    ED_ActionComplete.Invoke(this);
}

void SignPointWalker::PlayShake() {
    EnemyHooks::Shake(tran_Body.Get());
}

void SignPointWalker::DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3&) {
    if (b_IsDie) return;
    switch (bodyPart) {
        case BodyPart::LeftArm:
        case BodyPart::RightArm:
        case BodyPart::LeftThigh:
        case BodyPart::RightThigh:
        case BodyPart::Head:
            // f_Speed is the eased speed, so MoveToPoint draws it back towards the point's speed
            // in the following steps.
            if (LoseLimb(bodyPart)) f_Speed -= kLimbSlowDown;
            SetBool(BodyPartName(bodyPart).c_str(), true);
            break;
        default: break;
    }
    if (TakeDamage(damage, hitPos)) ShowHealth();
}

// An explosion kills outright, whatever health is left.
void SignPointWalker::DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode mode) {
    if (b_IsDie) return;
    f_Hp = 0;
    CharacterDie(force, position, radius, mode);
}

// Finishes the parts after death. An explosion always takes the body apart; otherwise a bonus
// target does, and the rest depend on the draw: with f_RanerAllDestroy at 30, a draw of 30 falls
// apart and 31 leaves a whole corpse.
void SignPointWalker::FallApart(bool explode, float force, const glm::vec3& hitPos, float radius,
                                engine::ForceMode mode) {
    bool apart = true;
    if (!explode) {
        if (ragdollRoot) ragdollRoot->SetDead();
        const int draw = gameObject()->world().random().Range(0, 100);
        apart = b_Award || static_cast<float>(draw) <= GameSetting::Instance().f_RanerAllDestroy;
    }
    for (const auto& ref : s_PropGiantsBody) {
        PropGiantsBody* part = ref.Get();
        if (!part || part->b_Destroy) continue;
        if (!apart) {
            // The body stays whole as a corpse: the parts are finished where they are.
            part->b_Destroy = true;
            part->b_Stump = true;
            if (part->co_Collider) part->co_Collider->SetEnabled(false);
            continue;
        }
        engine::Rigidbody* piece = part->HitBody();
        if (explode && piece) {
            // A kinematic piece would ignore the explosion, so it is freed first.
            piece->SetIsKinematic(false);
            piece->AddExplosionForce(force, hitPos, radius, 0.5f, mode);
        }
    }
    // A running animator would go on posing the bones against the physics.
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetEnabled(false);
    if (apart) {
        // The body is detached first, because switching off this object would hide everything
        // still beneath it.
        if (tran_Body) tran_Body->SetParent(nullptr, true);
        gameObject()->SetActive(false);
    }
    CleanShatters();
}

void SignPointWalker::CharacterDie(const glm::vec3& hitPos) {
    // A false result from BaseDie ends the call here, before any of the death steps run.
    if (!BaseDie(hitPos)) return;
    BeginDeath();
    HideOutlines();
    std::vector<std::shared_ptr<engine::Material>> die;
    for (const auto& m : GameSetting::Instance().dieMaterial)
        if (auto loaded = m.Get()) die.push_back(loaded);
    // If no death material loads, the renderers keep the ones they have.
    if (!die.empty())
        for (const auto& r : skinnedMeshRenderer)
            if (r) r->SetSharedMaterials(die);
    LeaveRocketParts();
    // The zeros are placeholders: force, position, radius and mode are read only for an explosion.
    EnemyFx::After(kDeathDelay, this, [this] { FallApart(false, 0, glm::vec3(0.0f), 0, engine::ForceMode::Force); });
}

void SignPointWalker::CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode mode) {
    if (!BaseDie(hitPos)) return;
    BeginDeath();
    // Unlike a hit death, this one comes apart at once, without the delay or the change of
    // materials.
    FallApart(true, force, hitPos, radius, mode);
}

}  // namespace game
