/*
 * Exercises mesh colliders as concave triangle meshes and as convex hulls, then uses plain boxes
 * to check that queries notice scene changes and collect long rows of hits. Street builds the
 * shared concave mesh whose triangle order the ray test relies on. Several tests query before any
 * simulation step, so the physics world has to bring its shapes up to date inside the query
 * itself. The log tests capture output before the collider is made, because the number of lines is
 * part of what they check.
 */
#include "engine/fx/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class PhysicsMeshColliderTest : public testing_support::WorldTest {
protected:
    // A street with a trench: a floor at y 0 from x -10 to 10, dropping to y -2 between x -2 and 2
    // (concave: no hull could carry it). Eight triangles, the trench floor being triangles 2 and 3.
    MeshCollider* Street(const glm::vec3& at = glm::vec3(0)) {
        GameObject* go = Make("street");
        go->transform()->SetPosition(at);
        // The casts in the ray test filter on this layer.
        go->SetLayer(18);
        auto* c = go->AddComponent<MeshCollider>();
        auto mesh = std::make_shared<Mesh>("street");
        mesh->SetVertices({{-10, 0, -5},
                           {-2, 0, -5},
                           {-2, 0, 5},
                           {-10, 0, 5},  // left floor
                           {-2, -2, -5},
                           {2, -2, -5},
                           {2, -2, 5},
                           {-2, -2, 5},  // trench floor
                           {2, 0, -5},
                           {10, 0, -5},
                           {10, 0, 5},
                           {2, 0, 5}});  // right floor
        // Each triple a, b, c is wound so that (b - a) x (c - a) points to the open side: up for
        // the floors, towards +x for the wall. Triangles 0 and 1 are the left floor, 4 and 5 the
        // right floor, 6 and 7 the wall. The trench has no right wall.
        mesh->SetTriangles({0, 2,  1, 0, 3,  2,  4, 6, 5, 4, 7, 6,
                            8, 10, 9, 8, 11, 10, 1, 2, 7, 1, 7, 4});  // the trench's left wall
        // A convex hull would close the trench, and a ray falling at x 0 would stop at floor level
        // instead of 2 units lower.
        c->SetConvex(false);
        c->SetMesh(*mesh);
        return c;
    }
};

TEST_F(PhysicsMeshColliderTest, RayOntoAConcaveStaticMeshHitsItsTriangle) {
    MeshCollider* street = Street({0, 1, 0});
    struct Case {
        float x;
        float y;       // of the hit
        int triangle;  // the first of the two triangles of that floor
    };
    // The street is raised by 1, so the floors lie at y 1 and the trench floor at y -1.
    const Case cases[] = {{-6, 1, 0}, {0, -1, 2}, {6, 1, 4}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.x, 10, 1}, {0, -1, 0}, hit, 50.0f, PhysicsLayers::Mask(18))) << c.x;
        EXPECT_EQ(hit.collider.Get(), street);
        EXPECT_NEAR(hit.point.y, c.y, 1e-3f) << c.x;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << c.x;
        // The diagonal shared by two floor triangles crosses z 0 at these x values. The rays fall
        // at z 1, off that edge, but either triangle of the pair is accepted.
        EXPECT_TRUE(hit.triangleIndex == c.triangle || hit.triangleIndex == c.triangle + 1)
            << c.x << " hit triangle " << hit.triangleIndex;
    }
    // Sideways into the trench wall.
    RaycastHit wall;
    // The raised trench spans y -1 to 1, so a ray at y 0 meets the wall halfway up.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, wall, 50.0f, PhysicsLayers::Mask(18)));
    EXPECT_NEAR(wall.point.x, -2.0f, 1e-3f);
    EXPECT_GE(wall.triangleIndex, 6);
    // The nearest point works on triangles too.
    const glm::vec3 p = street->ClosestPoint({0, 5, 0});
    // The trench rim at (-2, 1, 0) is about 4.47 away and the trench floor straight below is 6
    // away, so the rim wins.
    EXPECT_NEAR(p.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsMeshColliderTest, BallsRollIntoTheTrenchAndStayOnTheMesh) {
    Street();
    GameObject* ball = Make("ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>()->SetMass(1);
    // Three seconds is ample: the 4.5 unit drop takes just under one.
    Steps(150, 0.02);
    // The trench floor at -2 plus the radius of 0.5.
    EXPECT_NEAR(ball->transform()->position().y, -1.5f, 0.05f);
}

TEST_F(PhysicsMeshColliderTest, DegenerateHullsAreReportedOnceAndGetAThinBox) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        bool hittable;  // from above, at the origin
    };
    // The first three sets enclose no volume, yet a ray from above must hit them, even the line,
    // which has no area either. The empty set has nothing to hit but must still be reported.
    const Case cases[] = {
        {"flat", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, true},
        {"three", {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, true},
        {"line", {{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}}, true},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's message out of the next count.
        testing_support::LogCapture log;
        GameObject* go = Make(c.name);
        auto* hull = go->AddComponent<MeshCollider>();
        hull->SetPoints(c.points);
        // This query runs before any step, so the shape is needed here first. The steps that
        // follow must not report the problem again, which is why the lines are counted after both.
        EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, PhysicsLayers::kAll), c.hittable) << c.name;
        Steps(3);
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_TRUE(log.Contains(std::string("mesh collider on '") + c.name + "'")) << log.lines[0];
        // All cases sit at the origin, so a hull left behind would be hit by the next ray and
        // spoil the empty case.
        world.DestroyImmediate(go);
    }
}

TEST_F(PhysicsMeshColliderTest, AConcaveMeshOnARigidBodyUsesItsHullWithOneError) {
    testing_support::LogCapture log;
    GameObject* crate = Make("crate");
    auto* c = crate->AddComponent<MeshCollider>();
    c->SetConvex(false);
    c->SetMesh(*Mesh::MakeCube(1.0f));
    // The body arrives after the mesh was set as not convex, so the collider has to reconsider its
    // shape when it joins a body.
    crate->AddComponent<Rigidbody>();
    Steps(5);
    EXPECT_TRUE(log.Contains("mesh collider on 'crate' is not convex but belongs to a rigid body"));
    EXPECT_EQ(log.lines.size(), 1u);
    // The ray reaches down to y -5, which leaves room for the crate having fallen during the
    // steps.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, PhysicsLayers::kAll));
}

// Synchronisation by change lists: only what moved is looked at, and every kind of change is seen.
TEST_F(PhysicsMeshColliderTest, QueriesSeeEveryKindOfChangeWithoutAStep) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent->transform());
    auto* box = child->AddComponent<BoxCollider>();
    // Bystanders at x 100, 103, 106 and so on, well away from the boxes being changed.
    std::vector<GameObject*> still;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = Make("still");
        go->transform()->SetPosition({100.0f + static_cast<float>(i) * 3, 0, 0});
        go->AddComponent<BoxCollider>();
        still.push_back(go);
    }
    RaycastHit hit;
    // Casts against layer 0 alone, so a collider moved to another layer counts as a miss.
    const auto down = [&](float x) {
        return Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 20.0f, PhysicsLayers::Mask(0));
    };
    EXPECT_TRUE(down(0));
    parent->transform()->SetPosition({7, 0, 0});  // an inherited move
    EXPECT_FALSE(down(0));
    EXPECT_TRUE(down(7));
    child->SetLayer(3);  // a layer change
    EXPECT_FALSE(down(7));
    child->SetLayer(0);
    box->SetSize({5, 1, 1});  // a shape change
    // Centred on x 7, the widened box spans 4.5 to 9.5; at its former unit width it ended at 7.5.
    EXPECT_TRUE(down(9));
    child->transform()->SetParent(nullptr, false);  // a re-parent keeps the local placement
    EXPECT_TRUE(down(0));
    world.DestroyImmediate(still[3]);  // a collider freed while listed as changed
    // No query runs between the move and the destruction, so the change is still pending when the
    // collider goes. The next query must cope with that.
    still[4]->transform()->SetPosition({0, 0, 40});
    world.DestroyImmediate(still[4]);
    EXPECT_FALSE(Physics::Raycast({109, 5, 0}, {0, -1, 0}, 20.0f, PhysicsLayers::Mask(0)));
    // The neighbour still[5] stands at x 115 and must survive the removal of the two before it.
    EXPECT_TRUE(Physics::Raycast({115, 5, 0}, {0, -1, 0}, 20.0f, PhysicsLayers::Mask(0)));
}

TEST_F(PhysicsMeshColliderTest, AllHitsOfALongRowAreEachKeptOnceNearestFirst) {
    for (int i = 0; i < 400; ++i) {
        GameObject* go = Make("row");
        go->transform()->SetPosition({0, 0, 2.0f + static_cast<float>(i) * 2});
        go->AddComponent<BoxCollider>();
    }
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 2000.0f, PhysicsLayers::kAll);
    ASSERT_EQ(hits.size(), 400u);
    // Strictly increasing distances also rule out duplicates, since the same box reported twice
    // would give two equal values.
    for (std::size_t i = 1; i < hits.size(); ++i)
        ASSERT_LT(hits[i - 1].distance, hits[i].distance);
    // The last box is centred at z 800, so its near face is at 799.5.
    EXPECT_NEAR(hits.back().distance, 799.5f, 1e-2f);
}

}  // namespace
