/*
 * Tests the scheduler that runs callbacks after a delay, once or at a period, measured in scaled
 * game time. DoTime hands back a record that can be given an id, and DoKill cancels by serial
 * number, object or text. Due timers are run in a walk as the world steps, and callbacks may add,
 * cancel or clear timers while that walk is under way. The fixture steps in frames of exactly one
 * physics step, so delays translate directly into step counts.
 */
#include "engine/core/SceneManager.h"
#include "game/services/TimerManager.h"
#include "support/Harness.h"

using namespace engine;
using game::TimerManager;

namespace {

class TimerManagerTest : public testing_support::WorldTest {
protected:
    TimerManager* timers = nullptr;
    std::vector<std::string> calls;
    void SetUp() override {
        timers = Make("timers")->AddComponent<TimerManager>();
        // Matches the frame length used by PhysicsSteps: 0.1 s is 5 steps, and 0.5 s is 25.
        world.time().SetFixedDeltaTime(0.02f);
    }
    // Makes a callback that appends its own copy of the text to calls, so a test can compare which
    // timers ran and in what order.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Whole physics steps: frames of exactly one step each.
    void PhysicsSteps(int n) { Steps(n, 0.02); }
};

TEST_F(TimerManagerTest, DelaysRunOnScaledGameTime) {
    struct Case {
        float scale;
        int steps;
        bool fired;
    };
    // Game time is steps x 0.02 x scale. At scale 1 the 1 s delay is reached at step 50 (49 gives
    // 0.98 s), at scale 0.1 it takes 500, and at scale 0 the clock stands still.
    const Case cases[] = {
        {1.0f, 49, false}, {1.0f, 50, true}, {0.1f, 499, false}, {0.1f, 500, true}, {0.0f, 2000, false}};
    for (const Case& c : cases) {
        World w;
        auto* t = w.CreateGameObject("t")->AddComponent<TimerManager>();
        w.time().SetTimeScale(c.scale);
        bool fired = false;
        t->DoTime(1.0f, [&] { fired = true; });
        for (int i = 0; i < c.steps; ++i)
            w.Step(0.02);
        EXPECT_EQ(fired, c.fired) << "scale " << c.scale << " after " << c.steps << " frames";
    }
}

TEST_F(TimerManagerTest, ZeroDelayFiresAtTheNextWalkOrInTheCurrentOne) {
    timers->DoTime(0, Note("outer"));
    // Even a zero delay does not call back from inside DoTime; it waits for the walk.
    EXPECT_TRUE(calls.empty());
    // Due at 0.01 s and so run by the first walk at 0.02 s. The timer it adds is due at once, and
    // the same walk must still reach it.
    timers->DoTime(0.01f, [this] {
        calls.push_back("first");
        timers->DoTime(0, Note("scheduled during the walk"));
    });
    PhysicsSteps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "first", "scheduled during the walk"}));
}

TEST_F(TimerManagerTest, ShortPeriodsCatchUpWithinAStep) {
    int n = 0;
    // The first number is the delay and the second the period. With a period of half a step, each
    // walk after the first call owes two calls.
    timers->DoTime(0.1f, 0.01f, [&] { ++n; });
    PhysicsSteps(5);  // t = 0.1: the first call
    EXPECT_EQ(n, 1);
    PhysicsSteps(1);  // t = 0.12: two more periods
    EXPECT_EQ(n, 3);
    // Ten steps at two calls each add 20 to the 3 so far.
    PhysicsSteps(10);
    EXPECT_EQ(n, 23);
    // Cancels by serial number; numbering starts at 0, so this is the timer made above.
    timers->DoKill(0);
    PhysicsSteps(5);
    EXPECT_EQ(n, 23);
}

TEST_F(TimerManagerTest, AOneShotTimerWithAnIdCancelsItsGroup) {
    // When "a" fires it takes every timer with its id along: "b", due in the same walk, and "c",
    // due later, are both dropped. "other" has a different id and still runs.
    timers->DoTime(0.1f, Note("a"))->SetId("CameraState");
    timers->DoTime(0.1f, Note("b"))->SetId("CameraState");
    timers->DoTime(0.5f, Note("c"))->SetId("CameraState");
    timers->DoTime(0.1f, Note("other"))->SetId("StopAndCharge");
    PhysicsSteps(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "other"}));
    EXPECT_EQ(timers->ActiveCount(), 0u);
}

TEST_F(TimerManagerTest, IdsMatchObjectsByIdentityAndTextsByValue) {
    GameObject* owner = Make("owner");
    GameObject* other = Make("other");
    timers->DoTime(0.1f, Note("owner"))->SetId(owner);
    timers->DoTime(0.1f, Note("other"))->SetId(other);
    // Joined at run time, so the text is not the same storage as the literal given to DoKill
    // below. It matches by its characters, whereas the two objects above are told apart by
    // identity.
    timers->DoTime(0.1f, Note("text"))->SetId(std::string("Camera") + "Sound");
    timers->DoKill(owner);
    timers->DoKill("CameraSound");
    PhysicsSteps(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(TimerManagerTest, TimersOfADestroyedOwnerAreDropped) {
    GameObject* owner = Make("owner");
    timers->DoTime(0.1f, Note("late"))->SetId(owner);
    timers->DoTime(0.05f, 0.05f, Note("tick"))->SetId(owner);
    // Destroyed before either timer is due. Both the one-shot and the repeating one must go
    // without a call and leave the active count at 0.
    world.Destroy(owner);
    PhysicsSteps(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(timers->ActiveCount(), 0u);
}

TEST_F(TimerManagerTest, CallbacksMayCancelAndClearDuringTheWalk) {
    timers->DoTime(0.1f, [this] {
        calls.push_back("clearer");
        timers->ClearAllTimer();
    });
    timers->DoTime(0.1f, Note("never"));
    // The third timer scheduled, hence serial number 2. It cancels itself in its first call, so it
    // runs once despite its period.
    timers->DoTime(0.02f, 0.02f, [this] {
        calls.push_back("self-cancel");
        timers->DoKill(2);
    });
    PhysicsSteps(10);
    // At 0.1 s "clearer" runs first and empties the list, so "never" is not called although it is
    // due in the same walk.
    EXPECT_EQ(calls, (std::vector<std::string>{"self-cancel", "clearer"}));
    EXPECT_EQ(timers->ActiveCount(), 0u);
}

TEST_F(TimerManagerTest, RecordsAreReusedAndSerialNumbersAreNot) {
    TimerManager::TimerHandler* first = timers->DoTime(1, Note("x"));
    timers->DoTime(1, Note("y"));
    timers->ClearAllTimer();
    // Cleared records go to a pool for the next DoTime to take.
    EXPECT_EQ(timers->PooledCount(), 2u);
    TimerManager::TimerHandler* again = timers->DoTime(1, Note("z"));
    EXPECT_NE(again, nullptr);
    // Serial numbers carry on after 0 and 1 even when the record is a recycled one, so an old
    // number cannot cancel a newer timer.
    EXPECT_EQ(again->index, 2);
    EXPECT_TRUE(again == first || timers->PooledCount() == 1u);
    EXPECT_EQ(timers->DoTime(1, std::function<void()>()), nullptr) << "a missing callback schedules nothing";
    EXPECT_EQ(timers->DoTime(1, engine::ED_Void()), nullptr);
}

TEST_F(TimerManagerTest, TypedCallbacksGetTheirArguments) {
    engine::ED_2Param<int, std::string> m;
    m.Add([this](int n, const std::string& s) { calls.push_back(s + std::to_string(n)); });
    // The arguments after the delegate are kept until the timer is due. A period of 0 means one
    // call: the second step adds nothing.
    timers->DoTime(0.02f, 0.0f, m, 7, std::string("shot"));
    PhysicsSteps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"shot7"}));
}

TEST_F(TimerManagerTest, TimesStayExactOverLongRuns) {
    // After a day of game time a 0.02 s period still fires exactly once a step: float seconds can
    // only move in steps of about 0.008 s by then.
    world.time().SetMaximumDeltaTime(1e6f);
    // The limit on the frame length is raised first; otherwise this one-day step would be cut
    // short and the clock would stay small.
    world.Step(86400.0);
    int n = 0;
    timers->DoTime(0.0f, 0.02f, [&] { ++n; });
    PhysicsSteps(50);
    EXPECT_EQ(n, 50);
}

}  // namespace

namespace {

TEST(TimerManagerSingleton, MadeOnFirstUseKeptAcrossLoadsAndGoneAfterDestruction) {
    World world;
    world.scenes().RegisterScene("Level", [](World&, Scene&) {});
    world.scenes().LoadScene("Level");
    // No manager exists in this bare world, so the first call to Instance makes it and later calls
    // return the same one.
    TimerManager* t = TimerManager::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name(), "(singleton) TimerManager");
    EXPECT_EQ(TimerManager::Instance(), t);
    bool fired = false;
    // The delay equals the 30 frames of 1/60 s stepped below, all of them after the scene has been
    // loaded again.
    t->DoTime(0.5f, [&] { fired = true; });
    world.scenes().LoadScene("Level");
    for (int i = 0; i < 30; ++i)
        world.Step(1.0 / 60);
    EXPECT_TRUE(fired) << "the scheduler survives the reload";
    world.Destroy(t->gameObject());
    // The step lets the destruction take effect. From then on Instance returns null instead of
    // making a second manager.
    world.Step(1.0 / 60);
    EXPECT_EQ(TimerManager::Instance(), nullptr) << "nothing after its component is destroyed";
}

}  // namespace
