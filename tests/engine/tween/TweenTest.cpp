/*
 * Checks the ease curves as plain functions, then tweens and sequences driven by stepping a world.
 * A tween reads its start through a getter, writes through a setter on each frame and is moved by
 * the TweenRunner, on the game clock or, with SetUpdate(true), in real time. Most tests use a
 * linear ease and steps of 0.01 s, so a value after a number of frames can be worked out by hand.
 * Others follow the end of a tween: completing, being killed by id, target or handle, or losing
 * the object it is bound to. Sequences put several tweens and callbacks on one timeline that loops
 * as a whole.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// --- eases ------------------------------------------------------------------------------------------

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExceptFlashes) {
    // The loop walks the enum by number and takes everything from Flash upwards as a flash curve,
    // so the flashes must stay at the end of the enum.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        const Ease ease = static_cast<Ease>(e);
        const bool flash = ease >= Ease::Flash;
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << "ease " << e;
        // Flash curves stroke round(overshoot) times: the default 1.70158 makes 2, there and back.
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), flash ? 0.0f : 1.0f, 1e-6f) << "ease " << e;
        if (flash) {
            // The third argument is the overshoot, which flash curves use as the number of
            // strokes. Three strokes go up, down and up again and so end at 1.
            EXPECT_NEAR(EvaluateEase(ease, 1.0f, 3.0f), 1.0f, 1e-6f)
                << "odd flash count ends at 1, ease " << e;
            EXPECT_NEAR(EvaluateEase(ease, 0.5f), 1.0f, 1e-6f) << "two strokes peak halfway, ease " << e;
        }
        // Out of range progress is clamped.
        EXPECT_FLOAT_EQ(EvaluateEase(ease, -1.0f), EvaluateEase(ease, 0.0f));
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 2.0f), EvaluateEase(ease, 1.0f));
    }
}

TEST(EaseTest, NumbersAndShapesFollowTheStandardList) {
    // The numbers are fixed on purpose: the loop above goes through the eases by value, and an
    // ease stored as an int would change its meaning if the order did.
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::InOutSine), 4);
    EXPECT_EQ(static_cast<int>(Ease::InQuad), 5);
    EXPECT_EQ(static_cast<int>(Ease::OutElastic), 24);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // A few by hand: OutQuad at 0.5 is 1 - 0.25 = 0.75, and Unset gives the same. InOutQuint at
    // 0.25 is 16 * 0.25^5 = 0.015625. OutBounce first touches 1 at 1 / 2.75, and InSine at a third
    // is 1 - cos(30 degrees).
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::Unset, 0.5f, 0.75f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1}, {Ease::InSine, 1.0f / 3.0f, 1 - std::cos(3.14159265f / 6)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f) << "Back overshoots below the start";
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f) << "and above the end";
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f) << "Elastic swings past the end";
}

// --- tweens -----------------------------------------------------------------------------------------

class TweenTest : public testing_support::WorldTest {
public:
    static constexpr double kStep = 0.01;
    float value = 0;
    int completions = 0;
    // Tweens the fixture's own value with a linear ease and counts its completions. It is public
    // because Maker, a separate type, calls it through a pointer to the fixture.
    Tween ValueTween(float to, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
};

TEST_F(TweenTest, RunsFromTheFrameAfterItWasMadeToItsEnd) {
    Tween t = ValueTween(10, 0.5f);
    EXPECT_EQ(world.Service<TweenRunner>().ActiveCount(), 1u);
    // 25 steps of 0.01 s are half of the 0.5 s, so the value is 5.
    Steps(25, kStep);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Steps(25, kStep);
    EXPECT_FLOAT_EQ(value, 10.0f) << "the end value is applied exactly";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // The extra frames would show a second completion or a finished tween that is still held by
    // the runner.
    Steps(10, kStep);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.Service<TweenRunner>().ActiveCount(), 0u);

    // Made during a frame: the frame it was made in does not count.
    struct Maker : Component {
        TweenTest* test;
        Tween made;
        void Update() override {
            // An empty handle is false, so the tween is made in the first Update only.
            if (!made) made = test->ValueTween(0, 0.1f);
        }
    };
    auto* maker = Make("maker")->AddComponent<Maker>();
    // Update uses this pointer, so it has to be set before the first step.
    maker->test = this;
    Steps(1, kStep);
    // The runner may come to the new tween within the same frame, yet that frame's time must not
    // count. Only the next one adds a step.
    EXPECT_FLOAT_EQ(maker->made.Elapsed(), 0.0f);
    Steps(1, kStep);
    EXPECT_NEAR(maker->made.Elapsed(), kStep, 1e-9);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayPassesFirst) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).SetDelay(0.5f);
    value = 0;
    Steps(40, kStep);
    EXPECT_FLOAT_EQ(value, 0.0f) << "still in its delay";
    value = 0.5f;  // the start value is read when the delay is over
    Steps(60, kStep);
    // After 100 frames 0.5 s of delay and 0.5 s of the tween have passed. The start was 0.5 and
    // OutQuad at half is 0.75, so the value is 0.5 + 0.5 * 0.75 = 0.875.
    EXPECT_NEAR(value, 0.5f + 0.5f * EvaluateEase(Ease::OutQuad, 0.5f), 1e-3f);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    struct Case {
        const char* how;
        bool complete;
    };
    // Each way of killing runs with and without completing. Completing jumps to the end value and
    // calls OnComplete once, and a plain kill leaves the value at the halfway point with no call.
    const Case cases[] = {{"id", false},    {"id", true},      {"target", false},
                          {"target", true}, {"handle", false}, {"handle", true}};
    GameObject* owner = Make("owner");
    for (const Case& c : cases) {
        value = 0;
        completions = 0;
        Tween t = ValueTween(1, 1.0f).SetId("fade").SetTarget(owner);
        // A bystander with another id and no target. A kill that reaches too far would show as a
        // count above 1 or as "other" being gone.
        Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetId("other");  // must survive
        Steps(50, kStep);
        const float halfway = value;
        ASSERT_NEAR(halfway, 0.5f, 1e-3f);
        if (std::string(c.how) == "id")
            EXPECT_EQ(Tweens::Kill("fade", c.complete), 1);
        else if (std::string(c.how) == "target")
            EXPECT_EQ(Tweens::KillTarget(owner, c.complete), 1);
        else
            t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive()) << c.how;
        EXPECT_FALSE(Tweens::IsTweening("fade")) << c.how;
        EXPECT_TRUE(Tweens::IsTweening("other")) << c.how;
        // Enough frames for the tween to have ended if it were still running, so a value that is
        // still halfway proves that it stopped.
        Steps(100, kStep);
        EXPECT_FLOAT_EQ(value, c.complete ? 1.0f : halfway) << c.how;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.how;
        Tweens::Kill("other");
    }
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsPaused) {
    world.time().SetTimeScale(0);
    float scaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    // Passing true puts this tween on real time. The one before it stays on the game clock, which
    // does not move at time scale 0.
    ValueTween(1, 0.5f).SetUpdate(true);
    Steps(50, kStep);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(scaled, 0.0f) << "a game-clock tween holds under time scale 0";
}

TEST_F(TweenTest, SlowMotionTweenOfTheTimeScaleComesBackInRealTime) {
    // Into slow motion at once, back one real second later, as the shot camera does.
    auto slow = [&](float to, float duration, float delay, bool kill) {
        if (kill) Tweens::Kill("TimeSlow");
        Tweens::To([&] { return world.time().timeScale(); },
                   [&](float s) {
                       world.time().SetTimeScale(s);
                       // The fixed step shrinks with the time scale, so physics keeps its number
                       // of steps per real second: 0.02 * 0.2 is 0.004.
                       world.time().SetFixedDeltaTime(0.02f * s);
                   },
                   to, duration)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .SetId("TimeSlow")
            .SetUpdate(true);
    };
    slow(0.2f, 0.01f, 0, true);
    slow(1.0f, 0.01f, 1, false);
    Steps(2, kStep);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.2f);
    EXPECT_NEAR(world.time().fixedDeltaTime(), 0.004f, 1e-6f);
    // The return takes 1 s of delay and 0.01 s of tween, 101 frames in all, and 102 have run by
    // the end of this line.
    Steps(100, kStep);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_NEAR(world.time().fixedDeltaTime(), 0.02f, 1e-6f);
    EXPECT_FALSE(Tweens::IsTweening("TimeSlow"));
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    GameObject* go = Make("mover");
    Transform* t = go->transform();
    // DOMove ties itself to the transform it moves, while the next tween gets the same tie through
    // SetTarget. Both have to end with the object.
    Tween move = Tweens::DOMove(t, {10, 0, 0}, 1.0f).OnComplete([this] { ++completions; });
    Tween bound = ValueTween(1, 1.0f).SetTarget(go->transform());
    Steps(10, kStep);
    world.Destroy(go);
    // Two more seconds are longer than either tween, so a survivor would have completed. The value
    // stays near the 0.1 it had reached when the object was destroyed.
    Steps(200, kStep);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(completions, 0) << "a tween of a freed object never completes";
    EXPECT_LT(value, 0.2f);
    EXPECT_EQ(world.Service<TweenRunner>().ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        double seconds;
        float expected;
        bool done;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 2.5, 5.0f, false},  // halfway through the third loop
        {LoopType::Restart, 3, 5.0, 10.0f, true},  // ends at the end
        {LoopType::Yoyo, 2, 1.5, 5.0f, false},     // halfway back
        {LoopType::Yoyo, 2, 5.0, 0.0f, true},      // an even yoyo ends where it began
        {LoopType::Yoyo, 3, 5.0, 10.0f, true},
        {LoopType::Incremental, 3, 2.5, 25.0f, false},  // each loop goes on from the last
        {LoopType::Incremental, 3, 5.0, 30.0f, true},
        {LoopType::Restart, -1, 100.25, 2.5f, false},  // endless
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps its clock and tweens apart from those of the other
        // cases.
        World w;
        float v = 0;
        int done = 0;
        Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .SetUpdate(true)  // real time: the game clock would cut the stall to a third of a second
            .OnComplete([&] { ++done; });
        // A single stall of several loops behaves like many small frames.
        w.Step(c.seconds - 0.25);
        for (int i = 0; i < 25; ++i)
            w.Step(0.01);
        EXPECT_NEAR(v, c.expected, 1e-3f)
            << static_cast<int>(c.type) << " x" << c.loops << " at " << c.seconds;
        EXPECT_EQ(done, c.done ? 1 : 0);
    }
}

TEST_F(TweenTest, SequencePlacesStepsOnOneTimeline) {
    GameObject* panel = Make("panel");
    Transform* t = panel->transform();
    t->SetLocalScale(glm::vec3(1.1f));
    std::vector<std::string> log;
    // Append starts a step where the last one ended, and Join starts along with the last appended
    // one. The scale grows from 0 to 0.07 s and shrinks until 0.17 s, "joined" comes at 0.12 s,
    // the interval lasts until 0.27 s, and "end" follows there.
    Tweens::NewSequence()
        .Append(Tweens::DOScale(t, 1.2f, 0.07f).SetEase(Ease::Linear))
        .Append(
            Tweens::DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("scaled"); }))
        .Join(Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.05f).OnComplete([&] {
            log.push_back("joined");
        }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { log.push_back("end"); })
        .InsertCallback(0.02f, [&] { log.push_back("early"); })
        .OnComplete([&] { log.push_back("sequence"); });
    Steps(7, kStep);
    EXPECT_NEAR(t->localScale().x, 1.2f, 1e-4f);
    Steps(5, kStep);
    // The second scale tween reads its start when its turn comes, at 1.2. Had it read 1.1 when it
    // was made, the value here would be 1.05.
    EXPECT_NEAR(t->localScale().x, 1.1f, 1e-4f) << "halfway from 1.2 back to 1.0";
    EXPECT_EQ(log, (std::vector<std::string>{"early", "joined"}));
    Steps(5, kStep);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
    Steps(20, kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "joined", "scaled", "end", "sequence"}));

    // One long frame passes every step in time order.
    log.clear();
    Tweens::NewSequence()
        .AppendCallback([&] { log.push_back("a"); })
        .AppendInterval(0.2f)
        .AppendCallback([&] { log.push_back("b"); })
        .Append(
            Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.1f).OnComplete([&] { log.push_back("c"); }))
        .AppendCallback([&] { log.push_back("d"); });
    // The single step covers the whole 0.3 s. "c" and "d" fall on the same moment at its end and
    // must still come in the order they were appended.
    Steps(1, 0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TweenTest, EndlessSequenceRestartsFromItsStart) {
    // The pointer of the kill bar: -300 in 0.5 s, +300 in 1 s, back to 0 in 0.5 s, forever.
    float x = 0;
    auto to = [&](float end, float d) {
        return Tweens::To([&] { return x; }, [&](float v) { x = v; }, end, d).SetEase(Ease::Linear);
    };
    Sequence s =
        Tweens::NewSequence().Append(to(-300, 0.5f)).Append(to(300, 1.0f)).Append(to(0, 0.5f)).SetLoops(-1);
    s.SetId("pointer");
    // One round takes 200 frames. Frame 75 is a quarter into the second leg, -300 + 600 * 0.25 =
    // -150, and frame 1025 is 25 frames into the sixth round, where the value is the same as at
    // frame 25.
    const struct {
        int frames;
        float expected;
    } checks[] = {{25, -150}, {75, -150},  {100, 0}, {150, 300},
                  {200, 0},   {225, -150}, {300, 0}, {1025, -150}};
    int at = 0;
    for (const auto& c : checks) {
        // The frames in the table count from the start, so only the difference to the last check
        // is stepped.
        Steps(c.frames - at, kStep);
        at = c.frames;
        EXPECT_NEAR(x, c.expected, 1e-2f) << "frame " << c.frames;
    }
    EXPECT_EQ(Tweens::Kill("pointer"), 1);
    // A killed sequence leaves the value where it was, without going back to 0 or on to an end.
    Steps(10, kStep);
    EXPECT_NEAR(x, -150, 1e-2f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    float x = 0;
    std::vector<std::string> log;
    Tweens::NewSequence()
        .Append(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { log.push_back("mid"); })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { log.push_back("done"); });
    // One second forward and half a second back give 5. The callback at 0.5 s is crossed on the
    // way out and again at 1.5 s, while OnComplete waits for the end of both loops.
    Steps(150, kStep);
    EXPECT_NEAR(x, 5.0f, 1e-3f) << "halfway back";
    Steps(60, kStep);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "mid", "done"})) << "the callback is passed both ways";
}

TEST_F(TweenTest, TransformTweensReachTheirEnds) {
    Transform* t = Make("body")->transform();
    // One jump of height 3 over 1 s: the ground position moves evenly, and the arc on top of it
    // peaks at half time.
    Tweens::DOJump(t, {4, 0, 0}, 3, 1, 1.0f).SetEase(Ease::Linear);
    Steps(50, kStep);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, 3.0f, 1e-3f) << "top of the arc halfway";
    Steps(50, kStep);
    EXPECT_NEAR(glm::length(t->position() - glm::vec3(4, 0, 0)), 0.0f, 1e-4f);

    // Spinning beyond 360 degrees, whole degrees, endless.
    Transform* spinner = Make("spin")->transform();
    // The mode keeps the full turn, where a shortest-way rotation to 360 would not move at all.
    // After 0.45 s of 0.6 s the angle is 270.
    Tweens::DOLocalRotate(spinner, {0, 0, 360}, 0.6f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetSnapping();
    Steps(45, kStep);
    EXPECT_NEAR(spinner->localEulerAngles().z, 270.0f, 1e-2f);

    Transform* turner = Make("turn")->transform();
    Tweens::DOLocalRotate(turner, {0, 90, 0}, 0.5f);
    Steps(60, kStep);
    EXPECT_NEAR(turner->localEulerAngles().y, 90.0f, 1e-2f);

    // Shakes and punches come back to where they began and stay within their strength meanwhile.
    Transform* shaken = Make("shaken")->transform();
    shaken->SetLocalPosition({1, 2, 3});
    Transform* punched = Make("punched")->transform();
    punched->SetLocalScale(glm::vec3(1));
    Tweens::DOShakePosition(shaken, 1.0f, 1.0f, 10, 90, false, true);
    Tweens::DOPunchScale(punched, glm::vec3(0.5f), 0.5f);
    float widest = 0;
    // The bound is tested on each frame. Strength 1 allows up to 1 on each axis, so the offset can
    // reach the square root of 3. The 110 frames outlast the shake of 1 s and the punch of 0.5 s.
    for (int i = 0; i < 110; ++i) {
        Steps(1, kStep);
        widest = std::max(widest, glm::length(shaken->localPosition() - glm::vec3(1, 2, 3)));
        EXPECT_LE(glm::length(shaken->localPosition() - glm::vec3(1, 2, 3)), std::sqrt(3.0f) + 1e-4f);
    }
    // Without this a shake that did not move at all would pass the other checks.
    EXPECT_GT(widest, 0.3f);
    EXPECT_NEAR(glm::length(shaken->localPosition() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(punched->localScale() - glm::vec3(1)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    int made = 0;
    Tween second;
    ValueTween(1, 0.1f).SetId("first").OnUpdate([&] {
        if (value > 0.5f && !second) {
            // The tween is removed while its own update is running, and another is added at the
            // same moment, so the runner must cope with its list changing under it. The kill does
            // not complete, hence 0 completions below.
            Tweens::Kill("first");  // itself, from its own callback
            second = Tweens::To([] { return 0.0f; }, [&](float) { ++made; }, 1.0f, 0.1f);
        }
    });
    Steps(30, kStep);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(made, 0);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(world.Service<TweenRunner>().ActiveCount(), 0u);

    int calls = 0;
    // The last argument selects real time, so the call still comes with the time scale at 0. After
    // 0.19 s it has not been made, and after 0.21 s it has been made exactly once.
    Tweens::DelayedCall(
        0.2f, [&] { ++calls; }, true);
    world.time().SetTimeScale(0);
    Steps(19, kStep);
    EXPECT_EQ(calls, 0);
    Steps(2, kStep);
    EXPECT_EQ(calls, 1);
}

}  // namespace
