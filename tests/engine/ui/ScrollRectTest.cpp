/*
 * Plays scripted finger drags against a masked list and checks how the content moves during and
 * after them. SetUp builds the view once for each test; a gesture is queued on the scripted input,
 * and Steps then plays it frame by frame. Results are read from the content's anchored y and from
 * the scroll rect's velocity. The canvas scale is 1 here, so a pixel of finger travel equals one
 * unit of content movement.
 */
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// A 400 × 400 viewport at the screen centre over a 2000-high list, scrolled vertically.
class ScrollRectTest : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ui_test::DragRecorder* sibling = nullptr;
    const glm::vec2 centre{540, 960};

    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = BoxImage("ScrollView", canvasObject, {0, 0}, {400, 400});
        view->AddComponent<RectMask2D>();
        content = Element("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 2000});
        // With the pivot on the top edge, y is 0 when the list's top meets the view's top, and
        // 2000 - 400 = 1600 when the bottoms meet.
        content->SetPivot({0.5f, 1});
        content->gameObject()->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        sibling = view->AddComponent<ui_test::DragRecorder>();
    }
    float y() const { return content->anchoredPosition().y; }
};

TEST_F(ScrollRectTest, ADragMovesTheContentAndInertiaDecaysAfterwards) {
    int ended = 0;
    scroll->onEndDrag.Add([&](PointerEventData&) { ++ended; });
    // 200 pixels in five moves is 40 per move. The release comes one step after the last move,
    // which is why it is stepped separately below.
    input().Drag(centre - glm::vec2(0, 100), centre + glm::vec2(0, 100), 5);
    Steps(6);  // the press and five moves
    EXPECT_NEAR(y(), 200, 1e-3f) << "the content follows the finger from the press on";
    EXPECT_EQ(ended, 0);
    Steps(1);  // the release
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(sibling->events.front(), "enter");
    std::vector<std::string> drags;
    for (const std::string& e : sibling->events)
        if (e == "begin" || e == "drag" || e == "end") drags.push_back(e);
    // The first move yields both "begin" and a "drag", so five moves give five drags.
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "drag", "end"}))
        << "drag events reach the other handlers on the scroll view's object";

    // After the release the content glides on, ever slower.
    float lastY = y();
    float lastSpeed = scroll->velocity().y;
    EXPECT_GT(lastSpeed, 500);
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_GT(y(), lastY);
        EXPECT_LT(scroll->velocity().y, lastSpeed);
        EXPECT_GT(scroll->velocity().y, 0);
        lastY = y();
        lastSpeed = scroll->velocity().y;
    }
    // Long enough for the speed to reach exactly 0 rather than a small remainder, so y can then be
    // compared for equality.
    Steps(600);
    EXPECT_EQ(scroll->velocity().y, 0) << "inertia dies out";
    const float rest = y();
    Steps(10);
    EXPECT_EQ(y(), rest);
    EXPECT_LE(rest, 1600 + 1e-3f);
}

TEST_F(ScrollRectTest, ElasticOvershootSpringsBackAndClampedNeverLeaves) {
    // Pulling the list down past its top overshoots with resistance...
    input().Drag(centre + glm::vec2(0, 100), centre - glm::vec2(0, 100), 4);
    // The press and four moves; the finger is still down, so the spring has not yet taken over.
    Steps(5);
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -200) << "an elastic overshoot is less than the finger's travel";
    // ...and springs back to the edge.
    Steps(120);
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-3f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    input().Drag(centre + glm::vec2(0, 100), centre - glm::vec2(0, 100), 4);
    // Checked after each step, because an overshoot that was corrected by the last move would
    // otherwise go unseen.
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        EXPECT_GE(y(), -0.01f);
    }
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    Steps(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    // Position 1 is the top and 0 the bottom, so y = (1 - position) * 1600: 0 gives 1600 and 0.25
    // gives 1200.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 1600, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 1200, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // A press stops a glide.
    scroll->SetVelocity({0, 900});
    // The pointer does not move, so the zero velocity comes from the press itself and not from a
    // drag.
    input().PressAt(centre);
    Steps(1);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

}  // namespace
