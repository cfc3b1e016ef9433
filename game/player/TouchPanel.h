#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "game/data/SightType.h"
#include "game/player/TouchController.h"

namespace game {

// The aim panel of the game scene ("UI/Prefabs/TouchPanel"): the touch logic plus the sight overlay of
// the weapon in hand (scope picture, hip-fire crosshair or throw arrow) with its fades, the recoil kick
// of the aim point and the warning marker.
class TouchPanel : public TouchController {
public:
    static constexpr float kOpenFade = 0.3f;
    static constexpr float kCloseFade = 0.1f;

    engine::Ref<engine::RawImage> sp_Sight;
    engine::Ref<engine::GameObject> go_Arrow;
    engine::Ref<engine::Animator> an_Crosshair;
    engine::Ref<engine::CanvasGroup> Group_Sight;
    // The crosshair animator while a hip-fire weapon is in hand, else none.
    engine::Ref<engine::Animator> an_Animator;
    engine::Ref<engine::GameObject> go_Warnings;

    // true when the sight opens, false when it closes.
    engine::ED_Void_B ED_OnOpenSight;
    // One-shot: raised at the next press, then cleared.
    engine::ED_Void ED_OnTouch;

    void OnTouchDown(glm::vec2 screen, glm::vec2 uiPos) override;

    void OpenSightFinish();
    void CloseSightFinish();
    void HideSightFinish();
    void ChangeSight(const std::string& key, SightType sightType);
    // An upward kick of the aim point by about jump × gain × smoothing in this frame.
    void DoJump(float jump);
    void DoShotJump(float jump);
    void DoShot();
    void SetWarnings(bool b);

    void Fields(engine::FieldArchive& archive) override;

protected:
    void SuperOnStart() override;
    void Update() override;

private:
    void KillSightTweens();
};

}  // namespace game
