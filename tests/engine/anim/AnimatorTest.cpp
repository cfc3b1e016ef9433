/*
 * Exercises the animator as a state machine: clip events, transitions, parameters, state
 * behaviours, curves and loading. Most tests build a controller from JSON, put it on an actor
 * beside an EventLog, advance the world by fixed steps and read the recorded calls or the current
 * state. EnterCounter does the same for state entries, through a static list that a test has to
 * clear first. A clip belongs to its controller and is shared by the animators using it, so a
 * change made through one is seen by the others. The controller tests at the end check refusals
 * and resource paths.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/Harness.h"

using namespace engine;
using nlohmann::json;

namespace {

// Receives clip events by name, as game components do.
class EventLog : public Component {
public:
    // Holds "function:argument", or the function name alone when the argument is empty.
    std::vector<std::string> calls;
    // Runs parallel to calls: entry i is the frame in which call i arrived.
    std::vector<std::uint64_t> frames;
    // Runs after the call is recorded but before OnMessage returns, so a test can change the clip
    // in the middle of a delivery.
    std::function<void(const std::string&)> onCall;
    bool OnMessage(std::string_view function, std::string_view argument) override {
        // Refused and not recorded, so that the animator has an event nobody takes and must report
        // it.
        if (function == "Unheard") return false;
        calls.push_back(std::string(function) + (argument.empty() ? "" : ":" + std::string(argument)));
        frames.push_back(Time::Get().frameCount());
        if (onCall) onCall(calls.back());
        return true;
    }
};

// Counts its state entries and carries fields read from the controller.
class EnterCounter : public StateBehaviour {
public:
    // Static because the controller creates the behaviours and a test holds no pointer to them. It
    // outlives each test, so it must be cleared before use.
    static inline std::vector<std::string> entered;
    int tag = 0;
    glm::vec2 range{6, 10};
    void Fields(FieldArchive& a) override {
        // The base class handles its own fields first. The defaults above stand for any field the
        // controller leaves out.
        StateBehaviour::Fields(a);
        a.Field("tag", tag);
        a.Field("range", range);
    }
    void OnStateEnter(Animator& animator, const AnimatorState& state) override {
        // Gives text such as "idle#7@10": the state's name, tag and the upper end of range.
        entered.push_back(state.name + "#" + std::to_string(tag) + "@" +
                          std::to_string(static_cast<int>(range.y)));
        // Changes state from inside the entry callback, so the animator has to cope with Play
        // being called while another Play is still under way.
        if (state.name == "bounce") animator.Play("idle");
    }
};
// Registers the class under its name, so that "type": "EnterCounter" in a controller can create
// it.
COLOSSUS_STATE_BEHAVIOUR(EnterCounter);

std::shared_ptr<AnimatorController> Controller(const char* text) {
    std::string error;
    auto c = AnimatorController::FromJson(json::parse(text), "test/controller", error);
    EXPECT_TRUE(c) << error;
    return c;
}

class AnimatorTest : public testing_support::WorldTest {
protected:
    Animator* animator = nullptr;
    EventLog* log = nullptr;
    Animator* MakeAnimated(const std::shared_ptr<AnimatorController>& c, const std::string& name = "actor") {
        GameObject* go = Make(name);
        // The log sits on the same object as the animator, which is where clip events are
        // delivered. Both members point at the latest actor, so a test with two actors must save
        // the first log.
        log = go->AddComponent<EventLog>();
        animator = go->AddComponent<Animator>();
        animator->SetController(c);
        return animator;
    }
};

// A looping clip of 1 s with events at its start, inside and at its end.
constexpr const char* kLoop = R"({
  "parameters": [],
  "clips": [ {"name": "walk", "length": 1.0, "loop": true, "events": [
      {"time": 1.0, "function": "Step", "argument": "end"},
      {"time": 0.0, "function": "Step", "argument": "start"},
      {"time": 0.25, "function": "Step", "argument": "a"},
      {"time": 0.25, "function": "Step", "argument": "b"},
      {"time": 0.5, "function": "Unheard"} ]} ],
  "states": [ {"name": "walk", "clip": "walk"} ]
})";

TEST_F(AnimatorTest, ClipEventsFireOncePerPassInOrderWhateverTheFrameLength) {
    // Passes 0..3 of the clip, in time order; "end" of a pass comes before "start" of the next.
    std::vector<std::string> expected;
    // Three whole passes of four events and the start of a fourth make 13 calls.
    for (int pass = 0; pass < 3; ++pass)
        for (const char* e : {"Step:start", "Step:a", "Step:b", "Step:end"})
            expected.push_back(e);
    expected.push_back("Step:start");

    struct Case {
        double frame;
        float speed;
        int frames;
    };
    // Each case ends between 3.0 and 3.25 s of clip time, after the fourth "start" but before the
    // next event at 0.25. For example, 384 frames of 1/60 s at half speed give 3.2 s.
    const Case cases[] = {
        {1.0 / 60, 1.0f, 192},  // 3.2 s of clip
        {0.32, 1.0f, 10},       // long frames, 3.2 s
        {1.0 / 3, 3.1f, 3},     // each frame jumps over a whole pass, 3.1 s
        {1.0 / 60, 0.5f, 384},  // half speed, 3.2 s of clip
        {0.01, 0.5f, 640},
    };
    testing_support::LogCapture capture;
    for (const Case& c : cases) {
        // A new world for each case keeps earlier actors and their clocks out of the result.
        World w;
        GameObject* go = w.CreateGameObject("walker");
        auto* events = go->AddComponent<EventLog>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(Controller(kLoop));
        a->SetSpeed(c.speed);
        for (int i = 0; i < c.frames; ++i)
            w.Step(c.frame);
        EXPECT_EQ(events->calls, expected) << "frame " << c.frame << " speed " << c.speed;
    }
    EXPECT_TRUE(capture.Contains("no component takes the clip event 'Unheard'"));
}

TEST_F(AnimatorTest, HalfSpeedDelaysEveryEventByHalf) {
    MakeAnimated(Controller(kLoop))->SetSpeed(0.5f);
    Steps(1, 0.01);  // enters the state: "start" fires at once
    Steps(48, 0.01);
    // 49 frames of 0.01 s at half speed are 0.245 s of clip, just short of the events at 0.25.
    EXPECT_EQ(log->calls.size(), 1u);
    Steps(2, 0.01);  // 0.51 s of frames = 0.255 s of clip
    ASSERT_EQ(log->calls.size(), 3u);
    EXPECT_EQ(log->calls[2], "Step:b");
    // The two events share a time, so they also have to keep the order in which the clip declares
    // them.
    EXPECT_EQ(log->frames[1], log->frames[2]) << "events at the same time fire in the same frame";
    animator->SetSpeed(0);
    Steps(500, 0.01);
    EXPECT_EQ(log->calls.size(), 3u) << "speed 0 holds the clip";
}

TEST_F(AnimatorTest, LongFrameRunsThroughSeveralStatesInOrder) {
    auto c = Controller(R"({
      "clips": [ {"name": "open", "length": 0.2, "events": [
                    {"time": 0.1, "function": "E", "argument": "open.mid"},
                    {"time": 0.2, "function": "E", "argument": "open.end"} ]},
                 {"name": "idle", "length": 0.3, "loop": true, "events": [
                    {"time": 0.0, "function": "E", "argument": "idle.start"},
                    {"time": 0.1, "function": "E", "argument": "idle.mid"} ]} ],
      "states": [ {"name": "open", "clip": "open"}, {"name": "idle", "clip": "idle"} ],
      "transitions": [ {"from": "open", "to": "idle", "exitTime": 1} ]
    })");
    MakeAnimated(c);
    // A single frame of 0.333 s: "open" uses 0.2 s and "idle" gets the remaining 0.133 s, enough
    // to pass its events at 0 and 0.1.
    Steps(1, 1.0 / 3);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"E:open.mid", "E:open.end", "E:idle.start", "E:idle.mid"}));
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_NEAR(animator->stateTime(), 1.0 / 3 - 0.2, 1e-6) << "the new state receives the rest of the frame";
}

// Both idle -> hit and hit -> hit2 ask for t_hit, which shows whether one trigger can be used
// twice. "locked" can leave only when its clip has ended and t_go is set. The "*" transition
// applies from any state but needs i_kind to be 3, and the default of 2 keeps it out of tests that
// don't touch it.
constexpr const char* kMachine = R"({
  "parameters": [ {"name": "t_hit", "type": "trigger"}, {"name": "t_go", "type": "trigger"},
                  {"name": "Move", "type": "bool"}, {"name": "f_speed", "type": "float", "default": 1},
                  {"name": "i_kind", "type": "int", "default": 2} ],
  "clips": [ {"name": "idle", "length": 1, "loop": true}, {"name": "hit", "length": 0.5},
             {"name": "locked", "length": 0.5} ],
  "states": [ {"name": "idle", "clip": "idle"}, {"name": "hit", "clip": "hit"}, {"name": "hit2", "clip": "hit"},
              {"name": "walk", "clip": "idle"}, {"name": "locked", "clip": "locked"}, {"name": "kind3", "clip": "idle"} ],
  "defaultState": "idle",
  "transitions": [
    {"from": "idle", "to": "hit", "conditions": [ {"parameter": "t_hit", "mode": "if"} ]},
    {"from": "hit", "to": "hit2", "conditions": [ {"parameter": "t_hit", "mode": "if"} ]},
    {"from": "hit", "to": "idle", "exitTime": 1},
    {"from": "idle", "to": "walk", "conditions": [ {"parameter": "Move", "mode": "if"},
                                                  {"parameter": "f_speed", "mode": "greater", "threshold": 0.5} ]},
    {"from": "walk", "to": "idle", "conditions": [ {"parameter": "Move", "mode": "ifnot"} ]},
    {"from": "locked", "to": "idle", "exitTime": 1, "conditions": [ {"parameter": "t_go", "mode": "if"} ]},
    {"from": "*", "to": "kind3", "canTransitionToSelf": false, "conditions": [ {"parameter": "i_kind", "mode": "equals", "threshold": 3} ]}
  ]
})";

TEST_F(AnimatorTest, TriggerIsConsumedByTheOneTransitionThatTakesIt) {
    MakeAnimated(Controller(kMachine));
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->SetTrigger("t_hit");
    // For a trigger, GetBool tells whether it is set and still waiting to be consumed.
    EXPECT_TRUE(animator->GetBool("t_hit"));
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "hit") << "hit -> hit2 wants the same trigger, which is used up";
    EXPECT_FALSE(animator->GetBool("t_hit"));
    Steps(5);
    EXPECT_EQ(animator->currentStateName(), "hit");
    // "hit" is still playing, since its 0.5 s exit has not been reached, so a fresh trigger can
    // now take it to hit2.
    animator->SetTrigger("t_hit");
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "hit2");
    Steps(40);
    EXPECT_EQ(animator->currentStateName(), "hit2") << "hit2 has no way out";

    // A trigger no transition wants yet stays set until one takes it at its exit time.
    animator->Play("locked");
    animator->SetTrigger("t_go");
    // These twenty frames end before the 0.5 s clip does, so the condition holds but the exit time
    // does not. The fifteen after them go past it.
    Steps(20);
    EXPECT_EQ(animator->currentStateName(), "locked");
    EXPECT_TRUE(animator->GetBool("t_go"));
    Steps(15);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_FALSE(animator->GetBool("t_go"));
    animator->SetTrigger("t_hit");
    // The reset comes before any step, so no transition gets to see the trigger.
    animator->ResetTrigger("t_hit");
    Steps(5);
    EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST_F(AnimatorTest, ConditionsOnBoolsFloatsAndIntegers) {
    MakeAnimated(Controller(kMachine));
    Steps(1);
    animator->SetBool("Move", true);
    // Move alone is not enough: idle -> walk also needs f_speed above 0.5.
    animator->SetFloat("f_speed", 0.2f);
    Steps(2);
    EXPECT_EQ(animator->currentStateName(), "idle") << "all conditions must hold";
    animator->SetFloat("f_speed", 0.8f);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "walk");
    animator->SetBool("Move", false);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
    // No transition leads from idle to kind3 by name; the any-state one takes it there.
    animator->SetInteger("i_kind", 3);
    Steps(1);
    EXPECT_EQ(animator->currentStateName(), "kind3");
    // i_kind stays at 3, so the condition holds in every one of these frames. A restart would set
    // the state time back, and one frame plus these three would not add up to four.
    Steps(3);
    // Taken at the start of the frame's update, so the frame's time went to kind3 too.
    EXPECT_NEAR(animator->stateTime(), 4 * kFrame, 1e-9)
        << "an any-state transition may not restart its own state";
    EXPECT_EQ(animator->GetInteger("i_kind"), 3);

    testing_support::LogCapture capture;
    // Move exists but is a bool, while "nothing" is unknown and set twice. Two log lines in total
    // show that the repeat is silent.
    animator->SetFloat("Move", 1.0f);
    animator->SetBool("nothing", true);
    animator->SetBool("nothing", true);
    EXPECT_TRUE(capture.Contains("parameter 'Move' has another type"));
    EXPECT_TRUE(capture.Contains("parameter 'nothing' does not exist"));
    EXPECT_EQ(capture.lines.size(), 2u) << "each bad name is reported once";
}

TEST_F(AnimatorTest, EventsAddedToASharedClipReachEveryAnimatorAndCanBeTakenOff) {
    auto c = Controller(
        R"({"clips": [{"name": "close", "length": 0.5}], "states": [{"name": "close", "clip": "close"}]})");
    MakeAnimated(c, "first");
    // Saved because the next MakeAnimated points log at the second actor.
    EventLog* firstLog = log;
    MakeAnimated(c, "second");
    EventLog* secondLog = log;
    // Found through the second animator, yet it is the same clip object the first one plays.
    auto clip = animator->FindClip("close");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(animator->GetClipLength("close"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("missing"), 0.0f);
    // The events are added at 0.4, 0.7 and 0.1 s. They must fire in order of time, and the clip
    // must list them that way at the end.
    clip->AddEvent({0.5f * 0.8f, "DoCallBackEvent", "close"});
    // The clip lasts 0.5 s, so this event is reached only because the state's time runs on after a
    // one-shot clip has ended.
    clip->AddEvent({0.5f + 0.2f, "DoCallBackEvent", "later"});  // past the end of a one-shot clip
    clip->AddEvent({0.1f, "DoCallBackEvent", "stay"});
    // A receiver that takes its own event off the shared clip when it fires.
    firstLog->onCall = [&](const std::string& call) {
        // The list changes while one of its own events is being delivered, and "later" must still
        // reach both receivers afterwards.
        if (call == "DoCallBackEvent:close")
            clip->RemoveEvents([](const AnimationEvent& e) { return e.stringParameter == "close"; });
    };
    Steps(60);
    EXPECT_EQ(firstLog->calls, (std::vector<std::string>{"DoCallBackEvent:stay", "DoCallBackEvent:close",
                                                         "DoCallBackEvent:later"}));
    // The first animator's receiver took "close" off the shared clip before the second one reached it.
    EXPECT_EQ(secondLog->calls, (std::vector<std::string>{"DoCallBackEvent:stay", "DoCallBackEvent:later"}));
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].stringParameter, "stay");
    EXPECT_EQ(clip->events()[1].stringParameter, "later");
}

TEST_F(AnimatorTest, PlayBehavioursSwapsAndDeactivation) {
    // The list is static and may hold entries from an earlier run in the same process.
    EnterCounter::entered.clear();
    auto first = Controller(R"({
      "parameters": [ {"name": "Move", "type": "bool"} ],
      "clips": [ {"name": "c", "length": 1, "loop": true, "events": [ {"time": 0.5, "function": "Half"} ]} ],
      "states": [ {"name": "idle", "clip": "c", "behaviours": [ {"type": "EnterCounter", "fields": {"tag": 7}} ]},
                  {"name": "bounce", "behaviours": [ {"type": "EnterCounter", "fields": {"range": [1, 3]}} ]},
                  {"name": "other", "clip": "c"} ],
      "defaultState": "idle"
    })");
    MakeAnimated(first);
    EXPECT_EQ(animator->currentStateName(), "") << "the default state is entered at the first update";
    animator->SetBool("Move", true);
    Steps(1);
    EXPECT_EQ(EnterCounter::entered, (std::vector<std::string>{"idle#7@10"}));
    EXPECT_TRUE(animator->Play("bounce"));  // its behaviour sends it straight back to idle
    // "bounce" shows the default tag 0 with the upper range 3 from the JSON, while "idle" shows
    // tag 7 with the default 10. The second idle entry is there before Play returns, so no step is
    // needed for it.
    EXPECT_EQ(EnterCounter::entered, (std::vector<std::string>{"idle#7@10", "bounce#0@3", "idle#7@10"}));
    EXPECT_TRUE(animator->IsInState("idle"));
    // The second argument is a start point as a fraction of the clip: 0.25 of a 1 s clip.
    EXPECT_TRUE(animator->Play("other", 0.25f));
    EXPECT_NEAR(animator->normalizedTime(), 0.25, 1e-9);
    testing_support::LogCapture capture;
    EXPECT_FALSE(animator->Play("nowhere"));
    EXPECT_TRUE(capture.Contains("no state 'nowhere'"));

    // Disabling the component pauses; leaving the hierarchy resets to the default state.
    animator->SetEnabled(false);
    // Were the animator not paused, the event at 0.5 s would have fired during these frames.
    Steps(60);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_TRUE(animator->IsInState("other"));
    animator->SetEnabled(true);
    // The clip resumes from 0.25 and not from its start, so it needs only another 0.25 s to reach
    // "Half".
    Steps(16);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Half"}));
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    // Leaving the hierarchy also puts parameters back to their defaults: Move was set to true near
    // the top of the test.
    EXPECT_FALSE(animator->GetBool("Move"));
    // The default state is entered only at an update, so a step has to come before the check.
    Steps(1);
    EXPECT_TRUE(animator->IsInState("idle"));

    // A new controller: its parameters, its default state.
    animator->SetController(
        Controller(R"({"parameters": [{"name": "b_free", "type": "bool", "default": true}],
        "clips": [{"name": "x", "length": 2}], "states": [{"name": "free", "clip": "x"}]})"));
    // The new parameters can be read at once, before the new default state has been entered.
    EXPECT_TRUE(animator->GetBool("b_free"));
    EXPECT_FALSE(animator->HasParameter("Move"));
    Steps(1);
    EXPECT_TRUE(animator->IsInState("free"));
    EXPECT_FLOAT_EQ(animator->GetClipLength("x"), 2.0f);
}

TEST_F(AnimatorTest, CurvesMoveTheObjectsAtTheirPaths) {
    auto c = Controller(R"({
      "clips": [ {"name": "swing", "length": 1, "loop": true, "curves": [
          {"path": "Arm/Hand", "property": "position", "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]} ]},
          {"path": "", "property": "rotation", "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]} ]},
          {"path": "Missing", "property": "scale", "keys": [ {"time": 0, "value": [1, 1, 1]} ]} ]} ],
      "states": [ {"name": "swing", "clip": "swing"} ]
    })");
    MakeAnimated(c);
    // The children are made after the controller is set, so the curve paths must not be fixed at
    // that moment. "Missing" never gets an object, and its curve must not disturb the other two.
    GameObject* arm = Make("Arm", animator->transform());
    GameObject* hand = Make("Hand", arm->transform());
    Steps(30, 0.025);  // 0.75 s into the loop
    // At 0.75 s of linear movement y = 2 * 0.75 = 1.5, and the turn about y is 90 * 0.75 = 67.5
    // degrees.
    EXPECT_NEAR(hand->transform()->localPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(animator->transform()->localEulerAngles().y, 67.5f, 1e-2f);
    // 50 steps make 1.25 s, which wraps to 0.25 in the loop, so y = 2 * 0.25 = 0.5.
    Steps(20, 0.025);  // 1.25 s: the second pass
    EXPECT_NEAR(hand->transform()->localPosition().y, 0.5f, 1e-4f);
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithAReason) {
    struct Case {
        const char* text;
        // A fragment that the error must contain, so the rest of the wording can change freely.
        const char* reason;
    };
    // Each text is well-formed JSON, because json::parse would throw on bad syntax before FromJson
    // was reached. What has to be refused is the content.
    const Case cases[] = {
        {R"({"states": [{"name": "a", "clip": "none"}]})", "no clip 'none'"},
        {R"({"parameters": [{"name": "p", "type": "vector"}]})", "unknown type 'vector'"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "state 'a' is declared twice"},
        {R"({"states": [{"name": "a"}], "defaultState": "b"})", "default state 'b' does not exist"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "*", "to": "a", "exitTime": 1}]})",
         "any-state transition takes no exit time"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "f", "mode": "if"}]}]})",
         "mode 'if' does not fit parameter 'f'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "g", "mode": "if"}]}]})",
         "no parameter 'g'"},
        {R"({"states": [{"name": "a", "behaviours": [{"type": "NoSuchBehaviour"}]}]})",
         "unknown state behaviour"},
        {R"({"clips": [{"name": "c", "length": 1, "events": [{"time": -1, "function": "F"}]}]})",
         "negative time"},
        {R"([1, 2])", "should be a JSON object"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a reason left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(json::parse(c.text), "bad", error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

TEST_F(AnimatorTest, ControllerComesFromItsResourcePathInATemplate) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Anim");
    // The temporary stream is flushed and closed at the end of this statement, before anything
    // loads the file. The resource path used below leaves out the .controller extension.
    std::ofstream(dir.path() / "Anim" / "door.controller") << kLoop;
    world.resources().SetRoot(dir.path());
    auto tmpl = Template::FromJson(json::parse(R"({"name": "door", "components": [
        {"type": "Animator", "fields": {"controller": "Anim/door", "speed": 2}}]})"),
                                   "test/door");
    GameObject* door = world.Instantiate(*tmpl);
    ASSERT_TRUE(door);
    auto* a = door->GetComponent<Animator>();
    ASSERT_TRUE(a && a->controller());
    // The same pointer from a second Load means that the template and the cache share one
    // controller and no copy was made.
    EXPECT_EQ(a->controller(), world.resources().Load<AnimatorController>("Anim/door").get()) << "shared";
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    Steps(1);
    EXPECT_TRUE(a->IsInState("walk"));
    // A path that cannot be loaded returns false and leaves the old controller and its state in
    // place.
    EXPECT_FALSE(a->SetController("Anim/missing"));
    EXPECT_TRUE(a->IsInState("walk"));
    EXPECT_EQ(world.Service<AnimatorSystem>().Count(), 1u);
    world.Destroy(door);
    // The system's count is read after a step, by which time the destroyed actor's animator must
    // have been taken out.
    Steps(1);
    EXPECT_EQ(world.Service<AnimatorSystem>().Count(), 0u);
}

}  // namespace
