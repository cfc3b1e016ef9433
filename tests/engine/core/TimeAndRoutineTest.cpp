/*
 * Checks the world's clocks and the coroutines that wait on them. The time tests count fixed steps
 * and read the clock under various scales, step lengths and frame lengths. The routine tests start
 * coroutines on a Host component, let them write to its log at each stage, and step the world
 * until a wait should or should not have ended. Frames last 1/60 s unless a test passes its own
 * length.
 */
#include <memory>

#include "support/Harness.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    int fixed = 0;
    int updates = 0;

protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

class TimeTest : public testing_support::WorldTest {};

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        double delta;
        int expectedSteps;
    };
    // Steps are scaled game time divided by 0.02 s, rounded down, with the remainder carried from
    // frame to frame. In the last case ten clamped frames give 3.33 s, hence 166 steps.
    const Case cases[] = {
        {1.0f, 600, 1.0 / 60, 500},  // 10 s at 50 steps a second
        {0.1f, 600, 1.0 / 60, 50},   // slow motion: 1 s of game time
        {0.0f, 600, 1.0 / 60, 0},    // paused
        {1.0f, 100, 0.02, 100},      // one step per frame exactly
        {1.0f, 10, 1.0, 166},        // long frames are clamped to a third of a second each
    };
    for (const Case& c : cases) {
        // A new world per case, so no clock reading or leftover fraction of a step carries over.
        World w;
        auto* counter = w.CreateGameObject("c")->AddComponent<Counter>();
        w.time().SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i)
            w.Step(c.delta);
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "scale " << c.scale << " delta " << c.delta;
        EXPECT_EQ(counter->updates, c.frames);
        // Real time is neither scaled nor clamped: the last case still counts its full 10 s.
        EXPECT_NEAR(w.time().unscaledTime(), c.frames * c.delta, 1e-6);
    }
}

TEST_F(TimeTest, FixedStepLengthChangesTakeEffect) {
    auto* counter = Make("c")->AddComponent<Counter>();
    world.time().SetFixedDeltaTime(0.004f);
    world.time().SetTimeScale(0.2f);
    Steps(60);  // 1 s real, 0.2 s game, 0.004 s steps
    EXPECT_EQ(counter->fixed, 50);
    world.time().SetFixedDeltaTime(-1);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.004f) << "a non-positive step is refused";
}

TEST_F(TimeTest, InsideAFixedStepTimeReportsTheFixedClock) {
    struct Probe : Component {
        std::vector<std::pair<double, float>> seen;
        void FixedUpdate() override { seen.emplace_back(Time::Get().time(), Time::Get().deltaTime()); }
    };
    auto* p = Make("p")->AddComponent<Probe>();
    Steps(1, 0.05);  // two steps fit into 0.05 s
    ASSERT_EQ(p->seen.size(), 2u);
    // The steps end at 0.02 and 0.04, and 0.01 s is left over. Once the frame is done, time()
    // gives the frame's own 0.05 again.
    EXPECT_NEAR(p->seen[0].first, 0.02, 1e-6);
    EXPECT_NEAR(p->seen[1].first, 0.04, 1e-6);
    EXPECT_FLOAT_EQ(p->seen[1].second, 0.02f);
    EXPECT_NEAR(world.time().time(), 0.05, 1e-6);
}

TEST_F(TimeTest, ManualClockAdvancesWithRealFrameTime) {
    world.clock().Set(*DateTime::Parse("2026-12-31 23:59:59"));
    world.time().SetTimeScale(0);
    // 120 frames of 1/60 s carry the clock two seconds on, across midnight and the turn of the
    // year, although game time stands still.
    Steps(120);  // two real seconds, the game paused
    EXPECT_EQ(world.clock().Now().ToString(), "2027-01-01 00:00:01");
}

// --- routines ---------------------------------------------------------------------------------------

class Host : public Component {
public:
    std::vector<std::string> log;
};

// Sets the flag when destroyed. As a local of a coroutine it shows that the coroutine's frame was
// really freed, not just left suspended.
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

// Logs after each kind of wait, so the last entry tells how far it got. It holds a plain pointer,
// so the Host has to outlive the routine.
Routine Waits(Host* h) {
    h->log.push_back("begin");
    co_await NextFrame();
    h->log.push_back("frame " + std::to_string(Time::Get().frameCount()));
    co_await WaitSeconds(0.5);
    h->log.push_back("scaled");
    co_await WaitRealSeconds(1.0);
    h->log.push_back("real");
}

Routine Inner(Host* h) {
    h->log.push_back("inner begin");
    co_await NextFrame();
    h->log.push_back("inner end");
}

// Awaiting another routine starts it at once and resumes here in the same frame in which it ends.
Routine Outer(Host* h) {
    h->log.push_back("outer begin");
    co_await Inner(h);
    h->log.push_back("outer end");
}

// Has no end of its own, so its guard can fire only when the routine is stopped from outside. Both
// pointers lead to locals of the test.
Routine Forever(bool* destroyed, int* ticks) {
    Guard g{destroyed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

class RoutineTest : public testing_support::WorldTest {};

TEST_F(RoutineTest, WaitsForFramesScaledAndRealTime) {
    Host* h = Make("h")->AddComponent<Host>();
    h->StartRoutine(Waits(h));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    Steps(1);
    EXPECT_EQ(h->log.back(), "frame 1");
    world.time().SetTimeScale(0.5f);
    Steps(59);  // 59/60 s real = 0.49 s game
    EXPECT_EQ(h->log.back(), "frame 1");
    // Now 61/60 s real, which is 0.508 s of game time and past the 0.5 s wait.
    Steps(2);
    EXPECT_EQ(h->log.back(), "scaled");
    // Game time stands still from here on, so only a wait measured in real time can end.
    world.time().SetTimeScale(0);
    Steps(59);
    EXPECT_EQ(h->log.back(), "scaled");
    Steps(2);
    EXPECT_EQ(h->log.back(), "real") << "real-time waits ignore a time scale of 0";
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, PredicatesAndNestedRoutines) {
    Host* h = Make("h")->AddComponent<Host>();
    auto flag = std::make_shared<bool>(false);
    // The lambda takes its data as parameters because a coroutine copies those into its frame.
    // Captures would live in the lambda object, which is gone after this statement while the
    // routine is still waiting.
    h->StartRoutine([](Host* h, std::shared_ptr<bool> open) -> Routine {
        // The predicate owns a shared state: it must be destroyed exactly once.
        auto ready = [open] { return *open; };
        co_await WaitUntil(ready);
        h->log.push_back("opened");
    }(h, flag));
    Steps(3);
    EXPECT_TRUE(h->log.empty());
    *flag = true;
    Steps(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"opened"}));
    // The parameter, the predicate's capture and any copy held by the wait each counted as an
    // owner. One owner left means that all were released, and none twice.
    EXPECT_EQ(flag.use_count(), 1) << "the routine and its predicate are gone, each released once";

    h->log.clear();
    h->StartRoutine(Outer(h));
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    Steps(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StoppedWithTheirOwnerAndOnDeactivation) {
    struct Case {
        const char* how;
        std::function<void(World&, GameObject*, Host*, RoutineHandle)> stop;
    };
    const Case cases[] = {
        {"destroy object", [](World& w, GameObject* go, Host*, RoutineHandle) { w.Destroy(go); }},
        {"destroy component", [](World& w, GameObject*, Host* h, RoutineHandle) { w.Destroy(h); }},
        {"deactivate", [](World&, GameObject* go, Host*, RoutineHandle) { go->SetActive(false); }},
        {"stop handle", [](World&, GameObject*, Host* h, RoutineHandle r) { h->StopRoutine(r); }},
        {"stop all", [](World&, GameObject*, Host* h, RoutineHandle) { h->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* go = w.CreateGameObject("h");
        Host* h = go->AddComponent<Host>();
        bool destroyed = false;
        int ticks = 0;
        RoutineHandle r = h->StartRoutine(Forever(&destroyed, &ticks));
        for (int i = 0; i < 3; ++i)
            w.Step(kFrame);
        // One tick from StartRoutine itself, which runs up to the first wait, and one for each of
        // the three frames.
        EXPECT_EQ(ticks, 4) << c.how;
        c.stop(w, go, h, r);
        for (int i = 0; i < 3; ++i)
            w.Step(kFrame);
        EXPECT_TRUE(destroyed) << c.how << ": the frame is freed, locals destroyed";
        // Destroying is deferred to the end of the frame, so those cases may tick once more, but
        // not in the two frames after that.
        EXPECT_LE(ticks, 5) << c.how;
        EXPECT_EQ(w.routines().RunningCount(), 0u) << c.how;
    }
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    Host* h = Make("h")->AddComponent<Host>();
    h->StartRoutine([](Host* h) -> Routine {
        co_await NextFrame();
        // Called from inside the routine being stopped, whose frame is still in use. The stop
        // therefore takes effect at the next co_await.
        h->StopAllRoutines();
        h->log.push_back("still runs to its next wait");
        co_await NextFrame();
        h->log.push_back("never");
    }(h));
    // The first frame reaches the stop; the other two would give the routine its chance to log
    // "never".
    Steps(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"still runs to its next wait"}));
}

}  // namespace
