/*
 * Checks CameraPath, a spline through waypoints, and PathCart, which travels along it, against
 * positions that can be worked out by hand. The fixture builds either a straight path with even
 * speed or a bend, and the tests read points, tangents, orientations and lengths back in waypoint
 * units, world distance or a normalized fraction. Later tests put a cart on the path and step the
 * world, so the position advances by speed times time before the cart's transform is compared.
 * Open paths clamp at their ends, while looped ones wrap through an extra closing segment.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/resources/Template.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Compares axis by axis, so eps bounds the error on each axis and not the distance between the
// points. A failure is reported at these lines, which is why loops that call this add a
// SCOPED_TRACE to name the case.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraPathTest : public testing_support::WorldTest {
protected:
    // Three waypoints on a straight line 10 units apart, tangents a third of a segment: the curve runs
    // at constant speed, so every unit conversion has an exact answer.
    CameraPath* Straight(bool looped = false) {
        auto* path = Make("path")->AddComponent<CameraPath>();
        // With the tangent used as a Bezier handle, the first segment has control points at z 0,
        // 3.33, 6.67 and 10. Even spacing makes the cubic linear, so position 0.5 is exactly z 5.
        const glm::vec3 t(0, 0, 10.0f / 3.0f);
        path->SetWaypoints({{{0, 0, 0}, t, 0}, {{0, 0, 10}, t, 0}, {{0, 0, 20}, t, 0}});
        path->SetLooped(looped);
        return path;
    }
    // A bend: along +z, then turning to +x.
    CameraPath* Bend() {
        auto* path = Make("bend")->AddComponent<CameraPath>();
        path->SetWaypoints(
            {{{0, 0, 0}, {0, 0, 4}, 0}, {{10, 0, 10}, {4, 0, 0}, 0}, {{20, 0, 12}, {3, 0, 1}, 0}});
        return path;
    }
};

TEST_F(CameraPathTest, EvaluatesAtWaypointsAndBetweenInEveryUnit) {
    CameraPath* path = Straight();
    // Three waypoints on an open path make two segments, so positions run from 0 to 2.
    EXPECT_FLOAT_EQ(path->MaxPos(), 2.0f);
    EXPECT_NEAR(path->PathLength(), 20.0f, 1e-3f);

    struct Case {
        float pos;
        PathUnits units;
        glm::vec3 expected;
    };
    // Normalized 0.25 is a quarter of the length 20, so z 5. The last row's two entries lie
    // outside the path: distance -4 clamps to the start and waypoint position 99 clamps to the
    // last waypoint.
    const Case cases[] = {
        {0.0f, PathUnits::PathUnits, {0, 0, 0}},      {1.0f, PathUnits::PathUnits, {0, 0, 10}},
        {2.0f, PathUnits::PathUnits, {0, 0, 20}},     {0.5f, PathUnits::PathUnits, {0, 0, 5}},
        {1.25f, PathUnits::PathUnits, {0, 0, 12.5f}}, {15.0f, PathUnits::Distance, {0, 0, 15}},
        {3.0f, PathUnits::Distance, {0, 0, 3}},       {0.25f, PathUnits::Normalized, {0, 0, 5}},
        {-4.0f, PathUnits::Distance, {0, 0, 0}},      {99.0f, PathUnits::PathUnits, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " units " << static_cast<int>(c.units));
        ExpectNear(path->EvaluatePositionAtUnit(c.pos, c.units), c.expected);
        // Only the direction is compared, since the tangent's length depends on how the curve is
        // parametrized. It has to be non-zero at the clamped ends too, or normalizing would give
        // NaN.
        ExpectNear(glm::normalize(path->EvaluateTangentAtUnit(c.pos, c.units)), {0, 0, 1});
    }
    // One segment is 10 units long here, so position 1.5 is distance 15, and distance 5 is
    // position 0.5.
    EXPECT_NEAR(path->FromPathNativeUnits(1.5f, PathUnits::Distance), 15.0f, 1e-3f);
    EXPECT_NEAR(path->ToNativePathUnits(5.0f, PathUnits::Distance), 0.5f, 1e-4f);
}

TEST_F(CameraPathTest, ACurvedPathPassesItsWaypointsWithTheirTangentsAndConvertsBothWays) {
    CameraPath* path = Bend();
    const auto& wps = path->waypoints();
    // Whole-number positions fall on the waypoints themselves: position 1 is waypoint 1.
    for (std::size_t i = 0; i < wps.size(); ++i) {
        ExpectNear(path->EvaluatePosition(static_cast<float>(i)), wps[i].position);
        ExpectNear(glm::normalize(path->EvaluateTangent(static_cast<float>(i))),
                   glm::normalize(wps[i].tangent));
    }
    // Longer than the chords, shorter than the control polygon.
    const float chords =
        glm::length(wps[1].position - wps[0].position) + glm::length(wps[2].position - wps[1].position);
    // The chords are about 14.14 and 10.20, together 24.34, which puts the accepted length between
    // 24.34 and about 29.2.
    EXPECT_GT(path->PathLength(), chords);
    EXPECT_LT(path->PathLength(), chords * 1.2f);
    // The distances stay below the chord total of 24.34, so none is clamped and the round trip has
    // to return the number it began with.
    for (float d : {0.0f, 3.3f, 10.0f, 14.2f, 21.0f}) {
        const float native = path->ToNativePathUnits(d, PathUnits::Distance);
        EXPECT_NEAR(path->FromPathNativeUnits(native, PathUnits::Distance), d, 1e-3f) << d;
    }
    // Distance along the curve grows with the position.
    float last = -1;
    // The comparison is strict, so a stretch where the distance stands still would fail. Starting
    // last at -1 lets the first distance, 0, pass.
    for (float p = 0; p <= 2.0f; p += 0.1f) {
        const float d = path->FromPathNativeUnits(p, PathUnits::Distance);
        EXPECT_GT(d, last);
        last = d;
    }
}

TEST_F(CameraPathTest, PlacementOfThePathObjectCountsForPointsAndDistances) {
    CameraPath* path = Straight();
    path->transform()->SetPosition({5, 1, 0});
    path->transform()->SetEulerAngles({0, 90, 0});  // +z of the path points along world +x
    path->transform()->SetLocalScale({2, 2, 2});
    // Lengths are measured in world space, so scale 2 turns 20 units into 40.
    EXPECT_NEAR(path->PathLength(), 40.0f, 1e-2f);
    // Waypoint 1 is at local z 10. Scaling makes that 20, the turn sends it along +x, and the
    // offset of 5 brings it to x 25. In the next check distance 10 is already in world units, so
    // it is not scaled again and gives x 15.
    ExpectNear(path->EvaluatePosition(1.0f), {25, 1, 0}, 1e-2f);
    ExpectNear(path->EvaluatePositionAtUnit(10.0f, PathUnits::Distance), {15, 1, 0}, 1e-2f);
    ExpectNear(path->EvaluateOrientation(0.5f) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(CameraPathTest, LoopedPathsWrapAndOpenPathsClamp) {
    CameraPath* open = Straight(false);
    CameraPath* loop = Straight(true);
    // The closing segment from the last waypoint to the first counts as a third one, so the same
    // three waypoints reach position 3 instead of 2.
    EXPECT_FLOAT_EQ(loop->MaxPos(), 3.0f);
    // The closing segment runs from (0,0,20) back to the start; leaving and arriving along +z it
    // overshoots both ends a little (about 0.56 units each).
    EXPECT_NEAR(loop->PathLength(), 41.13f, 0.05f);
    EXPECT_FLOAT_EQ(open->StandardizePos(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(open->StandardizePos(7.0f), 2.0f);
    // Wrapping uses the period 3: 3.5 - 3 is 0.5, and -0.5 + 3 is 2.5. Negative input must come
    // out positive, which a plain fmod would not do.
    EXPECT_NEAR(loop->StandardizePos(3.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(loop->StandardizePos(-0.5f), 2.5f, 1e-5f);
    ExpectNear(loop->EvaluatePosition(3.5f), loop->EvaluatePosition(0.5f));
    // In distance units the period is the path's length, so 2 units past the end is 2 units from
    // the start.
    EXPECT_NEAR(loop->StandardizeUnit(loop->PathLength() + 2.0f, PathUnits::Distance), 2.0f, 1e-3f);
}

TEST_F(CameraPathTest, OrientationFollowsTheTangentAndTheRoll) {
    CameraPath* path = Bend();
    // Waypoint 1 has the tangent (4, 0, 0), so local +z must point along world +x, with up still
    // +y while the roll is 0.
    const glm::quat q = path->EvaluateOrientation(1.0f);
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});

    // This is a copy; the new rolls reach the path only through SetWaypoints.
    auto wps = path->waypoints();
    for (auto& w : wps)
        w.roll = 90.0f;
    path->SetWaypoints(wps);
    const glm::quat rolled = path->EvaluateOrientation(1.0f);
    ExpectNear(rolled * glm::vec3(0, 0, 1), {1, 0, 0});
    // A quarter roll makes the new up perpendicular to the old one. The check leaves open to which
    // side it leans.
    EXPECT_NEAR(std::abs(glm::dot(rolled * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0))), 0.0f, 1e-3f)
        << "rolled a quarter turn";
}

TEST_F(CameraPathTest, CartRunsAtItsSpeedInItsUnitsAndStopsAtTheEnd) {
    CameraPath* path = Straight();
    auto* cart = Make("cart")->AddComponent<PathCart>();
    cart->SetPath(path);
    cart->SetSpeed(6.0f);
    Steps(30, 0.1);  // 3 s
    // No units are set before this, and the result shows that the cart starts out in distance
    // units: 6 units per second for 3 s is 18.
    EXPECT_NEAR(cart->position(), 18.0f, 1e-3f);
    ExpectNear(cart->transform()->position(), {0, 0, 18});
    ExpectNear(cart->transform()->forward(), {0, 0, 1});
    // Another second would carry the cart to 24, past the length of 20, so it has to stop exactly
    // at the end.
    Steps(10, 0.1);
    EXPECT_FLOAT_EQ(cart->position(), path->PathLength()) << "an open path ends the run at its length";
    EXPECT_TRUE(cart->AtEnd());

    // In waypoint units, stopped and disabled carts hold still.
    cart->SetPositionUnits(PathUnits::PathUnits);
    cart->SetPosition(0.5f);
    cart->SetSpeed(0.5f);
    Steps(10, 0.1);
    EXPECT_NEAR(cart->position(), 1.0f, 1e-4f);
    ExpectNear(cart->transform()->position(), {0, 0, 10});
    cart->SetEnabled(false);
    Steps(10, 0.1);
    EXPECT_NEAR(cart->position(), 1.0f, 1e-4f);
}

TEST_F(CameraPathTest, FixedStepCartsMoveByThePhysicsClock) {
    CameraPath* path = Straight();
    auto* cart = Make("cart")->AddComponent<PathCart>();
    cart->SetPath(path);
    cart->SetUpdateMethod(PathCart::UpdateMethod::FixedUpdate);
    cart->SetSpeed(1.0f);
    world.time().SetTimeScale(0.5f);
    Steps(20, 0.1);  // 2 s real, 1 s game: 50 fixed steps of 0.02 s
    // The tolerance is just over one fixed step of 0.02 units, since rounding in the accumulated
    // time may leave the run one step short or long.
    EXPECT_NEAR(cart->position(), 1.0f, 0.021f);
}

TEST_F(CameraPathTest, PathAndCartLoadFromATemplateWithTheCartBoundToItsPath) {
    // The cart names its path by the string "path", a sibling in the same template, so loading has
    // to resolve that name to the CameraPath of this instance. The tangents of length 1 are a
    // third of the 3 unit segment, which again gives even speed.
    auto tmpl = Template::FromJson(nlohmann::json::parse(R"({"name": "rig", "children": [
        {"name": "path", "components": [{"type": "CameraPath", "fields": {"looped": false,
            "waypoints": [{"position": [0,0,0], "tangent": [1,0,0]}, {"position": [3,0,0], "tangent": [1,0,0]}]}}]},
        {"name": "cart", "components": [{"type": "PathCart", "fields": {"path": "path", "positionUnits": 0,
            "speed": 0.5, "position": 0.5}}]}]})"),
                                   "test/rig");
    GameObject* rig = world.Instantiate(*tmpl);
    ASSERT_NE(rig, nullptr);
    auto* cart = rig->transform()->Find("cart")->gameObject()->GetComponent<PathCart>();
    auto* path = rig->transform()->Find("path")->gameObject()->GetComponent<CameraPath>();
    // Both pointers are used below, so a failed lookup has to end the test here.
    ASSERT_TRUE(cart && path);
    EXPECT_EQ(cart->path(), path);
    EXPECT_NEAR(path->PathLength(), 3.0f, 1e-3f);
    // One tiny frame lets the cart place itself while moving it by only 0.5 millionths. Position
    // 0.5 is then the middle of the segment, x 1.5.
    Steps(1, 1e-6);
    ExpectNear(cart->transform()->position(), {1.5f, 0, 0});
}

}  // namespace
