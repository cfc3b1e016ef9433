/*
 * Checks what scene queries return: casts of rays, spheres and capsules, sphere overlaps and
 * closest points. Most tests place unit boxes along the z axis and cast from the origin, so an
 * expected distance is the box centre minus 0.5, and minus the cast radius where there is one. No
 * test here runs a simulation step, so each result depends on the query seeing the scene as it was
 * just set up or changed. Expected hits are compared by collider pointer or by object name.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class PhysicsQueryTest : public testing_support::WorldTest {
protected:
    // Returns the collider rather than the object, so that a test can compare it directly with the
    // collider in a hit.
    BoxCollider* Box(const std::string& name, const glm::vec3& at, int layer = 0,
                     const glm::vec3& size = glm::vec3(1)) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // Three unit boxes on the z axis at 5, 10 and 15, on layers 11, 12 and 19.
    void ThreeBoxes() {
        boxes = {Box("near", {0, 0, 5}, 11), Box("middle", {0, 0, 10}, 12), Box("far", {0, 0, 15}, 19)};
    }
    // ThreeBoxes fills this in order of distance from the origin, so boxes[i] is also the expected
    // hit i of a cast along +z. It stays empty in tests that do not call it.
    std::vector<BoxCollider*> boxes;
};

TEST_F(PhysicsQueryTest, SphereCastAllFindsEveryBoxNearestFirstWithDistances) {
    ThreeBoxes();
    const float radius = 0.1f;
    const auto hits = Physics::SphereCastAll({0, 0, 0}, radius, {0, 0, 1}, 200.0f, PhysicsLayers::kAll);
    ASSERT_EQ(hits.size(), 3u);
    // The distance is how far the sphere's centre travels before its surface touches: for the
    // first box 5 - 0.5 - 0.1 = 4.4.
    const float expected[] = {4.5f - radius, 9.5f - radius, 14.5f - radius};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider.Get(), boxes[i]) << i;
        EXPECT_NEAR(hits[i].distance, expected[i], 0.02f) << i;
        // The point lies on the box's face, one radius beyond the sphere's centre: 4.4 + 0.1 =
        // 4.5.
        EXPECT_NEAR(hits[i].point.z, expected[i] + radius, 0.02f) << i;
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-3f) << i;
    }
    // The direction needs no normalising by the caller.
    const auto scaled = Physics::SphereCastAll({0, 0, 0}, radius, {0, 0, 7}, 200.0f, PhysicsLayers::kAll);
    ASSERT_EQ(scaled.size(), 3u);
    // With a direction of length 7 the distance is still in world units, not in multiples of the
    // vector.
    EXPECT_NEAR(scaled[0].distance, expected[0], 0.02f);
}

TEST_F(PhysicsQueryTest, LayerMasksExcludeColliders) {
    ThreeBoxes();
    struct Case {
        LayerMask mask;
        std::vector<std::string> names;
    };
    // The number in the last case is 512 + 2048 + 4096 + 262144 + 2097152 + 8388608. It has no bit
    // for layer 19, so the far box drops out.
    const Case cases[] = {
        {PhysicsLayers::Mask({12}), {"middle"}},
        {PhysicsLayers::Mask({11, 19}), {"near", "far"}},
        {PhysicsLayers::Mask({9, 18, 21}), {}},
        // The game's mask of a penetrating bullet: 9, 11, 12, 18, 21 and 23.
        {10754560, {"near", "middle"}},
    };
    for (const Case& c : cases) {
        const auto hits = Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 200.0f, c.mask);
        std::vector<std::string> names;
        for (const auto& h : hits)
            names.push_back(h.gameObject()->name());
        // Comparing whole vectors checks the order as well as the set of names.
        EXPECT_EQ(names, c.names) << "mask " << c.mask;
        RaycastHit hit;
        // The single ray must agree with the collecting cast: it hits exactly when the list has an
        // entry, and then reports the first.
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 200.0f, c.mask);
        EXPECT_EQ(any, !c.names.empty());
        // For a mask that matches nothing there is no hit to read, and front() on an empty vector
        // is undefined.
        if (any) {
            EXPECT_EQ(hit.gameObject()->name(), c.names.front());
        }
    }
}

TEST_F(PhysicsQueryTest, SingleCastsReportTheNearestAndRespectReach) {
    ThreeBoxes();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsLayers::kAll));
    EXPECT_EQ(hit.collider.Get(), boxes[0]);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The near face is at 4.5, just beyond this reach.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, PhysicsLayers::kAll));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit, 100.0f, PhysicsLayers::kAll));
    EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
    // A zero direction finds nothing rather than casting NaNs.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100.0f, PhysicsLayers::kAll));
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 0}, 100.0f, PhysicsLayers::kAll).empty());
    // Sideways of the boxes: a miss.
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsLayers::kAll));
}

TEST_F(PhysicsQueryTest, CastStartingInsideAColliderReportsItAtZeroOnlyWhenCollectingAll) {
    ThreeBoxes();
    // The sphere starts at the centre of the near box.
    const auto all = Physics::SphereCastAll({0, 0, 5}, 0.1f, {0, 0, 1}, 200.0f, PhysicsLayers::kAll);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider.Get(), boxes[0]);
    EXPECT_EQ(all[0].distance, 0.0f);
    // A collider that overlaps the start has no point of first touch. The point is therefore zero,
    // not the start position, and callers must look at the distance before using it.
    EXPECT_EQ(all[0].point, glm::vec3(0.0f));
    // The normal of such a hit is the reversed cast direction.
    EXPECT_NEAR(all[0].normal.z, -1.0f, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.1f, {0, 0, 1}, hit, 200.0f, PhysicsLayers::kAll));
    // A single cast passes over the collider it starts in and reports the next one along the way.
    EXPECT_EQ(hit.collider.Get(), boxes[1]);
}

TEST_F(PhysicsQueryTest, CapsuleCastAllSweepsTheWholeCapsule) {
    // Two boxes side by side; a capsule spanning both hits both, a ray between them neither.
    BoxCollider* left = Box("left", {-2, 0, 6});
    BoxCollider* right = Box("right", {2, 0, 6});
    const auto hits =
        Physics::CapsuleCastAll({-2, 0, 0}, {2, 0, 0}, 0.1f, {0, 0, 1}, 6.0f, PhysicsLayers::kAll);
    ASSERT_EQ(hits.size(), 2u);
    // Both boxes are touched at the same distance, so their order in the result is not fixed and
    // each is searched for instead.
    std::vector<Collider*> found{hits[0].collider.Get(), hits[1].collider.Get()};
    EXPECT_NE(std::find(found.begin(), found.end(), left), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), right), found.end());
    // The near faces are at z 5.5, less the capsule's radius of 0.1.
    EXPECT_NEAR(hits[0].distance, 5.4f, 0.02f);
    // The boxes end at x -1.5 and 1.5, which leaves the ray at x 0 a gap.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, PhysicsLayers::kAll));
    // Too short to reach.
    EXPECT_TRUE(
        Physics::CapsuleCastAll({-2, 0, 0}, {2, 0, 0}, 0.1f, {0, 0, 1}, 5.0f, PhysicsLayers::kAll).empty());
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsEachColliderOnceByLayer) {
    Box("a", {1, 0, 0}, 19);
    Box("b", {-1.2f, 0, 0}, 19);
    Box("c", {0, 0, 3}, 19);
    Box("d", {0, 1, 0}, 25);
    // Sorting makes the comparison independent of the order in which overlaps are returned.
    const auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // From the origin the nearest faces are 0.5 away for a and d, 0.7 for b and 2.5 for c, so c
    // alone lies outside a radius of 1. Without a mask, both layers 19 and 25 are searched.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, PhysicsLayers::Mask(19))),
              (std::vector<std::string>{"a", "b"}));
    // The nearest faces are 0.5 away, so this sphere touches nothing.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.4f)), std::vector<std::string>{});
}

TEST_F(PhysicsQueryTest, TriggersAreHitByQueriesUnlessAskedOtherwise) {
    BoxCollider* box = Box("trigger", {0, 0, 5});
    box->SetIsTrigger(true);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, PhysicsLayers::kAll));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, PhysicsLayers::kAll,
                                  QueryTriggerInteraction::Ignore));
    // This changes the default for queries that do not say how to treat triggers. The last check
    // shows that an explicit Collide takes precedence over it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, PhysicsLayers::kAll));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, PhysicsLayers::kAll,
                                 QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsQueryTest, QueriesFollowMovedScaledDisabledAndDestroyedColliders) {
    BoxCollider* box = Box("box", {0, 0, 5});
    RaycastHit hit;
    // The box moves after its collider was added and no step follows, so the query has to pick up
    // the new place itself.
    box->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, PhysicsLayers::kAll));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    box->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, PhysicsLayers::kAll));
    // The depth of 1 scaled by 4 gives a half depth of 2, so the near face is at 8 - 2 = 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, PhysicsLayers::kAll));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, PhysicsLayers::kAll));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, PhysicsLayers::kAll));
    box->gameObject()->SetActive(true);
    // This hit is kept on purpose: its collider handle is tested again once the object is gone.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, PhysicsLayers::kAll));
    world.DestroyImmediate(box->gameObject());
    // The handle reads as empty after the destruction instead of pointing at freed memory, so
    // stored hits can be tested before use.
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, PhysicsLayers::kAll));
    EXPECT_EQ(world.Service<PhysicsWorld>().colliderCount(), 0u);
}

TEST_F(PhysicsQueryTest, CollidersOfABodyAreFoundAsThemselves) {
    // A body with two child colliders: hits name the child collider, the transform is the body's.
    GameObject* root = Make("body");
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* head = Make("head", root->transform());
    head->transform()->SetLocalPosition({0, 0, 5});
    head->SetLayer(12);
    head->AddComponent<SphereCollider>();
    GameObject* chest = Make("chest", root->transform());
    chest->transform()->SetLocalPosition({0, 0, 10});
    chest->SetLayer(11);
    chest->AddComponent<BoxCollider>();
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, PhysicsLayers::kAll);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), head);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_EQ(hits[1].gameObject(), chest);
    // A hit's gameObject() is the collider's own object, while transform() is that of the body it
    // belongs to. Code that needs the part that was struck must use gameObject().
    EXPECT_EQ(hits[0].transform(), root->transform());
    EXPECT_EQ(hits[0].rigidbody(), root->GetComponent<Rigidbody>());
    // Per-collider layers still select.
    const auto chestOnly = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, PhysicsLayers::Mask(11));
    ASSERT_EQ(chestOnly.size(), 1u);
    EXPECT_EQ(chestOnly[0].gameObject(), chest);
}

TEST_F(PhysicsQueryTest, ClosestPointOfEachKind) {
    GameObject* boxGo = Make("box");
    boxGo->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    EXPECT_NEAR(glm::distance(Physics::ClosestPoint({5, 0, 0}, *boxGo->GetComponent<BoxCollider>()),
                              glm::vec3(1, 0, 0)),
                0, 1e-5f);
    // A point already inside comes back unchanged rather than being pushed to the surface.
    EXPECT_EQ(boxGo->GetComponent<BoxCollider>()->ClosestPoint({0.5f, 0, 0}), glm::vec3(0.5f, 0, 0));

    GameObject* sphereGo = Make("sphere");
    sphereGo->transform()->SetPosition({0, 10, 0});
    sphereGo->AddComponent<SphereCollider>()->SetRadius(2);
    // Centre at y 10 plus the radius of 2.
    EXPECT_NEAR(glm::distance(sphereGo->GetComponent<SphereCollider>()->ClosestPoint({0, 20, 0}),
                              glm::vec3(0, 12, 0)),
                0, 1e-5f);

    GameObject* capsuleGo = Make("capsule");
    capsuleGo->transform()->SetPosition({10, 0, 0});
    auto* capsule = capsuleGo->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    // The height of 4 includes the round caps, so the straight part runs from y -1.5 to 1.5. A
    // point beside it at y 1 maps to the side, half a unit from the axis.
    EXPECT_NEAR(glm::distance(capsule->ClosestPoint({13, 1, 0}), glm::vec3(10.5f, 1, 0)), 0, 1e-5f);
    // From above, the nearest point is the tip of the cap, at half the height.
    EXPECT_NEAR(glm::distance(capsule->ClosestPoint({10, 9, 0}), glm::vec3(10, 2, 0)), 0, 1e-5f);

    GameObject* hullGo = Make("hull");
    hullGo->transform()->SetPosition({0, 0, 20});
    auto* hull = hullGo->AddComponent<MeshCollider>();
    std::vector<glm::vec3> cube;
    // The three low bits of i choose the signs of x, y and z, which gives the eight corners. For
    // example, i = 5 is binary 101 and yields (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        cube.push_back({i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1});
    hull->SetPoints(cube);
    // The hull is centred on z 20 and reaches 1 unit each way. The tolerance is wider than for the
    // box, sphere and capsule above.
    EXPECT_NEAR(glm::distance(hull->ClosestPoint({0, 0, 25}), glm::vec3(0, 0, 21)), 0, 1e-3f);
    EXPECT_EQ(hull->ClosestPoint({0, 0, 20.5f}), glm::vec3(0, 0, 20.5f));

    GameObject* ground = Make("ground");
    ground->AddComponent<PlaneCollider>();
    // The plane lies at y 0, so the nearest point keeps x and z and drops the height.
    EXPECT_EQ(ground->GetComponent<PlaneCollider>()->ClosestPoint({3, 4, 5}), glm::vec3(3, 0, 5));
}

TEST_F(PhysicsQueryTest, GroundPlaneAndConvexHullAreHit) {
    GameObject* ground = Make("ground");
    ground->SetLayer(18);
    ground->AddComponent<PlaneCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 50.0f, PhysicsLayers::Mask(18)));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    GameObject* shard = Make("shard");
    shard->transform()->SetPosition({0, 0, 10});
    auto* hull = shard->AddComponent<MeshCollider>();
    // A pyramid whose points lie off the object's origin.
    hull->SetPoints({{4, 0, 0}, {6, 0, 0}, {5, 0, 2}, {5, 2, 1}});
    // The sphere travels 0.5 above the ground plane with a radius of 0.05, so although all layers
    // are searched, the plane is never touched and the hull is the single hit.
    const auto hits = Physics::SphereCastAll({5, 0.5f, 0}, 0.05f, {0, 0, 1}, 50.0f, PhysicsLayers::kAll);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider.Get(), hull);
    // The face through (4, 0, 0), (6, 0, 0) and (5, 2, 1) rises 2 units over 1 of depth, so z is y
    // / 2: 0.25 at this height, plus the object's 10.
    EXPECT_NEAR(hits[0].point.z, 10.25f, 0.05f);  // the slanted face at y = 0.5
}

}  // namespace
