/*
 * Checks that UI objects survive being written to JSON and created again from a template.
 * BuildScreen makes a tree holding the UI components; the first test writes it, instantiates the
 * JSON and compares what the copy writes with what the original writes. It then follows references
 * in the copy to see that they stay inside it. The second test starts from handwritten JSON
 * instead and checks where the instantiated panel lands on the screen.
 */
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Unlike UiTest this sets up no screen size or canvas, so each test makes the ones it needs.
class UiTemplateTest : public testing_support::WorldTest {};

// A screen with every UI component at values other than its defaults.
GameObject* BuildScreen(World& world) {
    // Values equal to a default are left out of the JSON, so a field that was never saved would go
    // unnoticed if it kept its default here. A field added to one of these components should get a
    // non-default value below.
    GameObject* root = world.CreateGameObject("Screen");
    auto* c = root->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    c->planeDistance = 5;
    c->sortingOrder = 3;
    c->matchWidthOrHeight = 1;
    c->referenceResolution = {720, 1280};
    auto* g = root->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    g->interactable = false;
    g->blocksRaycasts = false;
    g->ignoreParentGroups = true;

    // Children share one set of unusual anchors, pivot, size and position, so the RectTransform
    // fields are exercised on each of them.
    auto child = [&](const char* name, GameObject* parent) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({12, 34});
        rt->SetAnchoredPosition({5, -6});
        return go;
    };
    GameObject* img = child("sp_icon", root);
    auto* image = img->AddComponent<Image>();
    // The reference is kept as a path and compared as a path; the test needs no such atlas on
    // disk.
    image->sprite = SpriteRef("UI/Game:icon_gold");
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Vertical;
    image->fillAmount = 0.25f;
    image->fillOrigin = 1;
    image->preserveAspect = true;
    image->color = {1, 0, 0, 0.5f};
    image->raycastTarget = false;
    img->AddComponent<RectMask2D>();

    auto* raw = child("sp_Sight", root)->AddComponent<RawImage>();
    raw->texture = ResourceRef<Texture>("UI/Sprite/Sight/aim_98k");
    raw->uvRect = {0.5f, 0, 2, 1};

    auto* text = child("tx_name", root)->AddComponent<Text>();
    // Non-ASCII text, so the encoding must survive the trip through JSON as well.
    text->text = "狙击手";
    text->font = "WenQuanYi Micro Hei";
    text->fontSize = 30;
    text->alignment = TextAnchor::LowerRight;
    text->lineSpacing = 1.5f;
    text->horizontalOverflow = Text::HorizontalWrap::Overflow;
    text->verticalOverflow = Text::VerticalWrap::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 12;
    text->resizeTextMaxSize = 50;

    child("btn_Start", root)->AddComponent<Button>()->interactable = false;

    GameObject* tabs = child("tabs", root);
    auto* group = tabs->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    auto* toggle = child("tab", tabs)->AddComponent<Toggle>();
    toggle->isOn = false;
    // A reference to a component in another branch of the tree, whereas the group set next sits on
    // the toggle's own parent. Both must be found again when the copy is built.
    toggle->graphic = image;
    toggle->SetGroup(group);

    GameObject* view = child("ScrollView", root);
    GameObject* content = child("Content", view);
    auto* scroll = view->AddComponent<ScrollRect>();
    // The content is a child of this object and the viewport is the object itself, which covers
    // two more kinds of reference.
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = view->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->elasticity = 0.3f;
    scroll->inertia = false;
    scroll->decelerationRate = 0.5f;
    auto* v = content->AddComponent<VerticalLayoutGroup>();
    // Four different numbers, so that two swapped sides would show in the comparison.
    v->padding = {1, 2, 3, 4};
    v->spacing = 7;
    v->childAlignment = TextAnchor::MiddleCenter;
    v->childForceExpandWidth = true;
    v->childForceExpandHeight = true;
    v->reverseArrangement = true;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    child("row", root)->AddComponent<HorizontalLayoutGroup>()->spacing = 3;

    GameObject* bar = child("progressBars", root);
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = child("fill", bar)->GetComponent<RectTransform>();
    slider->handleRect = child("handle", bar)->GetComponent<RectTransform>();
    slider->direction = Slider::Direction::TopToBottom;
    slider->minValue = 1;
    slider->maxValue = 9;
    slider->wholeNumbers = true;
    // 4 is whole and lies between 1 and 9, so neither the range nor wholeNumbers has a reason to
    // change it. It is set after them so that it is judged against the final limits.
    slider->SetValue(4);
    return root;
}

TEST_F(UiTemplateTest, EveryUiComponentRoundTripsThroughATemplate) {
    GameObject* original = BuildScreen(world);
    // Gives the layout group, the fitter and the slider a frame to act on their rectangles before
    // the tree is written.
    Steps(1);
    const nlohmann::json written = ObjectSerializer::Write(*original);
    // The search includes the quotes, because a bare "Toggle" would also be found in
    // "ToggleGroup", "Image" in "RawImage" and "Canvas" in "CanvasGroup".
    for (const char* type : {"Canvas", "CanvasGroup", "RectTransform", "Image", "RectMask2D", "RawImage",
                             "Text", "Button", "ToggleGroup", "Toggle", "ScrollRect", "VerticalLayoutGroup",
                             "ContentSizeFitter", "HorizontalLayoutGroup", "Slider"})
        EXPECT_NE(written.dump().find(std::string("\"") + type + "\""), std::string::npos) << type;

    GameObject* copy = world.Instantiate(*Template::FromJson(written, "test/screen"));
    ASSERT_NE(copy, nullptr);
    Steps(1);
    // The original is written afresh instead of reusing the earlier JSON, since it too has lived
    // through the step above. Comparing whole documents covers each written field, and a failure
    // here points at a field that is saved or restored wrongly.
    EXPECT_EQ(ObjectSerializer::Write(*copy), ObjectSerializer::Write(*original));

    // References point into the copy.
    auto* scroll = copy->transform()->Find("ScrollView")->gameObject()->GetComponent<ScrollRect>();
    // Pointers are compared, because the original has an equal object at the same path and only
    // identity tells the two apart.
    EXPECT_EQ(scroll->content.Get(),
              copy->transform()->Find("ScrollView/Content")->gameObject()->GetComponent<RectTransform>());
    auto* toggle = copy->transform()->Find("tabs/tab")->gameObject()->GetComponent<Toggle>();
    EXPECT_EQ(toggle->group(), copy->transform()->Find("tabs")->gameObject()->GetComponent<ToggleGroup>());
    EXPECT_EQ(copy->transform()->Find("tx_name")->gameObject()->GetComponent<Text>()->text, "狙击手");
    EXPECT_EQ(copy->transform()->Find("sp_icon")->gameObject()->GetComponent<Image>()->sprite.path(),
              "UI/Game:icon_gold");

    // A plain element writes nothing but its name and type.
    GameObject* plain = world.CreateGameObject("plain");
    plain->AddComponent<RectTransform>();
    plain->AddComponent<Image>();
    // Exact equality, so a single default value written out, or an empty extra key, fails the
    // test.
    EXPECT_EQ(ObjectSerializer::Write(*plain),
              nlohmann::json::parse(
                  R"({"name": "plain", "components": [{"type": "RectTransform"}, {"type": "Image"}]})"));
}

TEST_F(UiTemplateTest, ATemplatesAnchoredPositionPlacesTheCopyUnderItsParent) {
    world.Service<Screen>().SetSize(1080, 1920);
    GameObject* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    // Anchors and pivot all sit on the top right corner, so the anchored position is the distance
    // between the panel's corner and the canvas's corner.
    auto tmpl = Template::FromJson(nlohmann::json::parse(R"({"name": "HomePanel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                              "sizeDelta": [200, 100], "anchoredPosition": [-10, -10]}}]})"),
                                   "test/home");
    GameObject* panel = world.Instantiate(*tmpl, canvasObject->transform());
    ASSERT_NE(panel, nullptr);
    // The canvas's top right corner is at (1080, 1920), with y pointing up; 10 less on each axis
    // gives (1070, 1910). No step runs after Instantiate, so the position must be right at once.
    EXPECT_NEAR(panel->transform()->position().x, 1070, 1e-3f);
    EXPECT_NEAR(panel->transform()->position().y, 1910, 1e-3f);
}

}  // namespace
