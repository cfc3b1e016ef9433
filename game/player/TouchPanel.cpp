/*
 * Adds the sight overlay to the inherited touch logic, which Update drives once per frame. Opening
 * and closing the sight switch b_CanDrag, which decides whether OnDrag moves the aim or merely
 * follows the finger. Both fades share one tween id built from the sight group, so either can
 * cancel the other. ChangeSight picks the visible overlay and sets an_Animator, on which the shot
 * methods depend.
 */
#include "game/player/TouchPanel.h"

#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"

namespace game {

COLOSSUS_COMPONENT(TouchPanel);

void TouchPanel::Fields(engine::FieldArchive& archive) {
    TouchController::Fields(archive);
    archive.Field("sp_Sight", sp_Sight);
    archive.Field("go_Arrow", go_Arrow);
    archive.Field("an_Crosshair", an_Crosshair);
    archive.Field("Group_Sight", Group_Sight);
    archive.Field("go_Warnings", go_Warnings);
}

void TouchPanel::SuperOnStart() {
    b_CanTouch = true;
}

void TouchPanel::Update() {
    UpdateTouch();
}

void TouchPanel::OnTouchDown(glm::vec2 screen, glm::vec2 uiPos) {
    ED_OnTouchDown.Invoke(screen, uiPos);
    if (!ED_OnTouch.Empty()) {
        // The handlers are copied out and cleared before the call, so one that subscribes again
        // while running is kept for the next press instead of being wiped.
        engine::ED_Void once = ED_OnTouch;
        ED_OnTouch.Clear();
        once.Invoke();
    }
}

void TouchPanel::KillSightTweens() {
    if (Group_Sight) engine::Tweens::Kill(engine::TweenId(Group_Sight.Get()));
}

void TouchPanel::OpenSightFinish() {
    // An unfinished fade must end before the alpha is set to 0, or both tweens would write the
    // same alpha.
    KillSightTweens();
    if (engine::CanvasGroup* group = Group_Sight.Get()) {
        group->SetAlpha(0);
        engine::Ref<engine::CanvasGroup> g(group);
        engine::Tweens::To<float>([g] { return g ? g->GetAlpha() : 0.0f; },
                                  [g](float a) {
                                      if (g) g->SetAlpha(a);
                                  },
                                  1.0f, kOpenFade)
            .SetId(engine::TweenId(group))
            .SetTarget(group);
    }
    // Aiming starts at once, without waiting for the fade.
    b_CanDrag = true;
    ED_OnOpenSight.Invoke(true);
}

void TouchPanel::CloseSightFinish() {
    // Dragging stops before the event goes out, so subscribers already see the closed state.
    b_CanDrag = false;
    ED_OnOpenSight.Invoke(false);
    KillSightTweens();
    if (engine::CanvasGroup* group = Group_Sight.Get()) {
        engine::Ref<engine::CanvasGroup> g(group);
        // The fade starts from the current alpha: closing a sight that has only reached 0.4 fades
        // from 0.4, without a flash.
        engine::Tweens::To<float>([g] { return g ? g->GetAlpha() : 0.0f; },
                                  [g](float a) {
                                      if (g) g->SetAlpha(a);
                                  },
                                  0.0f, kCloseFade)
            .SetId(engine::TweenId(group))
            .SetTarget(group);
    }
}

// Hides the sight at once; unlike CloseSightFinish it leaves b_CanDrag alone and raises no event.
void TouchPanel::HideSightFinish() {
    KillSightTweens();
    if (Group_Sight) Group_Sight->SetAlpha(0);
}

void TouchPanel::ChangeSight(const std::string& key, SightType sightType) {
    // Everything is switched off first, so at most one overlay shows, and a type without a case
    // shows none.
    if (sp_Sight) sp_Sight->gameObject()->SetActive(false);
    if (an_Crosshair) an_Crosshair->gameObject()->SetActive(false);
    if (go_Arrow) go_Arrow->SetActive(false);
    an_Animator.Reset();
    switch (sightType) {
        case SightType::common:
        case SightType::unfollow:
            if (sp_Sight) {
                sp_Sight->gameObject()->SetActive(true);
                // The key completes the texture path: "abc" loads "UI/Sprite/Sight/aim_abc".
                sp_Sight->SetTexture("UI/Sprite/Sight/aim_" + key);
            }
            break;
        case SightType::HipShot:
            if (an_Crosshair) {
                an_Crosshair->gameObject()->SetActive(true);
                an_Animator = an_Crosshair;
            }
            break;
        case SightType::Throw:
            if (go_Arrow) go_Arrow->SetActive(true);
            break;
        default:
            break;
    }
}

void TouchPanel::DoJump(float jump) {
    // The kick is an ordinary drag step with an extra vertical part, so it also uses up pending
    // finger movement and has no effect on the aim while b_CanDrag is false.
    OnDrag(engine::Input::Get().mousePosition(), jump);
}

void TouchPanel::DoShotJump(float jump) {
    engine::Animator* animator = an_Animator.Get();
    if (!animator || !animator->isActiveAndEnabled()) return;
    if (animator->GetFloat("f_aim_jump") != jump) animator->SetFloat("f_aim_jump", jump);
}

void TouchPanel::DoShot() {
    if (an_Animator) an_Animator->SetTrigger("t_shot");
}

void TouchPanel::SetWarnings(bool b) {
    if (go_Warnings && go_Warnings->activeSelf() != b) go_Warnings->SetActive(b);
}

}  // namespace game
