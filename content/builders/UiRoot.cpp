/*
 * Creates UI objects in a given world and hands back plain pointers to them. Build makes one root
 * object and hangs four canvases under it through MakeCanvas, whose sorting orders decide which
 * layer covers which. Stretch is Element with the anchors at the parent's corners, and Build uses
 * it to fill the canvases. Other builders call the same two helpers for their own trees.
 */
#include "content/builders/UiRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

// Matching on the width keeps 1080 units across on any screen, while the height varies: 1440 by
// 3200 pixels gives a scale of 4/3 and 2400 units of height. The parent must not be null.
engine::GameObject* MakeCanvas(engine::World& world, const std::string& name, engine::GameObject* parent,
                               int order) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0;
    canvas->sortingOrder = order;
    return go;
}

}  // namespace

engine::GameObject* UiRoot::Element(engine::World& world, const std::string& name, engine::GameObject* parent,
                                    glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                    glm::vec2 size) {
    engine::GameObject* go = world.CreateGameObject(name);
    // A null parent is allowed and leaves the element at the top of the hierarchy, as a template
    // root needs.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

engine::GameObject* UiRoot::Stretch(engine::World& world, const std::string& name,
                                    engine::GameObject* parent) {
    return Element(world, name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

engine::GameObject* UiRoot::Build(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("UICanva");

    engine::GameObject* hud = MakeCanvas(world, "2DHUDCanvas", root, kHudOrder);
    (void)hud;

    engine::GameObject* canvas = MakeCanvas(world, "Canvas", root, kCanvasOrder);
    engine::GameObject* cut = Stretch(world, "CutScreen", canvas);
    cut->AddComponent<engine::Image>()->color = {0, 0, 0, 1};
    // The black picture is opaque, so the group's alpha alone decides how much of it shows.
    cut->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    cut->SetActive(false);

    engine::GameObject* top = MakeCanvas(world, "Canvas_Top", root, kTopOrder);
    Stretch(world, "TipsParent", top);
    Stretch(world, "TopParent", top);

    engine::GameObject* mask = MakeCanvas(world, "ScreenMask", root, kMaskOrder);
    // Invisible, but it takes every touch while it is up.
    engine::GameObject* cover = Stretch(world, "Cover", mask);
    cover->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    mask->SetActive(false);
    return root;
}

}  // namespace content
