/*
 * Drives one street person from the level's opening cues to its death. LoadState gathers the body,
 * ragdoll and cart references, and Start subscribes to the body's hit callback, so loading has to
 * come first. The cues then pick an animation trigger or start and stop the cart according to
 * en_SmallHumanAction, while Update watches for the end of the path. Both DoDie forms pass through
 * DieCommon, which decides whether the death happens at all, and only then release the ragdoll.
 */
#include "game/enemies/SmallHumanController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/SmallHumanCollision.h"

namespace game {

COLOSSUS_COMPONENT(SmallHumanController);

void SmallHumanController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("en_SmallHumanAction", en_SmallHumanAction);
    archive.Field("an_SmallHuman", an_SmallHuman);
    archive.Field("smallHumanCollision", smallHumanCollision);
    archive.Field("dollyCart", dollyCart);
    archive.Field("rig_Human", rig_Human);
    archive.Field("c_Human", c_Human);
    archive.Field("rigidbodies", rigidbodies);
    archive.Field("colliders", colliders);
    archive.Field("ps_tips", ps_tips);
    archive.Field("f_MaxSpeed", f_MaxSpeed);
    archive.Field("b_CanDie", b_CanDie);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("an_Air", an_Air);
    archive.Field("b_die", b_die);
}

// Both lists are cleared before being refilled, so loading again does not duplicate entries.
// Without an animator it returns early and the body, ragdoll and cart lookups are skipped.
void SmallHumanController::LoadState() {
    CommonInheritTool::LoadState();
    if (!an_SmallHuman) an_SmallHuman = GetComponentInChildren<engine::Animator>(true);
    engine::Animator* animator = an_SmallHuman.Get();
    if (!animator) return;
    engine::GameObject* body = animator->gameObject();
    rig_Human = body->GetComponent<engine::Rigidbody>();
    c_Human = body->GetComponent<engine::Collider>();
    smallHumanCollision = body->GetComponent<SmallHumanCollision>();
    if (SmallHumanCollision* collision = smallHumanCollision.Get()) collision->LoadState();
    rigidbodies.clear();
    colliders.clear();
    // Only the subtree of the animator's first child counts as ragdoll, which keeps the animator
    // object's own body and collider out of the lists; DieCommon switches those two off
    // separately. Ragdoll parts stay kinematic with colliders disabled until death.
    if (animator->transform()->childCount() > 0) {
        engine::GameObject* ragdoll = animator->transform()->GetChild(0)->gameObject();
        for (auto* rb : ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
            rb->SetIsKinematic(true);
            rigidbodies.emplace_back(rb);
        }
        for (auto* c : ragdoll->GetComponentsInChildren<engine::Collider>(true)) {
            c->SetEnabled(false);
            colliders.emplace_back(c);
        }
    }
    if (!dollyCart) dollyCart = GetComponentInParent<engine::PathCart>(true);
    if (engine::PathCart* cart = dollyCart.Get()) an_Air = cart->GetComponent<engine::Animator>();
}

void SmallHumanController::Start() {
    if (SmallHumanCollision* collision = smallHumanCollision.Get())
        collision->ED_OnHit.Add(this, static_cast<void (SmallHumanController::*)()>(&SmallHumanController::DoDie));
    // The cart waits at the start of its path with zero speed until StartMove.
    if (engine::PathCart* cart = dollyCart.Get()) {
        cart->SetSpeed(0);
        cart->SetPosition(0);
    }
    if (engine::Animator* air = an_Air.Get())
        air->SetFloat("f_helicopter", static_cast<float>(gameObject()->world().random().Range(0, 5)));
}

void SmallHumanController::DoAction(const std::string& trigger) {
    if (engine::Animator* a = an_SmallHuman.Get()) a->SetTrigger(trigger);
}

void SmallHumanController::LookSmallHuman() {
    switch (en_SmallHumanAction) {
        case SmallHumanAction::Run:
        case SmallHumanAction::Fear:
        case SmallHumanAction::IdleRun: DoAction("t_surprise"); break;
        case SmallHumanAction::Trip: StartMove(); break;
        case SmallHumanAction::Die: DoAction("t_die"); break;
        case SmallHumanAction::None: break;
    }
}

// A Trip person was already set running by LookSmallHuman, so it is halted here before the fall
// plays. For Die, the earlier cue only played an animation; this one is the real death, and does
// nothing when b_CanDie is false.
void SmallHumanController::LookGiants() {
    if (ps_tips) ps_tips->Play();
    switch (en_SmallHumanAction) {
        case SmallHumanAction::Run: DoAction("t_flee"); break;
        case SmallHumanAction::Fear: DoAction("t_fear"); break;
        case SmallHumanAction::IdleRun: DoAction("t_siturun"); break;
        case SmallHumanAction::Trip:
            StopMove();
            DoAction("t_trip");
            break;
        case SmallHumanAction::Die: DoDie(); break;
        case SmallHumanAction::None: break;
    }
}

void SmallHumanController::EndMovieView() {
    if (en_SmallHumanAction == SmallHumanAction::Run) StartMove();
    if (ps_tips) ps_tips->Play();
}

void SmallHumanController::StartMove() {
    if (engine::PathCart* cart = dollyCart.Get()) {
        cart->SetEnabled(true);
        cart->SetPositionUnits(engine::PathUnits::Distance);
        // The tween's lambdas test this reference on every call, so a cart that is gone reads as
        // speed 0 and is not written to.
        engine::Ref<engine::PathCart> ref(cart);
        // The quintic ease keeps the start slow: from rest with f_MaxSpeed 1, halfway through the
        // 0.3 seconds the speed is 0.5^5, about 0.03. Tagging the tween with the cart lets
        // StopMove find and kill it.
        engine::Tweens::To<float>([ref] { return ref ? ref->speed() : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SetSpeed(v);
                                  },
                                  f_MaxSpeed, 0.3f)
            .SetEase(engine::Ease::InQuint)
            .SetTarget(cart);
    }
    b_StartMove = true;
    DoAction("t_rest");
    if (engine::Animator* a = an_SmallHuman.Get()) a->SetBool("b_run", true);
}

void SmallHumanController::StopMove() {
    if (engine::PathCart* cart = dollyCart.Get()) {
        cart->SetEnabled(false);
        // A speed-up still in progress must go first, or two tweens would write the cart's speed
        // at once.
        engine::Tweens::KillTarget(cart);
        engine::Ref<engine::PathCart> ref(cart);
        engine::Tweens::To<float>([ref] { return ref ? ref->speed() : 0.0f; },
                                  [ref](float v) {
                                      if (ref) ref->SetSpeed(v);
                                  },
                                  0.0f, 0.1f)
            .SetEase(engine::Ease::InQuint)
            .SetTarget(cart);
    }
    b_StartMove = false;
    if (engine::Animator* a = an_SmallHuman.Get()) a->SetBool("b_run", false);
}

// Position and path end are compared in the cart's own units: with Distance and a path 12 long,
// the run ends at 12 or beyond. The flag drops before ED_OnMoveEnd is raised, so each run reports
// its end once and a handler may call StartMove again.
void SmallHumanController::Update() {
    if (!b_StartMove) return;
    engine::PathCart* cart = dollyCart.Get();
    if (!cart || !cart->path()) return;
    if (cart->position() >= cart->path()->MaxUnit(cart->positionUnits())) {
        b_StartMove = false;
        if (engine::Animator* a = an_SmallHuman.Get()) a->SetBool("b_run", false);
        ED_OnMoveEnd.Invoke();
    }
}

bool SmallHumanController::DieCommon() {
    if (b_die || !b_CanDie) return false;
    // Set before the callback, so a handler that leads back to DoDie gets false instead of a
    // second death.
    b_die = true;
    ED_OnDieLoseHp.Invoke();
    StopMove();
    // StopMove has just started a 0.1 second slow-down; killing it and zeroing the speed makes the
    // cart stop at once.
    if (engine::PathCart* cart = dollyCart.Get()) {
        engine::Tweens::KillTarget(cart);
        cart->SetSpeed(0);
        cart->SetEnabled(false);
    }
    // The animator has to be off before the ragdoll is released, otherwise it would keep posing
    // the same bones.
    if (engine::Animator* a = an_SmallHuman.Get()) a->SetEnabled(false);
    if (rig_Human) rig_Human->SetIsKinematic(true);
    if (c_Human) c_Human->SetEnabled(false);
    if (ps_tips) ps_tips->gameObject()->SetActive(false);
    SmallHumanCollision* collision = smallHumanCollision.Get();
    if (collision) collision->OnDie();
    // The effect appears at the colliding body, or at the controller's own transform when there is
    // none.
    const glm::vec3 at = collision ? collision->transform()->position() : transform()->position();
    EnemyFx::Effect(str_EffectName, at, collision ? collision->transform() : transform(), 5.0f);
    EnemyFx::Sound(str_SoundName);
    return true;
}

void SmallHumanController::Ragdoll(bool) {
    for (const auto& rb : rigidbodies)
        if (rb) rb->SetIsKinematic(false);
    for (const auto& c : colliders)
        if (c) c->SetEnabled(true);
}

void SmallHumanController::DoDie() {
    if (!DieCommon()) return;
    Ragdoll(true);
}

// The push comes after Ragdoll because kinematic bodies do not respond to forces.
void SmallHumanController::DoDie(float force, const glm::vec3& position, float radius, engine::ForceMode mode) {
    if (!DieCommon()) return;
    Ragdoll(true);
    for (const auto& rb : rigidbodies)
        if (rb) rb->AddExplosionForce(force, position, radius, 1.0f, mode);
}

}  // namespace game
