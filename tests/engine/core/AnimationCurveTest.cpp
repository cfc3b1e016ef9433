/*
 * Checks keyframe curves: their value between keys, their wrapping outside them and the order of
 * the key list, then carries a curve as a component field from a JSON template to an instance and
 * on to its copy. Registering Lift is what lets the template name that component. The last test
 * walks along Perlin noise and checks its range, smoothness and mean.
 */
#include <cmath>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/resources/ObjectSerializer.h"
#include "engine/resources/Template.h"
#include "support/Harness.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, HermiteSegmentsThroughTheirKeysAndTangents) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // Flat at both ends, so the segment is 3s² - 2s³: at 0.25, 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // A hump: up from 0 to 1 at t 1 with slope 2 leaving 0, back down to 0 at t 2.
    const AnimationCurve hump({{0, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {&line, 0, 0},
        {&line, 0.5f, 1},
        {&line, 1.5f, 3},
        {&line, 2, 4},
        {&ease, 0.5f, 0.5f},
        {&ease, 0.25f, 0.15625f},
        {&ease, 0.75f, 0.84375f},
        // h00·0 + h10·1·2 + h01·1 at s = 0.5: 0.25 + 0.5
        {&hump, 0.5f, 0.75f},
        {&hump, 1, 1},
        {&hump, 1.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    // A step: a tangent that is not finite holds the value.
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    // The infinite slope leaving the first key holds 1 right up to the next key, whose own time
    // already gives 5.
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
    // No keys give 0, and a single key gives its value even before its own time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{4, 7, 0, 0}}).Evaluate(-10), 7.0f);
}

TEST(AnimationCurveTest, ClampLoopAndPingPongOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);  // value = t - 1 on [1, 3]
    struct Case {
        CurveWrapMode mode;
        float time;
        float value;
    };
    // Loop repeats every 2: 9.25 is 8.25 past the start, which leaves 0.25. PingPong repeats every
    // 4 and runs back in the second half: 3.5 is 2.5 in, so 4 - 2.5 = 1.5.
    const Case cases[] = {
        {CurveWrapMode::Clamp, 0, 0},          {CurveWrapMode::Clamp, 7, 2},
        {CurveWrapMode::Loop, 3.5f, 0.5f},     {CurveWrapMode::Loop, 0.5f, 1.5f},
        {CurveWrapMode::Loop, 9.25f, 0.25f},   {CurveWrapMode::PingPong, 3.5f, 1.5f},
        {CurveWrapMode::PingPong, 5.5f, 0.5f}, {CurveWrapMode::PingPong, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Both ends are set because the cases lie on both sides of the keys.
        curve.SetPreWrapMode(c.mode);
        curve.SetPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndOneKeyPerTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    // AddKey returns the index after sorting: time 1 goes in front of time 2.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(2, 25), 1);  // replaces
    // NaN has no place in a time order, so it is refused with -1.
    EXPECT_EQ(curve.AddKey(NAN, 1), -1);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 25);
    curve.RemoveKey(0);
    // No such index: nothing happens and one key is left.
    curve.RemoveKey(5);
    EXPECT_EQ(curve.length(), 1);
}

// A component with a curve field, as the rocket's lift is.
class Lift final : public Component {
public:
    AnimationCurve curve;
    void Fields(FieldArchive& a) override {
        Component::Fields(a);
        // The name is the key in the template's fields object.
        a.Field("curve", curve);
    }
};
COLOSSUS_COMPONENT(Lift);

class CurveFieldTest : public testing_support::WorldTest {};

TEST_F(CurveFieldTest, ACurveIsATemplateFieldThatCopiesAndReads) {
    auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "rocket", "components": [
        {"type": "Lift", "fields": {"curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "postWrapMode": 2}}}]})"),
                                "test/rocket");
    ASSERT_TRUE(t);
    GameObject* rocket = world.Instantiate(*t);
    auto* lift = rocket->GetComponent<Lift>();
    ASSERT_EQ(lift->curve.length(), 2);
    EXPECT_NEAR(lift->curve.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(lift->curve.postWrapMode(), CurveWrapMode::PingPong);
    // The keys span 0 to 1, so 1.25 turns back to 0.75.
    EXPECT_NEAR(lift->curve.Evaluate(1.25f), lift->curve.Evaluate(0.75f), 1e-6f);
    GameObject* copy = world.Instantiate(*rocket);
    EXPECT_EQ(copy->GetComponent<Lift>()->curve, lift->curve);
    // Left at its default, the field is not written.
    GameObject* plain = Make("plain");
    plain->AddComponent<Lift>();
    EXPECT_FALSE(ObjectSerializer::Write(*plain)["components"][0].contains("fields"));
}

TEST(PerlinNoiseTest, SmoothDeterministicAndHalfAtWholeNumbers) {
    for (int i = -3; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Random::PerlinNoise(static_cast<float>(i)), 0.5f);
        EXPECT_FLOAT_EQ(Random::PerlinNoise(static_cast<float>(i), static_cast<float>(2 * i)), 0.5f);
    }
    // Low and high start at the wrong ends of the range so that the first sample replaces both.
    float low = 1, high = 0, sum = 0;
    int n = 0;
    // Taken at x = 0, one step before the loop's first sample, so the first difference spans 0.01
    // like the rest.
    float previous1 = Random::PerlinNoise(0.0f), previous2 = Random::PerlinNoise(0.0f, 0.37f);
    for (float x = 0.01f; x < 40.0f; x += 0.01f, ++n) {
        const float a = Random::PerlinNoise(x);
        const float b = Random::PerlinNoise(x, 0.37f);
        ASSERT_GE(a, 0.0f);
        ASSERT_LE(a, 1.0f);
        ASSERT_GE(b, 0.0f);
        ASSERT_LE(b, 1.0f);
        // Smooth: the slope of either stays below 2 per unit.
        ASSERT_LT(std::abs(a - previous1), 0.02f) << x;
        ASSERT_LT(std::abs(b - previous2), 0.02f) << x;
        previous1 = a;
        previous2 = b;
        low = std::min(low, b);
        high = std::max(high, b);
        sum += b;
    }
    EXPECT_LT(low, 0.25f) << "it wanders";
    EXPECT_GT(high, 0.75f);
    EXPECT_NEAR(sum / static_cast<float>(n), 0.5f, 0.05f);
    EXPECT_EQ(Random::PerlinNoise(12.345f, 6.789f), Random::PerlinNoise(12.345f, 6.789f));
    // Both numbers are exact in float, so the fractions match and the repeat alone is tested.
    EXPECT_FLOAT_EQ(Random::PerlinNoise(1.25f), Random::PerlinNoise(257.25f)) << "it repeats every 256";
    EXPECT_FLOAT_EQ(Random::PerlinNoise(NAN), 0.5f);
}

}  // namespace
