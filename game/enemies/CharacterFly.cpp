/*
 * Steers a flying enemy through a state machine: FixedUpdate runs the case for actionType, which
 * moves the body, counts a timer down and names the next state through Go. In the air the states
 * run FlyToNode, FlyClose, FlyHover and round again; on the ground LandToNode, LandClose,
 * LandHover. Both hovers end in StartLaser, whose completion callback picks the next node. A hit
 * enters through DropOutBody and forces FallDown, after which GetUp chooses air or ground by
 * WingLost. Nothing moves until OnFirstFrame has found tran_Body and StartMove has set b_CanMove.
 */
#include "game/enemies/CharacterFly.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/enemies/AnimatorCallBack.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/HPHUD.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/services/SKUtils.h"

namespace game {

COLOSSUS_COMPONENT(CharacterFly);

// The base's fields go first. tran_Body and the remembered cart speeds are not listed, because
// OnFirstFrame derives them again from rg_Root and the carts.
void CharacterFly::Fields(engine::FieldArchive& archive) {
    CharacterController::Fields(archive);
    archive.Field("b_Move", b_Move);
    archive.Field("i_FlyNodeIndex", i_FlyNodeIndex);
    archive.Field("i_LandNodeIndex", i_LandNodeIndex);
    archive.Field("f_Speed", f_Speed);
    archive.Field("f_FlySpeed", f_FlySpeed);
    archive.Field("f_Rot", f_Rot);
    archive.Field("f_SpeedSoomth", f_SpeedSoomth);
    archive.Field("f_AttackRadius", f_AttackRadius);
    archive.Field("f_AnSpeed", f_AnSpeed);
    archive.Field("tran_flyTarget", tran_flyTarget);
    archive.Field("rg_Root", rg_Root);
    archive.Field("animationEvent", animationEvent);
    archive.Field("node_path", node_path);
    archive.Field("hover_path", hover_path);
    archive.Field("land_path", land_path);
    archive.Field("node_Dolly", node_Dolly);
    archive.Field("hover_Dolly", hover_Dolly);
    archive.Field("land_Dolly", land_Dolly);
    archive.Field("s_Rigidbody", s_Rigidbody);
    archive.Field("actionType", actionType);
    archive.Field("f_AttackTimeMax", f_AttackTimeMax);
    archive.Field("f_AttackTime", f_AttackTime);
    archive.Field("f_FallDownTime", f_FallDownTime);
    archive.Field("f_MoveStopDic", f_MoveStopDic);
    archive.Field("f_CloseEyeTime", f_CloseEyeTime);
}

void CharacterFly::LoadState() {
    CharacterController::LoadState();
    // Cleared first, so that loading twice does not list the same bodies twice.
    s_Rigidbody.clear();
    for (auto* rb : GetComponentsInChildren<engine::Rigidbody>(true))
        s_Rigidbody.emplace_back(rb);
    FindPartsAndAnimator();
    for (const auto& part : s_PropGiantsBody)
        if (part) part->LoadState();
    if (!animationEvent) animationEvent = GetComponentInChildren<AnimatorCallBack>(true);
}

void CharacterFly::OnFirstFrame() {
    if (node_Dolly) {
        // Read before the cart is stopped, otherwise the remembered speed would be 0 and
        // FlyToNode, which hands it back, could not set the cart going.
        f_nodeSpeed = node_Dolly->speed();
        node_Dolly->SetSpeed(0);
    }
    // This cart is not stopped: FollowHover draws the body towards wherever it is.
    if (hover_Dolly) f_hoverSpeed = hover_Dolly->speed();
    if (land_Dolly) {
        f_landSpeed = land_Dolly->speed();
        land_Dolly->SetSpeed(0);
    }
    if (rg_Root) tran_Body = rg_Root->transform();
}

// FlyIdle, the default state, has no way out of its own, so the machine is started here with the
// climb.
void CharacterFly::StartMove() {
    CharacterController::StartMove();
    b_CanMove = true;
    Go(ActionType::LandToFly);
}

bool CharacterFly::WingLost() const {
    return LimbLost(BodyPart::LeftWing) || LimbLost(BodyPart::RightWing);
}

void CharacterFly::SetBool(const char* name, bool value) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetBool(name, value);
}

void CharacterFly::Trigger(const char* name) {
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetTrigger(name);
}

// Turns the body about the vertical axis by a share of the angle still missing, with pitch and
// roll set to 0. With f_Rot 5 and a step of 0.02 the share is 0.1, so an error of 20 degrees
// shrinks by 2. The caller must have checked tran_Body.
void CharacterFly::GetRot(const glm::vec3& point, float step) {
    engine::Transform* body = tran_Body.Get();
    if (SKUtils::ContainsNaN(body->eulerAngles(), "7")) return;
    const glm::vec3 d = point - body->position();
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    const float current = body->eulerAngles().y;
    const float wanted = glm::degrees(std::atan2(d.x, d.z));
    // Takes the shorter way round: from 350 to 10 the difference is -340, plus 540 is 200, less
    // 180 gives 20. Adding 540 and not 180 keeps the argument from going negative for a yaw up to
    // 360, as fmod keeps the sign.
    const float delta = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
    const float t = std::clamp(step * f_Rot, 0.0f, 1.0f);
    body->SetEulerAngles(glm::vec3(0.0f, current + delta * t, 0.0f));
}

// Sets the node cart's speed (0 holds it at its node) and eases the body towards the hover cart.
// With f_Speed 0.1 and a step of 0.02 a step covers 0.002 of the remaining gap, so the body trails
// the cart.
void CharacterFly::FollowHover(float nodeSpeed, float step) {
    if (node_Dolly) node_Dolly->SetSpeed(nodeSpeed);
    if (!hover_Dolly) return;
    const glm::vec3 target = hover_Dolly->transform()->position();
    GetRot(target, step);
    engine::Transform* body = tran_Body.Get();
    const float t = std::clamp(step * f_Speed, 0.0f, 1.0f);
    body->SetPosition(body->position() + (target - body->position()) * t);
}

// Called on every step of a hover. The timer runs only while the relay allows an attack, and the
// hover state stays until the finished attack calls back.
void CharacterFly::StartLaser(bool onLand) {
    AnimatorCallBack* relay = animationEvent.Get();
    if (!relay || !relay->b_CanAttack) return;
    f_AttackTime -= engine::Time::Get().deltaTime();
    if (f_AttackTime > 0) return;
    f_AttackTime = f_AttackTimeMax;
    Trigger("t_laser");
    // The callback runs later, so it keeps a Ref and asks it again: the flyer may be gone or dead
    // by then.
    engine::Ref<CharacterFly> self(this);
    engine::ED_Void done;
    done.Add([self, onLand] {
        CharacterFly* fly = self.Get();
        if (!fly || fly->b_IsDie) return;
        // A finished laser only sends the flyer on to its next node: unlike the giants, the ape and
        // the siren it reports no completed attack, so it costs the level nothing.
        if (onLand) {
            const int count = fly->land_path ? static_cast<int>(fly->land_path->waypoints().size()) : 0;
            // Wraps round: with 4 points, index 3 leads to (3 + 1) % 4 = 0. LandToNode reads the
            // new index because tran_AttackPos was cleared on arrival.
            fly->i_LandNodeIndex = count > 0 ? (fly->i_LandNodeIndex + 1) % count : 0;
            fly->Go(ActionType::LandToNode);
        } else {
            const int count = fly->node_path ? static_cast<int>(fly->node_path->waypoints().size()) : 0;
            fly->i_FlyNodeIndex = count > 0 ? (fly->i_FlyNodeIndex + 1) % count : 0;
            fly->Go(ActionType::FlyToNode);
        }
    });
    relay->DoAttackAction(done);
}

// The switch reads actionType once, so a state set by Go first runs on the next step.
void CharacterFly::FixedUpdate() {
    engine::Transform* body = tran_Body.Get();
    if (!body || b_IsDie || !b_CanMove || !b_Move) return;
    const float step = engine::Time::Get().deltaTime();
    AnimatorCallBack* relay = animationEvent.Get();
    const bool fallen = relay && relay->b_falldown;
    switch (actionType) {
        case ActionType::LandToNode: {
            // An unset target means that a new leg begins: the relay's marker is put on the land
            // point and serves as the target until arrival.
            if (!tran_AttackPos) {
                engine::Transform* marker = relay ? relay->tran_Laser.Get() : nullptr;
                // Without land points or a marker it stays where it is.
                if (!marker || !land_path || land_path->waypoints().empty()) return;
                const auto& points = land_path->waypoints();
                if (i_LandNodeIndex < 0 || i_LandNodeIndex >= static_cast<int>(points.size())) i_LandNodeIndex = 0;
                SetBool("b_move", true);
                marker->SetPosition(land_path->transform()->position() +
                                    points[static_cast<std::size_t>(i_LandNodeIndex)].position);
                tran_AttackPos = marker;
            }
            const glm::vec3 here = body->position();
            const glm::vec3 there = tran_AttackPos->position();
            // Measured on the ground plane, so the point's height does not keep the flyer from
            // arriving.
            if (glm::length(glm::vec2(here.x - there.x, here.z - there.z)) <= f_MoveStopDic) {
                tran_AttackPos.Reset();
                f_AttackTime = f_AttackTimeMax;
                f_CloseEyeTime = gameObject()->world().random().Range(4.0f, 7.0f);
                SetBool("b_openEye", false);
                SetBool("b_move", false);
                Go(ActionType::LandClose);
                return;
            }
            const float t = std::clamp(step * f_Speed, 0.0f, 1.0f);
            // Walks along its own heading, not straight at the point; GetRot bends the path
            // towards it. With f_Speed 0.1 and a step of 0.02, t is 0.002 and the stride 0.01
            // units.
            const glm::vec3 next = here + body->forward() * 5.0f * t;
            if (SKUtils::ContainsNaN(next, "4")) {
                CharacterDie(glm::vec3(0.0f));
                return;
            }
            body->SetPosition(next);
            GetRot(there, step);
            if (land_Dolly) land_Dolly->SetSpeed(f_Speed);
            break;
        }
        case ActionType::LandToFly: {
            if (!tran_flyTarget) return;
            const glm::vec3 here = body->position();
            const float goal = tran_flyTarget->position().y;
            // Only the height changes. Each step covers a share of the remaining gap, so the climb
            // slows down near the goal; coming within 2 units below it is enough, and a start
            // above it passes at once.
            const float y = here.y + (goal - here.y) * std::clamp(step * f_FlySpeed, 0.0f, 1.0f);
            body->SetPosition(glm::vec3(here.x, y, here.z));
            if (goal - y < 2.0f) {
                SetBool("b_move", true);
                Go(ActionType::FlyToNode);
            }
            break;
        }
        case ActionType::LandHover: {
            if (land_path && !land_path->waypoints().empty()) {
                const auto& points = land_path->waypoints();
                const auto& p = points[static_cast<std::size_t>(std::clamp(i_LandNodeIndex, 0, static_cast<int>(points.size()) - 1))];
                vec_attack = land_path->transform()->TransformPoint(p.position + p.tangent);
                vec_attack.y = body->position().y;
                GetRot(vec_attack, step);
            }
            if (land_Dolly) land_Dolly->SetSpeed(0);
            StartLaser(true);
            break;
        }
        case ActionType::FlyToNode: {
            if (fallen) {
                if (node_Dolly) node_Dolly->SetSpeed(0);
                return;
            }
            FollowHover(f_nodeSpeed, step);
            engine::PathCart* cart = node_Dolly.Get();
            if (!cart || !cart->path()) return;
            // In these units waypoint n lies at n, so 2.95 counts as node 3. Arrival is judged by
            // the cart, not by the body that trails behind.
            const float native = cart->path()->ToNativePathUnits(cart->position(), cart->positionUnits());
            if (std::fabs(native - static_cast<float>(i_FlyNodeIndex)) <= 0.1f) {
                cart->SetSpeed(0);
                f_CloseEyeTime = gameObject()->world().random().Range(4.0f, 7.0f);
                SetBool("b_openEye", false);
                Go(ActionType::FlyClose);
            }
            break;
        }
        case ActionType::FlyIdle: break;
        case ActionType::FlyHover:
            FollowHover(0, step);
            StartLaser(false);
            break;
        // Two ways lead out: the relay reports that the fall is over, or f_FallDownTime runs out
        // and the getting up is triggered from here.
        case ActionType::FallDown:
            if (!fallen) {
                Go(ActionType::GetUp);
                return;
            }
            if (node_Dolly) node_Dolly->SetSpeed(0);
            f_FallDownTime -= step;
            if (f_FallDownTime <= 0) {
                f_FallDownTime = 4;
                Trigger("t_getup_land");
                if (rg_Root) rg_Root->SetIsKinematic(true);
                Go(ActionType::GetUp);
            }
            break;
        case ActionType::GetUp:
            if (!fallen) Go(WingLost() ? ActionType::LandToNode : ActionType::LandToFly);
            break;
        case ActionType::LandClose:
            f_CloseEyeTime -= step;
            if (f_CloseEyeTime <= 0) {
                SetBool("b_openEye", true);
                Go(ActionType::LandHover);
            }
            break;
        case ActionType::FlyClose:
            // The body goes on following the hover cart while the eye is closed; only the node
            // cart rests.
            FollowHover(0, step);
            f_CloseEyeTime -= step;
            if (f_CloseEyeTime <= 0) {
                SetBool("b_openEye", true);
                Go(ActionType::FlyHover);
            }
            break;
    }
}

// The limb is marked before the health is lowered, because TakeDamage may kill and end the method.
// A surviving flyer is knocked down from whatever state it was in.
void CharacterFly::DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3& force) {
    if (b_IsDie) return;
    if (engine::Rigidbody* root = rg_Root.Get()) {
        engine::Tweens::DOShakePosition(root->transform(), 1.0f, 1.0f, 10, 90, false, true);
        root->AddForceAtPosition(force * 0.1f, hitPos, engine::ForceMode::VelocityChange);
    }
    const char* flag = bodyPart == BodyPart::RightWing  ? "RightArm"
                       : bodyPart == BodyPart::LeftWing ? "LeftArm"
                       : bodyPart == BodyPart::Head     ? "Head"
                                                        : nullptr;
    if (flag) {
        // LoseLimb is true only the first time, so repeated hits on one wing cost speed once: 0.1
        // drops to 0.075.
        if (LoseLimb(bodyPart)) f_Speed -= kLimbSlowDown;
        SetBool(flag, true);
    }
    if (!TakeDamage(damage, hitPos)) return;
    if (AnimatorCallBack* relay = animationEvent.Get()) relay->Getdown();
    // Renewed by each hit that it survives, so the 4 seconds count from the last one.
    f_FallDownTime = 4;
    f_AttackTime = f_AttackTimeMax;
    if (actionType != ActionType::FallDown) {
        Go(ActionType::FallDown);
        SetBool("b_move", false);
        Trigger("t_hit");
    }
    if (rg_Root) rg_Root->SetIsKinematic(false);
    if (HPHUD* bar = sHPHUD.Get()) {
        if (!bar->IsShowHUD()) bar->SetHUDActive(true);
        bar->UpdateHp(static_cast<float>(f_Hp));
    }
}

// An explosion kills outright, whatever health is left; force and radius play no part.
void CharacterFly::DropOutBody(float, const glm::vec3& position, float, engine::ForceMode) {
    CharacterDie(position);
}

void CharacterFly::CharacterDie(float, const glm::vec3& hitPos, float, engine::ForceMode) {
    CharacterDie(hitPos);
}

void CharacterFly::CharacterDie(const glm::vec3& hitPos) {
    // False for a second death, which keeps the pieces from being thrown and the debris from being
    // paid again.
    if (!BaseDie(hitPos)) return;
    RecycleHud();
    for (const auto& ref : s_PropGiantsBody) {
        PropGiantsBody* part = ref.Get();
        if (!part || part->b_Destroy) continue;
        if (engine::Rigidbody* piece = part->HitBody()) {
            piece->SetIsKinematic(false);
            piece->AddExplosionForce(3.0f, hitPos, 3.0f, 0.5f, engine::ForceMode::VelocityChange);
            piece->AddForce(EnemyFx::SafeNormalize(hitPos) * 5.0f, engine::ForceMode::VelocityChange);
        }
    }
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetEnabled(false);
    gameObject()->SetActive(false);
    // Pays 4 rpg debris only while the rpg is not yet among the reward weapons.
    if (!Archives::IsHaveArchive(ArchivesType::RewardWeapons, "rpg"))
        Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 4, "null");
}

}  // namespace game
