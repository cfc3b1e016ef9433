/*
 * Tests the relay that lets code hang callbacks on animation clips. The relay keeps callbacks by
 * key and adds clip events that name DoCallBackEvent with that key, so playback finds its way back
 * to the callback. Clips belong to the controller, which two objects share here, so what one relay
 * adds is visible to the other and must be taken off when that relay goes.
 */
#include "engine/anim/AnimatorController.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "support/Harness.h"

using namespace engine;
using game::UGUIAnimationEvent;

namespace {

// Two objects sharing one controller, each with its relay.
class UGUIAnimationEventTest : public testing_support::WorldTest {
protected:
    std::shared_ptr<AnimatorController> controller;
    UGUIAnimationEvent* a = nullptr;
    UGUIAnimationEvent* b = nullptr;

    void SetUp() override {
        std::string error;
        // One 2 s clip with a single event of its own at 0.1 s. That event is the baseline: a clip
        // that has been cleaned up properly still holds exactly one.
        controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
            "clips": [{"name": "open", "length": 2.0,
                       "events": [{"time": 0.1, "function": "PlaySound", "argument": "click"}]}],
            "states": [{"name": "open", "clip": "open"}]})"),
                                                  "test/open", error);
        ASSERT_NE(controller, nullptr) << error;
        a = Relay("a");
        b = Relay("b");
    }
    // The animator and its controller are in place before the relay is added, as the relay looks
    // for clips through the animator on its own object.
    UGUIAnimationEvent* Relay(const std::string& name) {
        GameObject* go = Make(name);
        go->AddComponent<Animator>()->SetController(controller);
        return go->AddComponent<UGUIAnimationEvent>();
    }
    // Returns a copy, so each call is a snapshot and must be repeated after a change.
    std::vector<AnimationEvent> Events() { return controller->FindClip("open")->events(); }
};

TEST_F(UGUIAnimationEventTest, AddedEventsAreTimedByTheirKind) {
    struct Case {
        UGUIAnimationEvent::TimeAdd kind;
        float t;
        float expected;
    };
    // With a 2 s clip, LaterAdd counts from the end (2 + 0.5 = 2.5), Percent is a fraction of the
    // length (0.25 * 2 = 0.5), and Fixation is the time itself (1.5).
    for (const Case c : {Case{UGUIAnimationEvent::TimeAdd::LaterAdd, 0.5f, 2.5f},
                         Case{UGUIAnimationEvent::TimeAdd::Percent, 0.25f, 0.5f},
                         Case{UGUIAnimationEvent::TimeAdd::Fixation, 1.5f, 1.5f}}) {
        EXPECT_FLOAT_EQ(a->AddAnimatorEvent(
                            "open", "k", [] {}, c.t, c.kind),
                        2.0f)
            << "the clip's length";
        bool found = false;
        // The key and the function name must both match, which passes over the clip's own
        // PlaySound event.
        for (const AnimationEvent& e : Events())
            if (e.stringParameter == "k" && e.functionName == "DoCallBackEvent") found = e.time == c.expected;
        EXPECT_TRUE(found) << static_cast<int>(c.kind);
        // Removed before the next case, or the old "k" event would be found again beside the new
        // one.
        a->RemoveAnimatorEvent("open", "k");
    }
    EXPECT_EQ(Events().size(), 1u) << "only the designer's event is left";
}

TEST_F(UGUIAnimationEventTest, AMissingClipAddsNothing) {
    int calls = 0;
    // A return of 0 means that nothing was added. The callback must not be kept either, since no
    // event could ever reach it.
    EXPECT_EQ(a->AddAnimatorEvent(
                  "nope", "k", [&] { ++calls; }, 1, UGUIAnimationEvent::TimeAdd::Percent),
              0);
    EXPECT_FALSE(a->HasCallBackEvent("k"));
    EXPECT_EQ(Events().size(), 1u);
    GameObject* bare = Make("bare");
    EXPECT_EQ(bare->AddComponent<UGUIAnimationEvent>()->AddAnimatorEvent(
                  "open", "k", [] {}, 1, UGUIAnimationEvent::TimeAdd::Percent),
              0)
        << "no animator";
}

TEST_F(UGUIAnimationEventTest, ClipEventsReachTheCallbacksByKeyAndSplitKeysRunInOrder) {
    std::vector<std::string> order;
    a->SetCallBackEvent("x", [&] { order.push_back("x-old"); });
    // Setting a key again replaces its callback, so "x-old" must not run.
    a->SetCallBackEvent("x", [&] { order.push_back("x"); });
    a->SetCallBackEvent("y", [&] { order.push_back("y"); });
    // Keys are split at semicolons and run in the order written, not in the order they were set; a
    // key without a callback is skipped.
    a->DoCallBackEvents("y;missing;x");
    EXPECT_EQ(order, (std::vector<std::string>{"y", "x"})) << "one callback per key, the newest";

    order.clear();
    // Half of the 2 s clip puts this event at 1 s, which 70 steps pass once without reaching the
    // end.
    a->AddAnimatorEvent(
        "open", "z", [&] { order.push_back("z"); }, 0.5f, UGUIAnimationEvent::TimeAdd::Percent);
    Steps(70);  // about 1.17 s of the 2 s clip
    EXPECT_EQ(order, (std::vector<std::string>{"z"}));

    // The method is reached by its name, and one frame is allowed for the object to go.
    a->gameObject()->SendMessage("PlayEndDestroySelf");
    Steps(1);
    EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(UGUIAnimationEventTest, DestroyingARelayTakesItsKeysOffTheSharedClipAndLeavesTheRest) {
    a->AddAnimatorEvent(
        "open", "mine", [] {}, 0.5f, UGUIAnimationEvent::TimeAdd::Percent);
    b->AddAnimatorEvent(
        "open", "theirs", [] {}, 0.7f, UGUIAnimationEvent::TimeAdd::Percent);
    // The same key twice adds a second event, which makes four with the clip's own: click, mine,
    // theirs and mine. Destruction has to take off both of this relay's events, not just the first
    // one it finds.
    a->AddAnimatorEvent(
        "open", "mine", [] {}, 0.9f, UGUIAnimationEvent::TimeAdd::Percent);
    ASSERT_EQ(Events().size(), 4u);
    world.DestroyImmediate(a->gameObject());
    std::vector<std::string> left;
    for (const AnimationEvent& e : Events())
        left.push_back(e.stringParameter);
    EXPECT_EQ(left, (std::vector<std::string>{"click", "theirs"}));
}

}  // namespace
