// The floating health bar of the giants, "UI/Prefabs/HPHUD_Player": made under "UICanva/2DHUDCanvas"
// for each giant, it sits where the camera sees the giant's `tran_HUD` (anchored at the canvas's lower
// left corner, which is where the follow measures from), with an arrow for a giant off screen and an
// aim marker for the air strike.

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/UiScreensKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/HPHUD.h"
#include "game/ui/SliderProgressBars.h"

namespace {

constexpr glm::vec4 kHealth{0.886f, 0.204f, 0.188f, 1.0f};
constexpr glm::vec4 kArrow{1.0f, 0.706f, 0.0f, 0.95f};
// The bar counts health points and glides TweenSpeed seconds per point: a drop of up to 500 points
// (more than any enemy carries) shows within 0.3 s, so the bar keeps up with the shots.
constexpr float kSecondsPerHealthPoint = 0.3f / 500.0f;

}  // namespace

COLOSSUS_CONTENT_BUILDER(UiHud) {
    content::UiScreensKit kit(ctx);
    engine::GameObject* root = kit.Element("HPHUD_Player", kit.PanelRoot("HudHolder"), {0, 0}, {0, 0}, {0, 0},
                                           {180, 60});
    auto* bar = root->AddComponent<game::HPHUD>();
    bar->Rect_HUDUI = root->GetComponent<engine::RectTransform>();

    engine::GameObject* slider = kit.Bar("slider_hp", root, {0.5f, 0.5f}, {0, 0}, {170, 26}, kHealth, "",
                                        kSecondsPerHealthPoint);
    bar->slider_hp = slider->GetComponent<game::SliderProgressBars>();

    engine::GameObject* pointing = kit.At("rect_pointing", root, {0.5f, 0.5f}, {0, 0}, {56, 56});
    kit.Image(pointing, kArrow, "white");
    pointing->SetActive(false);
    bar->rect_pointing = pointing->GetComponent<engine::RectTransform>();

    engine::GameObject* aim = kit.At("rect_aim", root, {0.5f, 0.5f}, {0, 60}, {64, 64});
    kit.Image(aim, kArrow, "white");
    aim->SetActive(false);
    bar->rect_aim = aim->GetComponent<engine::RectTransform>();

    ctx.WriteTemplate(game::CharacterController::kHudTemplate, *root);
}
