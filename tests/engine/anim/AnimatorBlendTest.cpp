/*
 * Drives animators from small JSON controllers and checks the pose, state or events after a known
 * amount of time. Blending is measured on a single child bone that each clip holds still, so its
 * position shows directly how much each clip contributes. The other tests cover number conditions,
 * setters of the wrong type, and clip events relayed to a component on another object. Time
 * advances only through Steps, so parameters are set first and their effect is read after a step.
 */
#include <string>
#include <vector>

#include "engine/anim/AnimationEventRelay.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/Harness.h"

using namespace engine;
using nlohmann::json;

namespace {

// A refused controller is recorded as a failure but still returned as null, because a gtest ASSERT
// cannot be used in a function that returns a value.
std::shared_ptr<AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = AnimatorController::FromJson(json::parse(text), "test/blend", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// A clip of 1 s that holds "Bone" at x = `x` (and turns it `angle` degrees about y).
std::string HoldClip(const char* name, float x, float angle = 0) {
    // Both keys of a curve get the same value, so the sampling time does not matter and any change
    // in the pose comes from blending alone.
    const std::string pos = "[" + std::to_string(x) + ", 0, 0]";
    const std::string rot = "[0, " + std::to_string(angle) + ", 0]";
    return std::string(R"({"name": ")") + name + R"(", "length": 1, "loop": true, "curves": [
        {"path": "Bone", "property": "position", "keys": [{"time": 0, "value": )" +
           pos + R"(}, {"time": 1, "value": )" + pos + R"(}]},
        {"path": "Bone", "property": "rotation", "keys": [{"time": 0, "value": )" +
           rot + R"(}, {"time": 1, "value": )" + rot + R"(}]}]})";
}

class AnimatorBlendTest : public testing_support::WorldTest {
protected:
    Animator* MakeAnimated(const std::shared_ptr<AnimatorController>& c) {
        GameObject* go = Make("actor");
        // The name must match the path in the clips' curves, or the curves would have nothing to
        // move.
        bone = Make("Bone", go->transform())->transform();
        animator = go->AddComponent<Animator>();
        animator->SetController(c);
        return animator;
    }
    float BoneX() const { return bone->localPosition().x; }
    Animator* animator = nullptr;
    Transform* bone = nullptr;
};

TEST_F(AnimatorBlendTest, CrossFadeHalfwayGivesAPoseBetweenTheTwoStates) {
    MakeAnimated(Controller(R"({"parameters": [{"name": "t_go", "type": "trigger"}],
        "clips": [)" + HoldClip("stand", 0, 0) +
                            "," + HoldClip("lean", 10, 90) + R"(],
        "states": [{"name": "stand", "clip": "stand"}, {"name": "lean", "clip": "lean"}],
        "transitions": [{"from": "stand", "to": "lean", "duration": 1.0,
                         "conditions": [{"parameter": "t_go", "mode": "if"}]}]})"));
    Steps(3, 0.1);
    EXPECT_FLOAT_EQ(BoneX(), 0.0f);
    animator->SetTrigger("t_go");
    Steps(1, 0.1);  // the transition is taken; 0.1 s of the fade has passed
    // The target already counts as the current state while the fade is still running.
    EXPECT_EQ(animator->currentStateName(), "lean");
    EXPECT_TRUE(animator->IsInTransition());
    // Together with the step above, 0.5 s of the 1 s fade has passed. The pose is then halfway: x
    // = (0 + 10) / 2 = 5 and the turn is 45 degrees.
    Steps(4, 0.1);
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(BoneX(), 5.0f, 1e-3f);
    EXPECT_NEAR(Transform::QuatToEuler(bone->localRotation()).y, 45.0f, 0.01f);
    // This brings the fade to 1.1 s, just past its end, so only "lean" is left in the pose.
    Steps(6, 0.1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(BoneX(), 10.0f, 1e-4f);
}

TEST_F(AnimatorBlendTest, BlendTreeMixesItsNeighbouringMotionsBySpeed) {
    // The motions are declared out of order on purpose, as run, idle, walk. The expected weights
    // are in order of threshold, so the tree has to sort them.
    MakeAnimated(Controller(R"({"parameters": [{"name": "f_speed", "type": "float"}],
        "clips": [)" + HoldClip("idle", 0) +
                            "," + HoldClip("walk", 1) + "," + HoldClip("run", 3) + R"(],
        "states": [{"name": "move", "blendTree": {"parameter": "f_speed", "motions": [
            {"clip": "run", "threshold": 6}, {"clip": "idle", "threshold": 0}, {"clip": "walk", "threshold": 2}]}}]})"));
    struct Case {
        float speed;
        float x;
        std::vector<float> weights;  // idle, walk, run
    };
    // Speed 4 is halfway between walk at 2 and run at 6, so each weighs 0.5 and x = 0.5 * 1 + 0.5
    // * 3 = 2. Speeds below 0 or above 6 stay at the nearest end, without extrapolating.
    const Case cases[] = {
        {-1, 0, {1, 0, 0}},      {0, 0, {1, 0, 0}}, {1, 0.5f, {0.5f, 0.5f, 0}},
        {4, 2, {0, 0.5f, 0.5f}}, {6, 3, {0, 0, 1}}, {9, 3, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        animator->SetFloat("f_speed", c.speed);
        Steps(1);
        EXPECT_NEAR(BoneX(), c.x, 1e-4f) << "speed " << c.speed;
        const auto weights = animator->BlendWeights("move");
        ASSERT_EQ(weights.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << "speed " << c.speed << " motion " << i;
    }
}

TEST_F(AnimatorBlendTest, IntAndFloatConditionsByMode) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        float value;
        bool taken;
    };
    // The rows where value and threshold are equal show that "greater" and "less" are strict.
    const Case cases[] = {
        {"int", "equals", 2, 2, true},
        {"int", "equals", 2, 3, false},
        {"int", "notequal", 2, 3, true},
        {"int", "notequal", 2, 2, false},
        {"int", "greater", 2, 3, true},
        {"int", "greater", 2, 2, false},
        {"int", "less", 2, 1, true},
        {"int", "less", 2, 2, false},
        {"float", "greater", 0.5f, 0.6f, true},
        {"float", "greater", 0.5f, 0.5f, false},
        {"float", "less", 0.5f, 0.4f, true},
        {"float", "less", 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        // The threshold goes through std::to_string of a float, so int parameters are also given
        // text such as 2.000000 and must still compare correctly.
        const std::string text = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                                 R"("}], "states": [{"name": "a"}, {"name": "b"}],
            "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "p", "mode": ")" +
                                 c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
        GameObject* go = Make("actor");
        auto* a = go->AddComponent<Animator>();
        a->SetController(Controller(text));
        if (std::string(c.type) == "int")
            a->SetInteger("p", static_cast<int>(c.value));
        else
            a->SetFloat("p", c.value);
        Steps(1);
        EXPECT_EQ(a->currentStateName(), c.taken ? "b" : "a")
            << c.type << " " << c.mode << " " << c.threshold << " with " << c.value;
        // Removes the actor at once, so that animators from earlier cases do not pile up in the
        // world.
        world.DestroyImmediate(go);
    }
}

TEST_F(AnimatorBlendTest, WrongTypeIsReportedOnceByNameAndIgnored) {
    MakeAnimated(Controller(R"({"parameters": [{"name": "i_kind", "type": "int", "default": 4}],
        "states": [{"name": "a"}]})"));
    testing_support::LogCapture log;
    // Three setters of the wrong type follow, but one line is expected: the report is made once
    // per parameter name and describes the first call, the one with a float.
    animator->SetFloat("i_kind", 2.5f);
    animator->SetBool("i_kind", true);
    animator->SetTrigger("i_kind");
    // The default of 4 shows that none of the calls changed the value.
    EXPECT_EQ(animator->GetInteger("i_kind"), 4);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("parameter 'i_kind' has another type (an int, not a float); ignored"));
}

// Takes "Stomp" events, as a character's controller on a parent object would.
class StompHandler final : public Component {
public:
    std::vector<std::string> heard;

protected:
    // Returning false tells the sender that the message was not taken, so it can look elsewhere or
    // report it.
    bool OnMessage(std::string_view function, std::string_view argument) override {
        if (function != "Stomp") return false;
        heard.emplace_back(argument);
        return true;
    }
};

TEST_F(AnimatorBlendTest, RelayForwardsListedEventsToAParent) {
    GameObject* character = Make("character");
    auto* handler = character->AddComponent<StompHandler>();
    // The animator and relay sit on the child while the handler is on the parent, so a clip event
    // can reach the handler only through the relay.
    GameObject* body = Make("body", character->transform());
    auto* relay = body->AddComponent<AnimationEventRelay>();
    relay->SetEvents({"Stomp"});
    auto* a = body->AddComponent<Animator>();
    a->SetController(Controller(R"({"clips": [{"name": "walk", "length": 1, "loop": true, "events": [
        {"time": 0.5, "function": "Stomp", "argument": "left"}, {"time": 0.6, "function": "Roar"}]}],
        "states": [{"name": "walk", "clip": "walk"}]})"));
    testing_support::LogCapture log;
    // 0.8 s passes both events, at 0.5 and 0.6, once each.
    Steps(8, 0.1);
    EXPECT_EQ(handler->heard, std::vector<std::string>{"left"});
    EXPECT_TRUE(log.Contains("no component takes the clip event 'Roar'"))
        << "unlisted events are not relayed";
    // An explicit target takes the events instead of the parents.
    GameObject* other = Make("other");
    auto* elsewhere = other->AddComponent<StompHandler>();
    relay->SetTarget(other);
    // The clip runs on from 0.8 s to 1.8 s and passes "Stomp" once more, at 1.5 s. The new target
    // hears it and the parent's count stays at 1.
    Steps(10, 0.1);
    EXPECT_EQ(elsewhere->heard, std::vector<std::string>{"left"});
    EXPECT_EQ(handler->heard.size(), 1u);
}

}  // namespace
