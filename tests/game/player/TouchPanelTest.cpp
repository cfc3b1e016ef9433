/*
 * Drives the touch panel with a scripted finger and checks the aim point it reports, the angles
 * derived from it, the recoil kick and the switching and fading of the sight. The fixture opens
 * the panel and collects its events in vectors, which the tests read after running some frames.
 * The panel moves its aim point by the finger's movement, smoothed and kept on the screen, so
 * finger and aim are usually in different places. Dragging aims only while b_CanDrag is set,
 * either by the test itself or by OpenSightFinish.
 */
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/TouchPanel.h"
#include "game/ui/UIManager.h"
#include "game/player/PlayerFixture.h"

using game::TouchPanel;

namespace {

class TouchPanelTest : public player_test::PlayerTest {
protected:
    TouchPanel* panel = nullptr;
    // angles and moves are filled by the same event, so equal indices belong together.
    std::vector<glm::vec2> downs, ups, angles, moves;

    void SetUp() override {
        PlayerTest::SetUp();
        panel = game::UIManager::Instance()->Open<TouchPanel>(game::PlayerView::kTouchPanelPath,
                                                              game::UIManager::Canvas());
        ASSERT_NE(panel, nullptr);
        panel->ED_OnTouchDown.Add([this](glm::vec2 p, glm::vec2) { downs.push_back(p); });
        panel->ED_OnTouchUp.Add([this](glm::vec2 p, glm::vec2) { ups.push_back(p); });
        panel->ED_OnTouchMove.Add([this](glm::vec2 a, glm::vec2 p, glm::vec2) {
            angles.push_back(a);
            moves.push_back(p);
        });
        Run(0.4);  // the screen mask of the opening
    }
    // Press at `from`, move there to `to` in one step and hold for `seconds`.
    void PressAndHold(glm::vec2 from, glm::vec2 to, double seconds) {
        input().PressAt(from);
        // The panel has to see the press at `from` in a frame of its own, otherwise the jump to
        // `to` would not count as a movement. The finger is still down when this returns.
        Steps(1, kStep);
        input().MoveTo(to);
        Run(seconds);
    }
};

TEST_F(TouchPanelTest, TheAimPointStaysInTheBoxAndTheAnglesSpanMinusOneToOne) {
    panel->b_CanDrag = true;
    struct Case {
        glm::vec2 finger;
        glm::vec2 angle;
    };
    // Both fingers end far outside the screen, so the aim point is pushed into a corner, where
    // each angle is 1 or -1. The vertical angle has the opposite sign of the screen's y: a finger
    // at y = -5000 gives +1.
    for (const Case c : {Case{{5000, -5000}, {1, 1}}, Case{{-5000, 5000}, {-1, -1}}}) {
        SCOPED_TRACE(testing::Message() << c.finger.x);
        angles.clear();
        moves.clear();
        // Three seconds let the smoothing come to rest, as the last angle is compared to 1e-4.
        PressAndHold(Centre(), c.finger, 3.0);
        ASSERT_FALSE(moves.empty());
        for (glm::vec2 p : moves) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, kW);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, kH);
        }
        for (glm::vec2 a : angles) {
            EXPECT_LE(std::abs(a.x), 1.0f + 1e-5f);
            EXPECT_LE(std::abs(a.y), 1.0f + 1e-5f);
        }
        EXPECT_NEAR(angles.back().x, c.angle.x, 1e-4f);
        EXPECT_NEAR(angles.back().y, c.angle.y, 1e-4f) << "y is negative above the centre";
        // Ends this press so that the next case starts with a new one.
        input().Release();
        Steps(2, kStep);
    }
}

TEST_F(TouchPanelTest, OutOfTheBoxAndBackTheAimTurnsAtOnce) {
    panel->b_CanDrag = true;
    PressAndHold(Centre(), {5000, kH / 2}, 3.0);
    const float atEdge = moves.back().x;
    EXPECT_FLOAT_EQ(atEdge, kW);
    input().MoveTo({4000, kH / 2});  // the finger comes back, still far outside the screen
    Steps(2, kStep);
    // The finger moved back by 1000, yet both positions lie beyond the edge. If the overshoot had
    // been kept, the aim would stay at the edge until the finger had made up for it.
    EXPECT_LT(moves.back().x, atEdge) << "nothing was stored beyond the edge";
}

TEST_F(TouchPanelTest, ADragIsSmoothedAndTravelsTheWholeFingerMovement) {
    panel->b_CanDrag = true;
    PressAndHold(Centre(), Centre() + glm::vec2(200, 0), 0.05);
    ASSERT_FALSE(moves.empty());
    // Less than half of the 200 units are covered after 0.05 s, and the rest follows in the later
    // frames.
    EXPECT_LT(moves.back().x - Centre().x, 100) << "smoothed over several frames";
    Run(4.0);
    EXPECT_NEAR(moves.back().x - Centre().x, 200, 2);
}

TEST_F(TouchPanelTest, AReleaseReportsTheAimPointNotTheFinger) {
    panel->b_CanDrag = true;
    PressAndHold(Centre(), Centre() + glm::vec2(100, 0), 3.0);
    const glm::vec2 aim = moves.back();
    // The finger jumps to a corner in the same moment as it lets go, which must not move the
    // reported point.
    input().ReleaseAt({10, 10});
    Steps(2, kStep);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NEAR(ups[0].x, aim.x, 1e-3f);
    EXPECT_NEAR(ups[0].y, aim.y, 1e-3f);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], Centre()) << "the press reports the aim point, still at the centre";
}

TEST_F(TouchPanelTest, ADragBeforeTheSightOpensDoesNotAimAndTheFirstDragAfterContinuesFromTheFinger) {
    // b_CanDrag is still off here, so this movement of 300 is not aimed with.
    PressAndHold(Centre(), Centre() + glm::vec2(300, 0), 0.5);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(panel->StartScreenPoint, Centre());
    panel->OpenSightFinish();
    Run(0.5);
    EXPECT_TRUE(moves.empty() || std::abs(moves.back().x - Centre().x) < 1)
        << "the finger has not moved since the sight opened";
    input().MoveTo(Centre() + glm::vec2(350, 0));
    Run(4.0);
    ASSERT_FALSE(moves.empty());
    // Only the 50 units moved since the sight opened count, not the 350 from the press.
    EXPECT_NEAR(moves.back().x - Centre().x, 50, 2);
}

TEST_F(TouchPanelTest, APressThatAlsoLandsOnAButtonIsIgnored) {
    engine::GameObject* button =
        content::UiRoot::Element(world, "btn_over", game::UIManager::Canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    Steps(1, kStep);
    // The centre is covered by the button, so this tap belongs to it. The tap at (100, 100) below
    // misses the button and reaches the panel.
    input().Tap(Centre());
    Steps(3, kStep);
    EXPECT_TRUE(downs.empty());
    input().Tap({100, 100});
    Steps(3, kStep);
    EXPECT_EQ(downs.size(), 1u);
}

TEST_F(TouchPanelTest, ARecoilKickLiftsTheAimAndTheCrosshairFollowsTheHipFireSightOnly) {
    panel->b_CanDrag = true;
    PressAndHold(Centre(), Centre(), 0.1);
    const float before = panel->StartScreenPoint.y;
    panel->DoJump(300);
    EXPECT_GT(panel->StartScreenPoint.y, before);

    // Each sight type shows its own parts: common uses the sprite and leaves the animator unset,
    // HipShot hides the sprite and sets the animator, and Throw shows the arrow and hides the
    // crosshair.
    panel->ChangeSight("98k", game::SightType::common);
    EXPECT_TRUE(panel->sp_Sight->gameObject()->activeSelf());
    EXPECT_FALSE(panel->an_Animator);
    panel->ChangeSight("justin2", game::SightType::HipShot);
    EXPECT_FALSE(panel->sp_Sight->gameObject()->activeSelf());
    ASSERT_TRUE(panel->an_Animator);
    Steps(1, kStep);
    panel->DoShotJump(0.5f);
    EXPECT_FLOAT_EQ(panel->an_Animator->GetFloat("f_aim_jump"), 0.5f);
    panel->ChangeSight("bow", game::SightType::Throw);
    EXPECT_TRUE(panel->go_Arrow->activeSelf());
    EXPECT_FALSE(panel->an_Crosshair->gameObject()->activeSelf());
}

TEST_F(TouchPanelTest, TheSightFadesInAndOutAndReportsIt) {
    std::vector<bool> opened;
    panel->ED_OnOpenSight.Add([&](bool b) { opened.push_back(b); });
    panel->OpenSightFinish();
    // Dragging is switched at once, in both directions, while the picture is still fading.
    EXPECT_TRUE(panel->b_CanDrag);
    Run(0.35);
    EXPECT_FLOAT_EQ(panel->Group_Sight->GetAlpha(), 1.0f);
    panel->CloseSightFinish();
    EXPECT_FALSE(panel->b_CanDrag);
    Run(0.15);
    EXPECT_FLOAT_EQ(panel->Group_Sight->GetAlpha(), 0.0f);
    // One report for the opening and one for the closing, in that order.
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

}  // namespace
