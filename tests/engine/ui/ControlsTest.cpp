/*
 * Checks grouped toggles, buttons, layout groups and sliders, partly through setters and partly
 * through scripted pointer input. A scripted click or tap takes effect only as frames run, so the
 * tests advance two frames before they look at the result. Layout is likewise read after a step,
 * in screen pixels with y pointing up. Listeners write into local counters or lists, which lets a
 * test check the number and order of notifications as well as the final state.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Three tabs in one group, with the first on at the start. Tests compare the toggles' states and
// the recorded notifications separately.
class ToggleGroupTest : public UiTest {
protected:
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    // Notifications in order of arrival: the tab's index, then "+" for on or "-" for off.
    std::vector<std::string> changes;

    void SetUp() override {
        UiTest::SetUp();
        GameObject* tabs =
            Element("tabs", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100})->gameObject();
        group = tabs->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Centres at -200, 0 and 200 with a width of 180 leave 20 units between tabs, so a
            // click on one cannot land on its neighbour.
            GameObject* t = BoxImage("tab" + std::to_string(i), tabs,
                                     {-200.0f + 200.0f * static_cast<float>(i), 0}, {180, 100});
            auto* toggle = t->AddComponent<Toggle>();
            // The state is set before the listener is added, so setting up leaves nothing in the
            // change list.
            toggle->isOn = i == 0;
            toggle->SetGroup(group);
            toggle->onValueChanged.Add(
                [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(toggle);
        }
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles)
            out.push_back(t->isOn);
        return out;
    }
    void ClickTab(int i) {
        input().Click(*toggles[static_cast<std::size_t>(i)]->gameObject());
        // The press is handled in one frame and the release in the next; the toggle needs both.
        Steps(2);
    }
};

TEST_F(ToggleGroupTest, OnlyOneToggleIsOnAndTheLastOneStaysOnWithoutSwitchOff) {
    ClickTab(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The old tab reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    ClickTab(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false})) << "no switching off the one that is on";
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));

    group->allowSwitchOff = true;
    // Drops what the earlier switches recorded, so the list holds only the next click.
    changes.clear();
    ClickTab(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    group->allowSwitchOff = false;
    toggles[0]->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn()) << "turning all off works whatever the switch says";
}

TEST_F(UiTest, ButtonsAndTogglesHonourInteractableAndListenerRemoval) {
    GameObject* b = BoxImage("btn", canvasObject, {0, 0}, {200, 200});
    auto* button = b->AddComponent<Button>();
    int a = 0, c = 0;
    // Only the address matters: it is the key by which RemoveAll finds the listener.
    struct Owner {
    } owner;
    button->onClick.Add(&owner, [&] { ++a; });
    const DelegateKey token = button->onClick.Add([&] { ++c; });
    input().Click(*b);
    Steps(2);
    EXPECT_EQ(a + c, 2);
    button->onClick.Remove(token);
    button->interactable = false;
    input().Click(*b);
    Steps(2);
    EXPECT_EQ(a + c, 2);
    button->interactable = true;
    input().Click(*b);
    Steps(2);
    // The first and third clicks count; the second met a button that was not interactable.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 1);
    button->onClick.RemoveAll(&owner);
    EXPECT_TRUE(button->onClick.Empty());
}

TEST_F(UiTest, LayoutGroupsSpaceAndAlignTheirChildren) {
    RectTransform* row = Element("row", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Left, right, top, bottom: 10 moves the left edge from 240 to 250, and 5 lowers the top from
    // 1010 to 1005.
    h->padding = {10, 0, 5, 0};
    h->spacing = 20;
    h->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = Element("a", row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    RectTransform* skipped =
        Element("hidden", row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {999, 50});
    // An inactive child must take neither width nor spacing; otherwise b would start far beyond
    // 370.
    skipped->gameObject()->SetActive(false);
    RectTransform* b = Element("b", row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 30});
    // A corner pivot shows that children are placed by their rectangles, not by their pivots.
    b->SetPivot({0, 0});
    Steps(1);
    // The row spans x 240..840 and y 910..1010 on screen; the inner box is 250..840 × 910..1005.
    EXPECT_NEAR(a->ScreenRect().min.x, 250, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().min.x, 250 + 100 + 20, 1e-3f);
    EXPECT_NEAR(a->ScreenRect().center().y, 957.5f, 1e-3f);
    EXPECT_NEAR(b->ScreenRect().center().y, 957.5f, 1e-3f);
    // Width adds up along the row to 280; height is the tallest child, 50, plus the padding.
    EXPECT_EQ(h->PreferredSize(), glm::vec2(10 + 100 + 20 + 150, 5 + 50));

    h->childForceExpandHeight = true;
    h->childAlignment = TextAnchor::UpperRight;
    Steps(1);
    EXPECT_NEAR(b->ScreenRect().max.x, 840, 1e-3f);
    EXPECT_NEAR(a->ScreenRect().max.x, 840 - 150 - 20, 1e-3f);
    // The inner height, 1005 - 910, replaces the child's own 50.
    EXPECT_NEAR(a->size().y, 95, 1e-3f);

    // A column sized by its content.
    RectTransform* column = Element("column", canvasObject, {0, 1}, {0, 1}, {200, -200}, {300, 10});
    // With the pivot on the top edge, that edge stays at 1920 - 200 = 1720 while the fitter
    // changes the height from 10 to 150.
    column->SetPivot({0, 1});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {0, 0, 5, 5};
    v->spacing = 10;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(Element("cell", column->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40}));
    Steps(1);
    EXPECT_NEAR(column->size().y, 5 + 3 * 40 + 2 * 10 + 5, 1e-3f);
    EXPECT_NEAR(cells[0]->ScreenRect().max.y, 1920 - 200 - 5, 1e-3f);
    // Each cell starts 40 + 10 = 50 below the one before, so the third has its top at 1615.
    EXPECT_NEAR(cells[2]->ScreenRect().max.y, 1920 - 200 - 5 - 2 * 50, 1e-3f);
}

TEST_F(UiTest, SliderFillFollowsTheValue) {
    RectTransform* bar = Element("bar", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    RectTransform* fill = Element("fill", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 40;
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    slider->SetValue(45);
    // 45 is clamped to the maximum, and the listener receives the clamped 40.
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_NEAR(fill->size().x, 400, 1e-3f);
    slider->SetValue(10);
    EXPECT_NEAR(fill->size().x, 100, 1e-3f);
    slider->SetValue(10);
    // Setting 10 a second time changes nothing and so sends no notification.
    EXPECT_EQ(seen, (std::vector<float>{40, 10}));

    // With a filled image the fill amount moves instead of the rectangle.
    auto* image = fill->gameObject()->AddComponent<Image>();
    image->type = Image::Type::Filled;
    slider->SetValue(30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    // A press sets the value from the pointer.
    bar->gameObject()->AddComponent<Image>();
    input().Tap({540 + 100, 960});  // three quarters along
    Steps(2);
    EXPECT_NEAR(slider->GetValue(), 30, 1e-3f);
    // The bar spans x 340 to 740, so this tap lands on its left edge and gives 0.
    input().Tap({540 - 200, 960});
    Steps(2);
    EXPECT_NEAR(slider->GetValue(), 0, 1e-3f);
}

}  // namespace
