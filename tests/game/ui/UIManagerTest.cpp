/*
 * Tests how panels are opened and closed: the transitions, their callbacks, and the screen mask
 * that is raised meanwhile. Open creates a panel from a template, runs a set-up callback before
 * the panel starts, plays the chosen transition and reports completion; Close runs the reverse and
 * usually ends by destroying the object. Mask and transition have separate clocks, so tests
 * measure them separately, in 10 ms frames. A derived fixture adds an animator-driven template,
 * whose completion events are placed on shared clips.
 */
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiFrameworkFixture.h"

using namespace engine;
using game::UIManager;
using ui_framework_test::CountingPanel;

namespace {

class UIManagerTest : public ui_framework_test::UiFrameworkTest {
protected:
    // Seconds from now until the mask is down, in 10 ms frames.
    double MaskUpFor() {
        double t = 0;
        // The 10 s limit turns a mask that never comes down into a failed comparison instead of an
        // endless loop.
        while (Mask()->activeSelf() && t < 10) {
            Steps(1, kStep);
            t += kStep;
        }
        return t;
    }
    // Of the two callbacks, "callback" sets up the new panel before it starts and "done" runs when
    // the transition has finished.
    CountingPanel* Open(UIManager::OpenType type, float duration = 0.3f, ED_1Param<CountingPanel*> done = {},
                        ED_1Param<CountingPanel*> callback = {}) {
        return ui().Open<CountingPanel>("UI/Prefabs/CountingPanel", Find("UICanva/Canvas"),
                                        std::move(callback), type, duration, Ease::Linear, std::move(done));
    }
    // Looked up as a direct child of the canvas, which also reaches it while it is inactive.
    CanvasGroup* CutScreen() {
        return Find("UICanva/Canvas")
            ->transform()
            ->Find("CutScreen")
            ->gameObject()
            ->GetComponent<CanvasGroup>();
    }
};

TEST_F(UIManagerTest, AMaskIsExtendedButNeverShortened) {
    struct Case {
        float first, second, expected;
    };
    // The later end wins and the times are not added: 2 then 1 stays 2, and 2 then 3 gives 3, not
    // 5. MaskUpFor leaves the mask down for the next case.
    for (const Case c : {Case{2, 1, 2}, Case{2, 3, 3}, Case{0.5f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        ui().ShowMaskTime(c.first);
        EXPECT_TRUE(Mask()->activeSelf());
        ui().ShowMaskTime(c.second);
        EXPECT_NEAR(MaskUpFor(), c.expected, 0.06);
    }
}

TEST_F(UIManagerTest, AZeroMaskIsUpUntilTheFirstTickAndSlowMotionLengthensIt) {
    ui().ShowMaskTime(0);
    EXPECT_TRUE(Mask()->activeSelf());
    // Even a zero time is raised at once and lowered only by the next tick.
    Steps(1, kStep);
    EXPECT_FALSE(Mask()->activeSelf());

    // At half speed 1 s of game time takes 2 s of frames, and MaskUpFor counts frames.
    world.time().SetTimeScale(0.5f);
    ui().ShowMaskTime(1);
    EXPECT_NEAR(MaskUpFor(), 2.0, 0.11) << "the mask counts game time";
}

TEST_F(UIManagerTest, AMissingMaskIsLookedForAgainOnTheNextShow) {
    // Keep the pointer, because renaming the object hides it from a lookup by name.
    GameObject* mask = Mask();
    mask->SetName("Elsewhere");
    ui().ShowMaskTime(0.1f);
    EXPECT_FALSE(mask->activeSelf()) << "no object of that name: the time runs without a visible mask";
    Run(0.3);
    // The countdown ended although no mask was visible; the failed lookup must not be remembered
    // for the next show.
    EXPECT_FALSE(ui().MaskRunning());
    mask->SetName("ScreenMask");
    ui().ShowMaskTime(0.1f);
    EXPECT_TRUE(mask->activeSelf());
}

TEST_F(UIManagerTest, CutScreenOpenHoldsThenFadesAndCallsBackAtTwiceTheDuration) {
    CutScreen()->gameObject()->SetActive(true);  // left so by a cut-screen close
    double doneAt = -1;
    double t = 0;
    ED_1Param<CountingPanel*> done;
    // Reads t before the loop adds the current frame, so the recorded time can be one frame early;
    // the tolerance below allows for it.
    done.Add([&](CountingPanel*) { doneAt = t; });
    CountingPanel* panel = Open(UIManager::OpenType::CutScreen, 0.5f, done);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(CutScreen()->alpha, 1);
    double maskDown = -1;
    while (t < 1.5) {
        Steps(1, kStep);
        t += kStep;
        if (maskDown < 0 && !Mask()->activeSelf()) maskDown = t;
        // The time is a sum of small steps and is not exact, so it is compared within a margin.
        // With a duration of 0.5 the screen is held until 0.5 and faded until 1.0: 0.45 lies in
        // the hold, and 0.75 is the middle of the fade.
        if (std::abs(t - 0.45) < 1e-6) {
            EXPECT_FLOAT_EQ(CutScreen()->alpha, 1) << "held opaque";
        }
        if (std::abs(t - 0.75) < 1e-6) {
            EXPECT_NEAR(CutScreen()->alpha, 0.5f, 0.05f) << "half way through the fade";
        }
    }
    EXPECT_NEAR(doneAt, 1.0, 0.03);
    EXPECT_FALSE(CutScreen()->gameObject()->activeSelf()) << "deactivated when the fade ends";
    EXPECT_NEAR(maskDown, 0.5, 0.06) << "the mask is raised for the duration only";
}

TEST_F(UIManagerTest, PopupScalesOnItsOwnTimingWhateverTheDuration) {
    int done = 0;
    ED_1Param<CountingPanel*> cb;
    cb.Add([&](CountingPanel*) { ++done; });
    // The passed 2 s only sets the mask. The scale runs from 1.1 up to 1.2 by 0.07 s and is back
    // at 1.0 by 0.17 s, when the callback comes.
    CountingPanel* panel = Open(UIManager::OpenType::Popup, 2.0f, cb);
    Transform* t = panel->transform();
    EXPECT_FLOAT_EQ(t->localScale().x, 1.1f);
    Run(0.07);
    EXPECT_NEAR(t->localScale().x, 1.2f, 1e-4f);
    Run(0.1);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(panel->mGroup->alpha, 1) << "the opacity is not touched";
    EXPECT_TRUE(Mask()->activeSelf()) << "the mask stays for the passed duration";
    // 0.07 + 0.1 = 0.17 s have already passed, so that much is taken off the 2 s.
    EXPECT_NEAR(MaskUpFor(), 2.0 - 0.17, 0.06);
}

TEST_F(UIManagerTest, OpenRunsTheCallbackBeforeStartAndYieldsNothingForAMissingTemplate) {
    ED_1Param<CountingPanel*> setUp;
    // Sets a value that the panel copies when it starts; reading 7 later proves that set-up came
    // first.
    setUp.Add([](CountingPanel* p) { p->data = 7; });
    CountingPanel* panel = Open(UIManager::OpenType::None, 0.3f, {}, setUp);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->awoken, 1);
    // Open returns after the panel has awoken but before it has started, which takes a frame.
    EXPECT_EQ(panel->started, 0);
    EXPECT_TRUE(Mask()->activeSelf()) << "even without a transition the default duration raises the mask";
    EXPECT_TRUE(panel->mGroup) << "a group is added when the template has none";
    EXPECT_EQ(panel->mScaler->rect().height(), 1920);
    Steps(1, kStep);
    EXPECT_EQ(panel->startedAfterData, 7);

    EXPECT_EQ(ui().Open<CountingPanel>("UI/Prefabs/Nothing", Find("UICanva/Canvas")), nullptr);
}

TEST_F(UIManagerTest, SlidesStartOneCanvasHeightAwayAndEndInPlace) {
    for (auto type : {UIManager::OpenType::MoveInForUp, UIManager::OpenType::MoveInForDown}) {
        CountingPanel* panel = Open(type, 0.3f);
        // A slide for Up starts above, at +1920, and one for Down starts below, at -1920; both
        // must settle at 0.
        const float sign = type == UIManager::OpenType::MoveInForUp ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, sign * 1920);
        Run(0.35);
        EXPECT_NEAR(panel->transform()->localPosition().y, 0, 1e-3f);
        // Each round closes its own panel, so the child count at the end is the same for both
        // directions.
        ui().Close(panel, UIManager::CloseType::MoveOutToDownAndDestroy, {}, 0.2f);
        EXPECT_FALSE(panel->mGroup->blocksRaycasts) << "touches are off while it leaves";
        // Half of the 0.2 s slide: the panel must be clearly on its way down but still exist.
        Run(0.1);
        EXPECT_LT(panel->transform()->localPosition().y, -100);
        Run(0.2);
        EXPECT_EQ(Find("UICanva/Canvas")->transform()->childCount(), 1) << "only the cut screen is left";
    }
}

TEST_F(UIManagerTest, CloseWithoutTransitionCallsBackBeforeTheObjectGoes) {
    CountingPanel* panel = Open(UIManager::OpenType::None, 0);
    Ref<GameObject> go(panel->gameObject());
    bool existedInCallback = false;
    ED_Void cb;
    // Close runs the callback before returning, as no frame passes before the check, and the
    // object can still be used in it.
    cb.Add([&] { existedInCallback = static_cast<bool>(go); });
    ui().Close(panel, UIManager::CloseType::None, cb);
    EXPECT_TRUE(existedInCallback);
    EXPECT_TRUE(go) << "destroyed at the end of the frame";
    EXPECT_TRUE(Mask()->activeSelf());
    Steps(1, kStep);
    EXPECT_FALSE(go);
    // One 10 ms frame of the default 0.3 s mask was spent on the step above.
    EXPECT_NEAR(MaskUpFor(), 0.3 - 0.01, 0.06);
}

TEST_F(UIManagerTest, AFadeOutDuringAFadeInCancelsTheFadeInAndItsCallback) {
    int opened = 0;
    ED_1Param<CountingPanel*> cb;
    cb.Add([&](CountingPanel*) { ++opened; });
    CountingPanel* panel = Open(UIManager::OpenType::FadeIn, 0.3f, cb);
    Ref<GameObject> go(panel->gameObject());
    // A third of the way through the fade-in, so the close really interrupts it.
    Run(0.1);
    const float reached = panel->mGroup->alpha;
    EXPECT_GT(reached, 0.1f);
    EXPECT_LT(reached, 0.9f);
    int closed = 0;
    ED_Void closedCb;
    closedCb.Add([&] { ++closed; });
    ui().Close(panel, UIManager::CloseType::FadeOutAndDestroy, closedCb, 0.3f);
    EXPECT_FLOAT_EQ(panel->mGroup->alpha, 1) << "the fade-out starts from full opacity";
    Run(0.15);
    EXPECT_LT(panel->mGroup->alpha, 1);
    // By now 0.45 s have passed since the close, enough for both fades, so a fade-in that was
    // still running would have called back.
    Run(0.3);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(go);
}

TEST_F(UIManagerTest, FadeInRunsOnRealTime) {
    // Game time stands still, so the fade can only finish if it counts real time.
    world.time().SetTimeScale(0);
    CountingPanel* panel = Open(UIManager::OpenType::FadeIn, 0.3f);
    EXPECT_FLOAT_EQ(panel->mGroup->alpha, 0);
    Run(0.4);
    EXPECT_FLOAT_EQ(panel->mGroup->alpha, 1);
}

TEST_F(UIManagerTest, CutScreenCloseLeavesTheCutScreenOpaqueForTheNextOpen) {
    CountingPanel* panel = Open(UIManager::OpenType::None, 0);
    Ref<GameObject> go(panel->gameObject());
    ui().Close(panel, UIManager::CloseType::BlankCutScreenDestroy, {}, 0.2f);
    EXPECT_TRUE(CutScreen()->gameObject()->activeSelf());
    // Past the 0.2 s duration: the panel is gone but the cut screen still covers everything, and a
    // later CutScreen open fades it away.
    Run(0.25);
    EXPECT_FALSE(go);
    EXPECT_FLOAT_EQ(CutScreen()->alpha, 1);
    EXPECT_TRUE(CutScreen()->gameObject()->activeSelf());
}

// A panel template with an animator whose "open" clip plays by itself and "close" follows a trigger.
class AnimatedPanelTest : public UIManagerTest {
protected:
    // The controller and template are written before a test opens the panel. "open" is the first
    // state, and the "close" trigger works from any state except "close" itself.
    void SetUp() override {
        UIManagerTest::SetUp();
        WriteFile("UI/Animation/Panel.controller", R"({
            "parameters": [{"name": "close", "type": "trigger"}],
            "clips": [{"name": "open", "length": 0.5}, {"name": "close", "length": 0.4}],
            "states": [{"name": "open", "clip": "open"}, {"name": "close", "clip": "close"}],
            "transitions": [{"from": "*", "to": "close", "canTransitionToSelf": false,
                             "conditions": [{"parameter": "close", "mode": "if"}]}]})");
        WriteFile("UI/Prefabs/AnimatedPanel.prefab", R"({"name": "AnimatedPanel", "components": [
            {"type": "RectTransform"}, {"type": "Animator", "fields": {"controller": "UI/Animation/Panel"}}]})");
    }
    // For the Animator type the duration argument also serves as the fraction of the clip at which
    // the completion callback comes.
    CountingPanel* OpenAnimated(float percent, ED_1Param<CountingPanel*> done) {
        return ui().Open<CountingPanel>("UI/Prefabs/AnimatedPanel", Find("UICanva/Canvas"), {},
                                        UIManager::OpenType::Animator, percent, Ease::Linear,
                                        std::move(done));
    }
};

TEST_F(AnimatedPanelTest, AnAnimatedOpenWithoutCallbackAddsNoEventAndMasksForTheDuration) {
    CountingPanel* panel = OpenAnimated(0.4f, {});
    ASSERT_TRUE(panel->animator);
    ASSERT_TRUE(panel->mAnEvent) << "a relay is added next to the animator";
    EXPECT_TRUE(panel->animator->FindClip("open")->events().empty());
    // The mask takes the same 0.4 as seconds, not as 0.4 of the 0.5 s clip, which would be 0.2 s.
    EXPECT_NEAR(MaskUpFor(), 0.4, 0.06);
}

TEST_F(AnimatedPanelTest, AnimatedOpenAndCloseRunAtTheirFractionOfTheClips) {
    double t = 0;
    double openedAt = -1;
    ED_1Param<CountingPanel*> done;
    done.Add([&](CountingPanel*) { openedAt = t; });
    CountingPanel* panel = OpenAnimated(0.5f, done);
    auto clip = panel->animator->FindClip("open");
    ASSERT_EQ(clip->events().size(), 1u);
    // Half of the 0.5 s clip puts the completion event at 0.25 s.
    EXPECT_FLOAT_EQ(clip->events()[0].time, 0.25f);
    while (t < 0.6) {
        Steps(1, kStep);
        t += kStep;
    }
    EXPECT_NEAR(openedAt, 0.26, 0.03);
    // The clip is shared through the controller, so an event left behind would add up with each
    // opening.
    EXPECT_TRUE(clip->events().empty()) << "the open event is taken off the shared clip again";

    Ref<GameObject> go(panel->gameObject());
    int closed = 0;
    ED_Void cb;
    cb.Add([&] { ++closed; });
    // A fraction of 1.0 means the whole 0.4 s "close" clip: the panel still exists after 0.3 s and
    // is gone after 0.5 s.
    ui().Close(panel, UIManager::CloseType::Animator, cb, 1.0f);
    Run(0.3);
    EXPECT_TRUE(go);
    Run(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(go);
}

TEST_F(UIManagerTest, AnAnimatedCloseOfAPanelWithoutAnimatorLeavesItInPlace) {
    CountingPanel* panel = Open(UIManager::OpenType::None, 0);
    Ref<GameObject> go(panel->gameObject());
    // Without an animator there is no clip to carry the closing event, so only the mask goes up
    // and the panel stays.
    ui().Close(panel, UIManager::CloseType::Animator, {}, 0.5f);
    EXPECT_TRUE(Mask()->activeSelf());
    Run(1);
    EXPECT_TRUE(go);
}

}  // namespace
