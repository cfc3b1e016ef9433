/*
 * Drives a walking giant whose movement mode picks a target and whose attack type picks an
 * animation. Each FixedUpdate finds the ground, waits while the giant is off balance, lets the
 * mode set heading and wanted speed, then eases the speed and places the body. CountDownAttack
 * clears b_CanAttack as it starts an attack; clip events, bound to the relay in OnFirstFrame, then
 * pick up, throw, fire or sprint, and AttackComplete sets the flag again. A hit stops the laser,
 * releases what is carried and lowers the health; both kinds of death end in FallApart.
 */
#include "game/enemies/CharacterGiants.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"
#include "game/level/EnemyLevel.h"
#include "game/level/MapController.h"
#include "game/services/PoolManager.h"
#include "game/services/SKUtils.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

COLOSSUS_COMPONENT(CharacterGiants);

namespace {
constexpr const char* kShaderTween = "shader";
}  // namespace

void CharacterGiants::Fields(engine::FieldArchive& archive) {
    WalkingCharacter::Fields(archive);
    archive.Field("en_GiantsMoveType", en_GiantsMoveType);
    archive.Field("en_GiantsAttackType", en_GiantsAttackType);
    archive.Field("effect_FootL", effect_FootL);
    archive.Field("effect_FootR", effect_FootR);
    archive.Field("tran_Throw_r", tran_Throw_r);
    archive.Field("tran_Throw_l", tran_Throw_l);
    archive.Field("dollyCartFollow", dollyCartFollow);
    archive.Field("sBulletLaser", sBulletLaser);
    archive.Field("tran_Eye", tran_Eye);
    archive.Field("hitEffect", hitEffect);
    archive.Field("f_Speed", f_Speed);
    archive.Field("an_FaceAn", an_FaceAn);
    archive.Field("b_Shatter", b_Shatter);
    archive.Field("lis_HideSkinnedMesh", lis_HideSkinnedMesh);
}

// --- authoring and creation

void CharacterGiants::LoadState() {
    WalkingCharacter::LoadState();
    if (!sBulletLaser) sBulletLaser = GetComponentInChildren<BulletLaser>(true);
    if (!dollyCartFollow) dollyCartFollow = GetComponentInChildren<engine::PathCart>(true);
    if (engine::Animator* an = an_CharacterAn.Get()) {
        engine::Transform* root = an->transform();
        // Finds or makes the body that a thrown object hangs on. A carrier made here sits below
        // the hand and is found by name at the next load, so no second one is added.
        auto carrier = [&](const char* name, const char* bone) -> engine::Rigidbody* {
            if (engine::Transform* t = root->FindDeep(name)) {
                auto* body = t->gameObject()->GetComponent<engine::Rigidbody>();
                return body ? body : t->gameObject()->AddComponent<engine::Rigidbody>();
            }
            engine::Transform* hand = root->FindDeep(bone);
            if (!hand) return nullptr;
            engine::GameObject* made = gameObject()->world().CreateGameObject(name);
            made->transform()->SetParent(hand, false);
            made->transform()->SetLocalPosition(glm::vec3(-1.42f, 0.04f, -0.38f));
            made->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 121.6f));
            made->transform()->SetLocalScale(glm::vec3(1.0f));
            auto* body = made->AddComponent<engine::Rigidbody>();
            // Kinematic, so that the joint made in PickUp moves the carried object and not the
            // hand.
            body->SetIsKinematic(true);
            return body;
        };
        tran_Throw_l = carrier("throw_l", "Bip001 L Hand");
        tran_Throw_r = carrier("throw_r", "Bip001 R Hand");
    }
}

void CharacterGiants::OnCreate() {
    WalkingCharacter::OnCreate();
    // An EnemyLevel above the giant wins over a MapController. Either is stored as a plain
    // Component, and FindLiveHuman casts it back.
    if (auto* level = GetComponentInParent<EnemyLevel>(true))
        sMapController = dynamic_cast<engine::Component*>(level);
    else if (auto* map = GetComponentInParent<MapController>(true))
        sMapController = map;
    const bool usesMarks = en_GiantsMoveType == GiantsMoveType::直接移动到一个坐标攻击标记坐标;
    if (sBulletLaser || usesMarks) {
        engine::CameraPath* cartPath = dollyCartFollow ? dollyCartFollow->path() : nullptr;
        // The marks are the first path below the giant that its cart does not ride on.
        for (auto* p : GetComponentsInChildren<engine::CameraPath>(true))
            if (p != cartPath) {
                m_markPath = p;
                break;
            }
        // A movable target: FixedUpdate puts it on the mark to walk to, so a mark can be followed
        // through tran_AttackPos just like a cart or a human.
        engine::GameObject* marker = gameObject()->world().CreateGameObject("Laser");
        marker->transform()->SetParent(transform(), false);
        tran_Laser = marker->transform();
    }
    f_BodyHight = GroundHeight() + f_offect;
    if (engine::Transform* body = tran_Body.Get()) {
        const glm::vec3 p = body->position();
        body->SetPosition(glm::vec3(p.x, f_BodyHight, p.z));
        // The ragdoll root is set to the same height as the body, so that the two do not start
        // apart.
        if (ragdollRoot) {
            const glm::vec3 r = ragdollRoot->transform()->position();
            ragdollRoot->transform()->SetPosition(glm::vec3(r.x, f_BodyHight, r.z));
        }
    }
}

void CharacterGiants::OnFirstFrame() {
    if (engine::PathCart* cart = dollyCartFollow.Get()) {
        // Read before the stop; the modes that follow the cart give this speed back to it.
        f_dollySpeed = cart->speed();
        cart->SetSpeed(0);
    }
    UGUIAnimationEvent* relay = animationEvent.Get();
    if (!relay) return;
    auto bind = [&](const char* key, void (CharacterGiants::*method)()) { Bind(*relay, this, key, method); };
    bind("PlayShake", &CharacterGiants::PlayShake);
    bind("AttackComplete", &CharacterGiants::AttackComplete);
    bind("DoPickUpR", &CharacterGiants::DoPickUpR);
    bind("DoPickUpL", &CharacterGiants::DoPickUpL);
    bind("DoThrowL", &CharacterGiants::DoThrowL);
    bind("DoThrowR", &CharacterGiants::DoThrowR);
    bind("ReadyLaser", &CharacterGiants::ReadyLaser);
    bind("DoSprint", &CharacterGiants::DoSprint);
    bind("DoLaser", &CharacterGiants::DoLaser);
    bind("EndShot", &CharacterGiants::EndShot);
    // The giant sits above its animated body, so these clip events come through the relay too.
    bind("PlayEffectFootL", &CharacterGiants::PlayEffectFootL);
    bind("PlayEffectFootR", &CharacterGiants::PlayEffectFootR);
    bind("DoMeshGold", &CharacterGiants::DoMeshGold);
}

// Footstep events may come as messages as well as through the relay. True means that the message
// was handled.
bool CharacterGiants::OnMessage(std::string_view function, std::string_view argument) {
    if (function == "PlayEffectFootL") {
        PlayEffectFootL();
        return true;
    }
    if (function == "PlayEffectFootR") {
        PlayEffectFootR();
        return true;
    }
    return CharacterController::OnMessage(function, argument);
}

SmallHumanController* CharacterGiants::FindLiveHuman() const {
    engine::Component* level = sMapController.Get();
    if (!level) return nullptr;
    if (auto* own = dynamic_cast<EnemyLevel*>(level)) return dynamic_cast<SmallHumanController*>(own->FindLiveSmallHuman());
    if (auto* map = dynamic_cast<MapController*>(level)) return dynamic_cast<SmallHumanController*>(map->GetLiveSmallHuman());
    return nullptr;
}

SmallHumanController* CharacterGiants::TargetHuman() const {
    return AttackSmallHuman.Get();
}

BulletGrenade* CharacterGiants::Carried() const {
    return m_carrying ? bulletController.Get() : nullptr;
}

// --- movement

void CharacterGiants::StartMove() {
    CharacterController::StartMove();
    b_CanMove = true;
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetBool("Move", true);
}

// Casts 50 units down from Hight above the body and sees only the ground layer. With nothing
// below, the ground counts as 0.
float CharacterGiants::GroundHeight() const {
    engine::Transform* body = tran_Body.Get();
    if (!body) return 0;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(body->position() + Hight, glm::vec3(0, -1, 0), hit, 50.0f,
                                 engine::PhysicsLayers::Mask(kGroundLayer)))
        return hit.point.y;
    return 0;
}

// Height is left out, so a slope does not change whether a target is reached: (3, 9, 4) is 5 away
// from the origin.
float CharacterGiants::GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A position that is not a number kills the giant and is not written to the body; a caller with
// more to do must stop on false.
bool CharacterGiants::PlaceBody(const glm::vec3& p, const std::string& tip) {
    if (SKUtils::ContainsNaN(p, tip)) {
        CharacterDie(glm::vec3(0.0f));
        return false;
    }
    tran_Body->SetPosition(p);
    return true;
}

// The timer may run below 0 while the giant is still braking: the attack starts at the first step
// with the time used up and m_fSpeed at 0.1 or less. True only on that step.
bool CharacterGiants::CountDownAttack(float step) {
    if (!b_CanAttack) return false;
    f_AttackTime -= step;
    if (f_AttackTime <= 0 && m_fSpeed <= 0.1f) {
        // Stays cleared until the attack is over, which stops the countdown and, in the attacking
        // modes, the walking. DoLaser fires only while it is false.
        b_CanAttack = false;
        f_AttackTime = f_AttackTimeMax;
        DoAttackAction();
        return true;
    }
    return false;
}

void CharacterGiants::FixedUpdate() {
    engine::Transform* body = tran_Body.Get();
    if (!body || b_IsDie) return;
    const float step = engine::Time::Get().deltaTime();
    f_BodyHight = GroundHeight() + f_offect;
    const glm::vec3 here = body->position();

    if (!b_CanMove || !b_Move) {
        vector = glm::vec3(here.x, f_BodyHight, here.z);
        return;
    }
    // Off balance, the giant breaks off its laser and gets b_CanAttack back, so it does not depend
    // on the interrupted clip reaching AttackComplete. f_WaitTime is set to 1 at every such step,
    // so the second of rest starts only once it is balanced again.
    if (sBalance && !sBalance->isBalanced()) {
        if (BulletLaser* laser = sBulletLaser.Get(); laser && laser->gameObject()->activeSelf()) laser->StopNow();
        b_CanAttack = true;
        if (!PlaceBody(glm::vec3(here.x, f_BodyHight, here.z), "5")) return;
        f_WaitTime = 1;
        if (dollyCartFollow) dollyCartFollow->SetSpeed(0);
        return;
    }
    if (f_WaitTime > 0) {
        f_WaitTime -= step;
        return;
    }

    bool walk = true;
    engine::PathCart* cart = dollyCartFollow.Get();
    // Kept from before the switch, because the route mode may change the mode; the tip for
    // PlaceBody then still names the mode that ran. Tips are the value plus 1, at most 4.
    const int type = static_cast<int>(en_GiantsMoveType);
    switch (en_GiantsMoveType) {
        case GiantsMoveType::纯移动: {
            if (!tran_AttackPos && cart) tran_AttackPos = cart->transform();
            if (!tran_AttackPos) return;
            GetRot(tran_AttackPos->position(), step);
            // Near the cart the wanted speed is 0; once the cart has drawn ahead the giant walks
            // again.
            f_ActionSpeed = GroundDistance(here, tran_AttackPos->position()) < f_MoveStopDic ? 0 : f_Speed;
            if (cart) cart->SetSpeed(f_dollySpeed);
            break;
        }
        case GiantsMoveType::直奔目标攻击: {
            SmallHumanController* human = TargetHuman();
            // A new human is sought only when the old one is missing or dead, so the giant does
            // not jump between targets.
            if (!tran_AttackPos || !human || human->b_die) {
                human = FindLiveHuman();
                AttackSmallHuman = human;
                // A human that does not pass this test gives no target position, and the search is
                // repeated at the next step.
                if (human && human->b_CanDie && !human->b_die && human->smallHumanCollision)
                    tran_AttackPos = human->smallHumanCollision->transform();
                else
                    tran_AttackPos.Reset();
            }
            if (!tran_AttackPos) return;
            GetRot(tran_AttackPos->position(), step);
            if (GroundDistance(here, tran_AttackPos->position()) < f_AttackRadius) {
                f_ActionSpeed = 0;
                CountDownAttack(step);
            } else {
                f_ActionSpeed = f_Speed;
            }
            // While an attack runs the body stays where it is; only the speed goes on easing.
            walk = b_CanAttack;
            break;
        }
        case GiantsMoveType::按规定路线移动到终点寻找目标攻击: {
            if (cart) {
                cart->SetSpeed(f_dollySpeed);
                if (!tran_AttackPos) tran_AttackPos = cart->transform();
                if (cart->path() && cart->position() >= cart->path()->MaxUnit(cart->positionUnits()))
                    b_dollyCartEnd = true;
            }
            if (!tran_AttackPos) return;
            GetRot(tran_AttackPos->position(), step);
            if (GroundDistance(here, tran_AttackPos->position()) < f_MoveStopDic) {
                f_ActionSpeed = 0;
                // The cart being at its end is not enough: the giant must have caught up with it.
                // Clearing the target drops the cart, so the next step's mode looks for a human
                // instead.
                if (b_dollyCartEnd) {
                    en_GiantsMoveType = GiantsMoveType::直奔目标攻击;
                    tran_AttackPos.Reset();
                }
            } else {
                f_ActionSpeed = f_Speed;
            }
            break;
        }
        case GiantsMoveType::直接移动到一个坐标攻击标记坐标: {
            engine::CameraPath* marks = m_markPath.Get();
            // The next mark is chosen only when the last is released and b_CanAttack is back, so
            // the giant stands still until its attack is over.
            if (!tran_AttackPos && b_CanAttack && marks && tran_Laser && !marks->waypoints().empty()) {
                const auto& points = marks->waypoints();
                if (i_NodeIndex < 0 || i_NodeIndex >= static_cast<int>(points.size())) i_NodeIndex = 0;
                const auto& point = points[static_cast<std::size_t>(i_NodeIndex)];
                const glm::vec3 origin = marks->transform()->position();
                tran_Laser->SetPosition(glm::vec3(origin.x + point.position.x, f_BodyHight, origin.z + point.position.z));
                vec_attack = marks->transform()->TransformPoint(point.position + point.tangent);
                vec_attack.y = here.y;
                // Advanced as soon as the mark is taken, and wrapped: with 3 marks, 2 leads to 0.
                i_NodeIndex = (i_NodeIndex + 1) % static_cast<int>(points.size());
                tran_AttackPos = tran_Laser;
            }
            if (!tran_AttackPos) return;
            if (GroundDistance(here, tran_AttackPos->position()) < f_MoveStopDic) {
                GetRot(vec_attack, step);
                f_ActionSpeed = 0;
                if (CountDownAttack(step)) tran_AttackPos.Reset();
            } else {
                GetRot(tran_AttackPos->position(), step);
                f_ActionSpeed = f_Speed;
            }
            walk = b_CanAttack;
            break;
        }
        case GiantsMoveType::移动到目的地消失: {
            if (!tran_AttackPos && cart) tran_AttackPos = cart->transform();
            if (!tran_AttackPos) return;
            GetRot(tran_AttackPos->position(), step);
            if (GroundDistance(here, tran_AttackPos->position()) < f_MoveStopDic) {
                // CharacterDie is not called: the giant leaves without the effects of a death.
                gameObject()->world().Destroy(gameObject());
                return;
            }
            f_ActionSpeed = f_Speed;
            if (cart) cart->SetSpeed(f_dollySpeed);
            break;
        }
    }

    // Approaches the wanted speed by a share of the difference: from 0 towards 1, with
    // f_SpeedSoomth 1 and a step of 0.02, it reaches 0.02 and then 0.0396. Braking therefore only
    // nears 0, and CountDownAttack accepts 0.1.
    m_fSpeed = m_fSpeed + (f_ActionSpeed - m_fSpeed) * std::clamp(step * f_SpeedSoomth, 0.0f, 1.0f);
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetFloat("f_speed", m_fSpeed);
    if (!walk) return;
    // Gives a stride of 5 * t on a level heading: at m_fSpeed 0.4 and a step of 0.02, t is 0.008
    // and the stride 0.04 units. The height comes from the ground, not from the heading.
    const float t = std::clamp(step * m_fSpeed, 0.0f, 1.0f);
    const glm::vec3 ahead = here + body->forward() * 5.0f;
    const glm::vec3 next(here.x + (ahead.x - here.x) * t, f_BodyHight, here.z + (ahead.z - here.z) * t);
    vector = next;
    PlaceBody(next, std::to_string(std::min(type + 1, 4)));
}

// --- attacks

void CharacterGiants::SetFace(const char* name, bool value) {
    if (engine::Animator* face = an_FaceAn.Get()) face->SetBool(name, value);
}

void CharacterGiants::DoAttackAction() {
    SetFace("b_attack", true);
    switch (en_GiantsAttackType) {
        case GiantsAttackType::AttackAir: AttackFly(); break;
        case GiantsAttackType::AttackThrow: AttackThrow(); break;
        case GiantsAttackType::Attack: AttackLand(); break;
        case GiantsAttackType::AttackHuman: AttackHuman(); break;
        case GiantsAttackType::AttackLaser: AttackLaser(); break;
        case GiantsAttackType::DriftAndLaser: GodzillaAttack(); break;
        case GiantsAttackType::AttackAndSprint: AttackWerwolf(); break;
    }
}

void CharacterGiants::GodzillaAttack() {
    const int draw = gameObject()->world().random().Range(0, 100);
    // A draw of 51 or more drifts, 50 or less fires the laser. The opacity raised for the laser is
    // lowered again in AttackComplete.
    if (draw > 50) {
        PlayAttackAnimation("t_drift");
        return;
    }
    TweenShader(3.0f, true);
    PlayAttackAnimation("t_laser");
}

void CharacterGiants::AttackWerwolf() {
    SmallHumanController* human = TargetHuman();
    if ((LimbLost(BodyPart::LeftThigh) && LimbLost(BodyPart::RightThigh)) || !human) return;
    const glm::vec3 me = tran_Body->position();
    const glm::vec3 it = human->smallHumanCollision ? human->smallHumanCollision->transform()->position()
                                                    : human->transform()->position();
    self = glm::vec2(me.x, me.z);
    attack = glm::vec2(it.x, it.z);
    // Far away it sprints; nearer than 20 it strikes with a limb drawn at random. The foot is
    // always a candidate, so the list is not empty even without arms.
    if (glm::length(self - attack) >= 20.0f) {
        PlayAttackAnimation("t_sprint");
        return;
    }
    std::vector<std::string> candidates;
    if (!LimbLost(BodyPart::LeftArm)) candidates.push_back("t_fists_l");
    if (!LimbLost(BodyPart::RightArm)) candidates.push_back("t_fists_r");
    candidates.push_back("t_fists_foot");
    if (auto pick = SKUtils::Random(candidates)) PlayAttackAnimation(*pick);
}

void CharacterGiants::SetShader(float value) {
    shader = value;
    for (const auto& ref : skinnedMeshRenderer) {
        engine::SkinnedMeshRenderer* r = ref.Get();
        if (!r || r->materialCount() < 2) continue;
        auto mats = r->materials();
        if (mats.size() > 1 && mats[1]) mats[1]->SetFloat("_Opacity", value);
    }
}

// Only one tween may write the opacity, so the running one is stopped first. The new one starts
// from the current value: an attack completed 1.5 seconds into the linear rise from 0 to 3 fades
// from 1.5 and does not jump.
void CharacterGiants::TweenShader(float to, bool linear) {
    engine::Tweens::Kill(kShaderTween);
    engine::Ref<CharacterGiants> self(this);
    auto tween = engine::Tweens::To<float>([self] { return self ? self->shader : 0.0f; },
                                           [self](float v) {
                                               if (self) self->SetShader(v);
                                           },
                                           to, 3.0f);
    tween.SetId(kShaderTween).SetTarget(this);
    if (linear) tween.SetEase(engine::Ease::Linear);
}

// --- animation events

void CharacterGiants::AttackComplete() {
    SetFace("b_attack", false);
    if (en_GiantsAttackType == GiantsAttackType::DriftAndLaser) TweenShader(0.0f, false);
    // Lets the countdown run again and, in the marks mode, the next mark be chosen. Listeners are
    // told afterwards, when the giant is ready again.
    b_CanAttack = true;
    ED_ActionComplete.Invoke(this);
}

void CharacterGiants::PlayShake() {
    EnemyHooks::Shake(tran_Body.Get());
}

// Takes a thrown object from the pool, grows it from a tenth to full size in a quarter of a second
// and joins it to the hand. m_carrying is set at the very end, so a missing hand, pool or grenade
// leaves it untouched.
void CharacterGiants::PickUp(bool left) {
    engine::Rigidbody* hand = left ? tran_Throw_l.Get() : tran_Throw_r.Get();
    if (!hand) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* go = pool ? pool->CreatePool(kThrown, PoolType::Bullet) : nullptr;
    if (!go) return;
    auto* grenade = go->GetComponent<BulletGrenade>();
    if (!grenade) return;
    go->SetActive(true);
    go->transform()->SetPositionAndRotation(hand->transform()->position(), hand->transform()->rotation());
    go->transform()->SetLocalScale(glm::vec3(0.1f));
    engine::Tweens::DOScale(go->transform(), 1.0f, 0.25f);
    auto* body = go->GetComponent<engine::Rigidbody>();
    if (body) {
        // Saved before they are changed, so that RandomThrowPickup can give the pooled object its
        // own settings back.
        m_savedInterpolation = body->interpolation();
        m_savedConstraints = body->constraints();
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        body->SetConstraints(engine::RigidbodyConstraints::None);
        if (left) body->SetIsKinematic(false);
    }
    // After a throw the joint stays on the pooled object, only disabled, so it is reused and has
    // to be enabled again.
    auto* joint = go->GetComponent<engine::FixedJoint>();
    if (!joint) joint = go->AddComponent<engine::FixedJoint>();
    joint->SetEnabled(true);
    joint->SetConnectedBody(hand);
    joint->SetEnableCollision(true);
    fixedJoint = joint;
    bulletController = grenade;
    m_carrying = true;
}

void CharacterGiants::DoPickUpL() {
    PickUp(true);
}

void CharacterGiants::DoPickUpR() {
    PickUp(false);
}

// Undoes the joint, interpolation and constraints that PickUp set. m_carrying and bulletController
// stay as they are: Throw calls this first and still needs the grenade.
void CharacterGiants::RandomThrowPickup() {
    BulletGrenade* grenade = bulletController.Get();
    if (!m_carrying || !grenade) return;
    if (engine::FixedJoint* joint = fixedJoint.Get()) {
        joint->SetConnectedBody(nullptr);
        joint->SetEnabled(false);
    }
    if (auto* body = grenade->GetComponent<engine::Rigidbody>()) {
        body->SetInterpolation(m_savedInterpolation);
        body->SetConstraints(m_savedConstraints);
    }
    if (grenade->sMeshCollider) grenade->sMeshCollider->SetEnabled(true);
}

void CharacterGiants::Throw(bool left) {
    BulletGrenade* grenade = bulletController.Get();
    if (!m_carrying || !grenade) return;
    // Released first, since the joint would otherwise hold the object to the hand while it is
    // moved and shot.
    RandomThrowPickup();
    if (engine::Rigidbody* hand = left ? tran_Throw_l.Get() : tran_Throw_r.Get())
        grenade->transform()->SetPosition(hand->position());
    // The target given to DoAttack comes first and counts for one throw, then the target being
    // walked to; without either the object is shot at its own position.
    engine::Transform* at = tran_Temporary ? tran_Temporary.Get() : tran_AttackPos.Get();
    tran_Temporary.Reset();
    grenade->Shoot(at ? at->position() : grenade->transform()->position());
    m_carrying = false;
    bulletController.Reset();
}

void CharacterGiants::DoThrowL() {
    Throw(true);
}

void CharacterGiants::DoThrowR() {
    Throw(false);
}

void CharacterGiants::ReadyLaser() {
    if (BulletLaser* laser = sBulletLaser.Get()) laser->ReadyShot(tran_Eye.Get());
}

void CharacterGiants::DoLaser() {
    // Fires only during an attack: an event that arrives after b_CanAttack came back, for instance
    // after a loss of balance, starts no shot.
    if (!b_CanAttack)
        if (BulletLaser* laser = sBulletLaser.Get()) laser->StartShot();
    if (b_OnHit) {
        b_OnHit = false;
        if (hitEffect) hitEffect->Play();
    }
}

void CharacterGiants::EndShot() {
    if (BulletLaser* laser = sBulletLaser.Get()) laser->StopShot();
}

// Dashes 15 units towards the human in half a second, whatever the distance: one standing 20 units
// away ends up 5 units ahead.
void CharacterGiants::DoSprint() {
    SmallHumanController* human = TargetHuman();
    if (!human || human->b_die || !human->b_CanDie || !tran_Body) return;
    const glm::vec3 me = tran_Body->position();
    const glm::vec3 it = human->smallHumanCollision ? human->smallHumanCollision->transform()->position()
                                                    : human->transform()->position();
    glm::vec3 dir = it - me;
    dir.y = 0;
    dir = EnemyFx::SafeNormalize(dir);
    engine::Tweens::DOMove(tran_Body.Get(), me + dir * 15.0f, 0.5f);
}

// A throw outside the countdown: it clears b_CanAttack and refills the timer itself, as
// CountDownAttack would. The left arm is preferred; with both arms lost there is no throw.
void CharacterGiants::DoAttack(engine::Transform* temporary) {
    tran_Temporary = temporary;
    const bool left = !LimbLost(BodyPart::LeftArm);
    if (!left && LimbLost(BodyPart::RightArm)) return;
    b_CanAttack = false;
    f_AttackTime = f_AttackTimeMax;
    PickUp(left);
    PlayAttackAnimation(left ? "t_throw_l" : "t_throw_r");
}

void CharacterGiants::PlayEffectFootR() {
    if (effect_FootR) EnemyFx::Effect("Effect_Smoke", effect_FootR->position(), nullptr, 3.0f);
}

void CharacterGiants::PlayEffectFootL() {
    if (effect_FootL) EnemyFx::Effect("Effect_Smoke", effect_FootL->position(), nullptr, 3.0f);
}

// --- hits and death

void CharacterGiants::StopLaserOnHit() {
    BulletLaser* laser = sBulletLaser.Get();
    if (!laser) return;
    // A laser that is firing shows the hit at once; otherwise the effect waits in b_OnHit for the
    // next DoLaser. IsShooting is asked before StopShot ends the shot.
    if (!laser->IsShooting())
        b_OnHit = true;
    else if (hitEffect)
        hitEffect->Play();
    laser->StopShot();
}

// Only these five parts count as limbs here. The speed falls once per limb, while the animator
// flag is set at every such hit.
void CharacterGiants::SetLimb(BodyPart part) {
    switch (part) {
        case BodyPart::LeftArm:
        case BodyPart::RightArm:
        case BodyPart::LeftThigh:
        case BodyPart::RightThigh:
        case BodyPart::Head: break;
        default: return;
    }
    if (LoseLimb(part)) f_Speed -= kLimbSlowDown;
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetBool(BodyPartName(part), true);
}

void CharacterGiants::DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3&) {
    if (b_IsDie) return;
    // One mesh is hidden per hit, from the front of the list, until none is left.
    if (!lis_HideSkinnedMesh.empty()) {
        if (engine::SkinnedMeshRenderer* r = lis_HideSkinnedMesh.front().Get()) r->gameObject()->SetActive(false);
        lis_HideSkinnedMesh.erase(lis_HideSkinnedMesh.begin());
    }
    StopLaserOnHit();
    SetFace("b_hurt", true);
    SetFace("b_attack", false);
    // Only the timer of the latest hit clears the hurt face: after first hits at 0 and 1.5
    // seconds, the timer at 2 compares its 1 with 2 and does nothing, and the one at 3.5 clears
    // it.
    const int serial = ++m_hurtSerial;
    EnemyFx::After(2.0f, this, [this, serial] {
        if (serial == m_hurtSerial) SetFace("b_hurt", false);
    });
    SetLimb(bodyPart);
    RandomThrowPickup();
    if (TakeDamage(damage, hitPos)) ShowHealth();
}

void CharacterGiants::DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode mode) {
    if (b_IsDie) return;
    if (!lis_HideSkinnedMesh.empty()) {
        if (engine::SkinnedMeshRenderer* r = lis_HideSkinnedMesh.front().Get()) r->gameObject()->SetActive(false);
        lis_HideSkinnedMesh.erase(lis_HideSkinnedMesh.begin());
    }
    StopLaserOnHit();
    if (an_FaceAn) an_FaceAn->gameObject()->SetActive(false);
    RandomThrowPickup();
    // Set directly and not through TakeDamage: a blast kills at any health, and the death that
    // follows keeps its force and radius for the pieces.
    f_Hp = 0;
    CharacterDie(force, position, radius, mode);
}

void CharacterGiants::FallApart(bool explode, float force, const glm::vec3& hitPos, float radius,
                                engine::ForceMode mode) {
    // A blast pushes each remaining part away; otherwise the ragdoll is set dead and no push is
    // added.
    if (explode) {
        for (const auto& ref : s_PropGiantsBody) {
            PropGiantsBody* part = ref.Get();
            if (!part || part->b_Destroy) continue;
            if (engine::Rigidbody* piece = part->HitBody()) {
                piece->SetIsKinematic(false);
                piece->AddExplosionForce(force, hitPos, radius, 0.5f, mode);
            }
        }
    } else {
        if (ragdollRoot) ragdollRoot->SetDead();
        for (const auto& ref : s_PropGiantsBody)
            if (PropGiantsBody* part = ref.Get(); part && !part->b_Destroy) part->HitBody();
    }
    if (engine::Animator* an = an_CharacterAn.Get()) an->SetEnabled(false);
    // Taken out of the giant with its place in the world kept, before the giant is switched off,
    // so the body stays in the scene.
    if (tran_Body) tran_Body->SetParent(nullptr, true);
    gameObject()->SetActive(false);
    CleanShatters();
}

void CharacterGiants::CharacterDie(const glm::vec3& hitPos) {
    if (!BaseDie(hitPos)) return;
    BeginDeath();
    HideOutlines();
    if (an_FaceAn) an_FaceAn->gameObject()->SetActive(false);
    if (BulletLaser* laser = sBulletLaser.Get()) laser->StopShot();
    RandomThrowPickup();
    // The giant falls apart only after kDeathDelay; until then b_IsDie keeps FixedUpdate from
    // moving it. The zeros are not used, as FallApart reads force and radius only when exploding.
    EnemyFx::After(kDeathDelay, this, [this] { FallApart(false, 0, glm::vec3(0.0f), 0, engine::ForceMode::Force); });
    LeaveRocketParts();
}

// Death by a blast has no delay: the parts are thrown at once, with the blast's own force, centre
// and radius.
void CharacterGiants::CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode mode) {
    if (!BaseDie(hitPos)) return;
    BeginDeath();
    if (an_FaceAn) an_FaceAn->gameObject()->SetActive(false);
    if (BulletLaser* laser = sBulletLaser.Get()) laser->StopNow();
    RandomThrowPickup();
    FallApart(true, force, hitPos, radius, mode);
}

}  // namespace game
