// The aim panel "UI/Prefabs/TouchPanel" (a full-screen touch target with the sight overlays: scope
// picture, hip-fire crosshair, throw arrow, and the warning marker) and the reward-weapon button
// template "UI/Prefabs/RPGButton" that the in-game screen places twice ("rpg" and "det").

#include <string>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/PlayerControllers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerView.h"
#include "game/player/RPGButton.h"
#include "game/player/TouchPanel.h"
#include "game/ui/SliderItem.h"
#include "game/ui/SliderProgressBars.h"

namespace {

// UI elements under construction: the panels' creation hooks must not run inside the build.
struct UiRoot {
    // Builds one element under construction; a null parent makes it a root. How `size` reads
    // depends on the anchors: where they coincide it is the element's own size, and where they are
    // apart it is added to the parent's extent. Anchors {0, 0} to {1, 0} with size {-20, 18} thus
    // give a strip 20 narrower than the parent and 18 high.
    static engine::GameObject* Element(engine::World& world, const std::string& name, engine::GameObject* parent,
                                       glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
        engine::GameObject* go = world.CreateForBuild(name, nullptr, parent ? parent->transform() : nullptr);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go;
    }
    // Corner-to-corner anchors with a zero size delta make the element match its parent's
    // rectangle and follow it when the parent changes size.
    static engine::GameObject* Stretch(engine::World& world, const std::string& name, engine::GameObject* parent) {
        return Element(world, name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    }
};

// Takes no raycasts, so pictures made here never catch a press meant for the element beneath; an
// image that must receive presses has to be added without this helper. A null `sprite` leaves the
// image's sprite unset, otherwise it names an entry in the "UI/Game" sheet.
engine::Image* Img(engine::GameObject* go, glm::vec4 colour, const char* sprite = "white") {
    auto* image = go->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = false;
    if (sprite) image->sprite = engine::SpriteRef(std::string("UI/Game:") + sprite);
    return image;
}

// Returns the object and not the image, so that a caller can go on to turn it, as the arrow's head
// does.
engine::GameObject* Bar(engine::World& world, const char* name, engine::GameObject* parent, glm::vec2 pos,
                        glm::vec2 size, glm::vec4 colour) {
    engine::GameObject* go = UiRoot::Element(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    Img(go, colour);
    return go;
}

void BuildTouchPanel(content::BuildContext& ctx) {
    engine::World& world = ctx.world();
    auto crosshairController = content::PlayerControllers::Write(ctx, content::PlayerControllers::kCrosshair,
                                                                 content::PlayerControllers::Crosshair());
    engine::GameObject* root = UiRoot::Element(world, "TouchPanel", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The touch target: invisible, and the only element under a press on the open view.
    auto* target = root->AddComponent<engine::Image>();
    target->color = {0, 0, 0, 0};
    target->raycastTarget = true;

    engine::GameObject* group = UiRoot::Stretch(world, "Group_Sight", root);
    auto* sightGroup = group->AddComponent<engine::CanvasGroup>();
    // Zero alpha hides every overlay in the group, so activating the scope picture, crosshair or
    // arrow shows nothing until the alpha is raised as well. With raycasts unblocked, presses go
    // through to the root's touch target.
    sightGroup->SetAlpha(0);
    sightGroup->blocksRaycasts = false;

    // The scope picture is square (the canvas matches the reference width); the bands above and
    // below close the rest of the portrait screen.
    engine::GameObject* sight =
        UiRoot::Element(world, "sp_Sight", group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1080});
    // No texture is set here; the panel gets hold of this picture through sp_Sight.
    auto* raw = sight->AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    const glm::vec4 black{0, 0, 0, 1};
    // The bands reach a little into the picture's black rim, so no rounding of the scaled edges
    // leaves a light seam between them; the side bands close windows wider than the reference.
    constexpr float kOverlap = 8;
    // The band's centre lies 692 above the picture's top edge and half its height is 700, so it
    // reaches 8 inside. Its width is a delta on stretched anchors: 1080 + 2800 = 3880. The side
    // bands get the same 3880 in height, so the corners are covered twice, which opaque black does
    // not show. As children of the picture, the bands appear and vanish with it.
    Img(UiRoot::Element(world, "band_top", sight, {0, 1}, {1, 1}, {0, 700 - kOverlap}, {2800, 1400}), black);
    Img(UiRoot::Element(world, "band_down", sight, {0, 0}, {1, 0}, {0, -700 + kOverlap}, {2800, 1400}), black);
    Img(UiRoot::Element(world, "band_left", sight, {0, 0}, {0, 1}, {-700 + kOverlap, 0}, {1400, 2800}), black);
    Img(UiRoot::Element(world, "band_right", sight, {1, 0}, {1, 1}, {700 - kOverlap, 0}, {1400, 2800}), black);
    sight->SetActive(false);

    engine::GameObject* crosshair =
        UiRoot::Element(world, "an_Crosshair", group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160});
    const glm::vec4 green{0.55f, 1.0f, 0.55f, 0.95f};
    // Each bar is 50 long and centred 45 out, so it runs from 20 to 70: clear of the dot, which
    // ends at 4, and inside the 160 square, which ends at 80.
    Bar(world, "top", crosshair, {0, 45}, {8, 50}, green);
    Bar(world, "down", crosshair, {0, -45}, {8, 50}, green);
    Bar(world, "left", crosshair, {-45, 0}, {50, 8}, green);
    Bar(world, "right", crosshair, {45, 0}, {50, 8}, green);
    Bar(world, "dot", crosshair, {0, 0}, {8, 8}, green);
    auto* crosshairAnimator = crosshair->AddComponent<engine::Animator>();
    if (crosshairController) crosshairAnimator->SetController(crosshairController);
    crosshair->SetActive(false);

    engine::GameObject* arrow = UiRoot::Element(world, "go_Arrow", group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 200});
    const glm::vec4 amber{1.0f, 0.8f, 0.2f, 0.9f};
    Bar(world, "shaft", arrow, {0, -20}, {14, 140}, amber);
    // With positive angles turning counter-clockwise, each 60-long bar leans inwards at the top.
    // Its upper end moves about 17 sideways from 22, stopping about 5 from the middle line, and at
    // a width of 14 the two bars meet as a point. Swapping the signs would open the head into a V.
    Bar(world, "head_l", arrow, {-22, 60}, {14, 60}, amber)->transform()->SetLocalEulerAngles({0, 0, -35});
    Bar(world, "head_r", arrow, {22, 60}, {14, 60}, amber)->transform()->SetLocalEulerAngles({0, 0, 35});
    arrow->SetActive(false);

    // A child of the root and not of the sight group, so the group's zero alpha does not hide it
    // and it can show with no sight raised.
    engine::GameObject* warnings =
        UiRoot::Element(world, "go_Warnings", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Img(warnings, {1.0f, 0.1f, 0.1f, 0.25f});
    warnings->SetActive(false);

    auto* panel = root->AddComponent<game::TouchPanel>();
    panel->Max_Top = panel->Max_Down = panel->Max_Left = panel->Max_Right = 1;
    panel->IsUpdateDrag = true;
    panel->rectTransform = root->GetComponent<engine::RectTransform>();
    panel->sp_Sight = raw;
    panel->go_Arrow = arrow;
    panel->an_Crosshair = crosshairAnimator;
    panel->Group_Sight = sightGroup;
    panel->go_Warnings = warnings;
    // Comes last, when the tree is complete and the panel's references are filled in.
    ctx.WriteTemplate(game::PlayerView::kTouchPanelPath, *root);
}

// `key` picks the icon, the pip picture and the WeaponKey; layout and controller are the same for
// each key. The controller is only parsed here, under the path the builder below writes it to
// once, and a null result leaves the animator without one.
void BuildRpgButton(content::BuildContext& ctx, const std::string& key, const std::string& path) {
    engine::World& world = ctx.world();
    std::string error;
    auto controller = engine::AnimatorController::FromJson(content::PlayerControllers::RpgButton(),
                                                           content::PlayerControllers::kRpgButton, error);
    engine::GameObject* root = UiRoot::Element(world, "RPGButton", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 190});
    // Added directly because Img switches raycastTarget off, and the button's background has to
    // take the press.
    auto* bg = root->AddComponent<engine::Image>();
    bg->sprite = engine::SpriteRef("UI/Game:white");
    bg->color = {0.12f, 0.14f, 0.18f, 0.85f};
    auto* button = root->AddComponent<engine::Button>();

    engine::GameObject* icon = UiRoot::Element(world, "go_Rpg", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {120, 120});
    // The key must have a matching sprite: "rpg" gives "UI/Game:icon_rpg". The temporary string
    // outlives the call, and Img makes its own string from the pointer.
    Img(icon, {1, 1, 1, 1}, ("icon_" + key).c_str());
    engine::GameObject* mask = UiRoot::Stretch(world, "go_Mask", root);
    Img(mask, {0.2f, 0.8f, 0.3f, 0.35f});
    mask->SetActive(false);
    engine::GameObject* ads = UiRoot::Element(world, "go_AdsImage", root, {1, 1}, {1, 1}, {-28, -28}, {56, 56});
    Img(ads, {1, 1, 1, 1}, "icon_video");

    engine::GameObject* progress = UiRoot::Element(world, "slider_progress", root, {0, 0}, {1, 0}, {0, 14}, {-20, 18});
    Img(progress, {0, 0, 0, 0.6f});
    engine::GameObject* fill = UiRoot::Stretch(world, "FillRect", progress);
    auto* fillImage = Img(fill, {1.0f, 0.45f, 0.1f, 1});
    // Progress shows through fillAmount while the rectangle keeps its full size; 0 starts the bar
    // empty.
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillAmount = 0;
    engine::GameObject* label = UiRoot::Element(world, "tx_Progress", progress, {0, 0}, {1, 1}, {0, 24}, {0, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    // Over the 3D view: the dark rim keeps it readable against a pale sky.
    text->outlineColor = glm::vec4(0.106f, 0.133f, 0.188f, 1.0f);
    auto* bars = progress->AddComponent<game::SliderProgressBars>();
    bars->FillRect = fillImage;
    bars->tx_Progress = text;
    bars->unit = "";
    bars->progress = 0;

    // Lies over the same strip at the button's bottom edge as slider_progress, so the two would
    // cover each other if shown together. This one starts inactive and the progress bar active.
    engine::GameObject* pips = UiRoot::Element(world, "slider_bullet", root, {0, 0}, {1, 0}, {0, 16}, {-20, 24});
    engine::GameObject* pip = UiRoot::Element(world, "pip", pips, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {24, 24});
    Img(pip, {0.2f, 0.2f, 0.2f, 0.9f});
    // Inset by 3 on each side, the icon is 18 square and leaves a dark rim of the 24 square pip.
    // Any key other than "det" gets the bullet picture.
    Img(UiRoot::Element(world, "sp_icon", pip, {0, 0}, {1, 1}, {0, 0}, {-6, -6}), {1, 1, 1, 1},
        key == "det" ? "icon_det" : "icon_bullet_1");
    pip->SetActive(false);
    auto* slider = pips->AddComponent<game::SliderItem>();
    // The pip is handed over as the model and stays inactive itself, so activating the strip alone
    // does not show it.
    slider->go_Model = pip;
    pips->SetActive(false);

    auto* animator = root->AddComponent<engine::Animator>();
    if (controller) animator->SetController(controller);

    auto* rpg = root->AddComponent<game::RPGButton>();
    rpg->slider_progress = bars;
    rpg->slider_bullet = slider;
    rpg->btn_Self = button;
    rpg->go_AdsImage = ads;
    rpg->go_Mask = mask;
    rpg->go_Rpg = icon;
    rpg->an_RPGButton = animator;
    rpg->WeaponKey = key;
    // The first activation of each reward weapon is on the house.
    rpg->b_firstFree = true;
    ctx.WriteTemplate(path, *root);
}

}  // namespace

// The button's controller document is written once for all three templates. Each call then builds
// its own tree, and the first two share the key "rpg", so they differ only in the path they are
// written to.
COLOSSUS_CONTENT_BUILDER(PlayerUi) {
    BuildTouchPanel(ctx);
    content::PlayerControllers::Write(ctx, content::PlayerControllers::kRpgButton, content::PlayerControllers::RpgButton());
    // The in-game screen places one of each; the plain one is the template for other screens.
    BuildRpgButton(ctx, "rpg", "UI/Prefabs/RPGButton");
    BuildRpgButton(ctx, "rpg", "UI/Prefabs/RPGButton_rpg");
    BuildRpgButton(ctx, "det", "UI/Prefabs/RPGButton_det");
}
