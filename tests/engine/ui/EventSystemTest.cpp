#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::Recorder;
using ui_test::UiTest;

namespace {

// A full-screen aim panel with a button above it, as the game screen has.
class EventSystemTest : public UiTest {
protected:
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    Recorder* panelEvents = nullptr;
    Recorder* buttonEvents = nullptr;
    int clicks = 0;
    const glm::vec2 onButton{740, 1160};  // the button is 200 × 100 at (+200, +200) from the centre
    const glm::vec2 offButton{300, 500};

    void SetUp() override {
        UiTest::SetUp();
        panel = FullImage("TouchPanel", canvasObject);
        panelEvents = panel->AddComponent<ui_test::DragRecorder>();
        button = BoxImage("btn_Start", canvasObject, {200, 200}, {200, 100});
        button->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        buttonEvents = button->AddComponent<Recorder>();
    }
};

TEST_F(EventSystemTest, APressOnAButtonReachesOnlyTheButtonAndTheRayCastReportsBoth) {
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"btn_Start", "TouchPanel"}));
    EXPECT_EQ(HitNames(offButton), (std::vector<std::string>{"TouchPanel"}));

    input().Tap(onButton);
    Steps(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttonEvents->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(panelEvents->events.empty()) << "the panel lies below the button, not above it";

    input().Tap(offButton);
    Steps(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panelEvents->events.back(), "exit");
    EXPECT_NE(std::find(panelEvents->events.begin(), panelEvents->events.end(), "down"),
              panelEvents->events.end());
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockLetPressesThroughAndNonInteractableOnesSilenceControls) {
    auto* group = button->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"TouchPanel"}));
    input().Tap(onButton);
    Steps(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(panelEvents->events.begin(), panelEvents->events.end(), "down"),
              panelEvents->events.end());

    // Not interactable: the button still covers the panel, but does not click.
    group->blocksRaycasts = true;
    group->interactable = false;
    panelEvents->events.clear();
    input().Tap(onButton);
    Steps(2);
    EXPECT_EQ(clicks, 0);
    for (const std::string& e : panelEvents->events)
        EXPECT_NE(e, "down");

    // A group above the canvas counts too.
    group->interactable = true;
    uiRoot->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(HitNames(onButton).empty());
}

TEST_F(EventSystemTest, RayCastsFollowSortingOrderThenHierarchyAndSkipWhatIsNotATarget) {
    GameObject* top = MakeCanvas("Canvas_Top", 10);
    FullImage("tip", top);
    // The top canvas is first in the hierarchy but sorts above.
    top->transform()->SetAsFirstSibling();
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"tip", "btn_Start", "TouchPanel"}));

    top->GetComponent<Canvas>()->sortingOrder = 0;  // equal order: the later canvas is on top
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"btn_Start", "TouchPanel", "tip"}));

    button->GetComponent<Image>()->raycastTarget = false;
    top->SetActive(false);
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"TouchPanel"}));

    // Clipping: an element outside its mask is not hit.
    button->GetComponent<Image>()->raycastTarget = true;
    RectTransform* viewport =
        Element("viewport", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    BoxImage("cell", viewport->gameObject(), {200, 200}, {200, 100});
    EXPECT_EQ(HitNames(onButton), (std::vector<std::string>{"btn_Start", "TouchPanel"}));
}

TEST_F(EventSystemTest, ClickingByScenePathGoesThroughTheScriptedInput) {
    ASSERT_TRUE(input().Click("UICanva/Canvas/btn_Start"));
    Steps(1);
    EXPECT_EQ(clicks, 0) << "the release comes a frame after the press";
    EXPECT_TRUE(world.Service<Input>().pointer().pressedThisFrame);
    Steps(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world.Service<Input>().pointer().releasedThisFrame);

    testing_support::LogCapture log;
    EXPECT_FALSE(input().Click("UICanva/Canvas/missing"));
    EXPECT_TRUE(log.Contains("UICanva/Canvas/missing"));
    button->SetActive(false);
    EXPECT_FALSE(input().Click("UICanva/Canvas/btn_Start"));
}

TEST_F(EventSystemTest, ADragThatLeavesThePressedObjectCancelsItsClick) {
    // The panel takes drags, the button only clicks: with the button inside the panel, a drag that
    // starts on the button goes to the panel and takes the press over.
    button->transform()->SetParent(panel->transform(), true);
    input().Drag(onButton, onButton + glm::vec2(0, 60), 3);
    Steps(5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(buttonEvents->events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    std::vector<std::string> drags;
    for (const std::string& e : panelEvents->events)
        if (e == "begin" || e == "drag" || e == "end") drags.push_back(e);
    // 20 px per frame: the 10 px threshold is passed at the first move.
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));

    // A small wobble under the threshold still clicks.
    buttonEvents->events.clear();
    input().Drag(onButton, onButton + glm::vec2(4, 0), 2);
    Steps(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ASwitchedOffEventSystemDeliversNothingAndEndsAPressCleanly) {
    input().PressAt(onButton);
    Steps(1);
    ASSERT_EQ(buttonEvents->events, (std::vector<std::string>{"enter", "down"}));
    world.Service<EventSystem>().SetEnabled(false);
    EXPECT_EQ(buttonEvents->events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    input().Release();
    Steps(2);
    EXPECT_EQ(clicks, 0);
    world.Service<EventSystem>().SetEnabled(true);
    input().Tap(onButton);
    Steps(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
