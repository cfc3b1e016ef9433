#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/Harness.h"

using namespace engine;

namespace {

std::vector<glm::vec3> UnitCube() {
    std::vector<glm::vec3> p;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) p.emplace_back(x, y, z);
    return p;
}

struct Shrink {
    const char* name;
    float scale;         // the world scale the piece is tweened to
    bool onChild;        // the hull sits on a turned child of the body (a compound), not on the body itself
};

// A hull piece resting on the ground shrinks (as fresh shards do before they go) and grows back:
// the shape follows the scale, the piece stays a body that rests on the ground, and its top is where
// a ray finds it.
class PhysicsScaledHullTest : public testing_support::WorldTest, public ::testing::WithParamInterface<Shrink> {};

TEST_P(PhysicsScaledHullTest, TheShapeFollowsTheScaleAndThePieceKeepsResting) {
    GameObject* ground = Make("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* piece = Make("piece");
    piece->transform()->SetPosition({0, 0.52f, 0});
    GameObject* holder = piece;
    if (GetParam().onChild) {
        holder = Make("hull", piece->transform());
        holder->transform()->SetLocalEulerAngles({0, 45, 0});
    }
    holder->AddComponent<MeshCollider>()->SetPoints(UnitCube());
    Rigidbody* body = piece->AddComponent<Rigidbody>();
    Steps(60);
    EXPECT_NEAR(piece->transform()->position().y, 0.5f, 0.05f);

    const float target = GetParam().scale;
    for (int i = 1; i <= 60; ++i) {
        const float s = 1.0f + (target - 1.0f) * static_cast<float>(i) / 60.0f;
        piece->transform()->SetLocalScale(glm::vec3(s));
        Steps(1);
    }
    Steps(90);
    const float half = 0.5f * target;
    EXPECT_NEAR(piece->transform()->position().y, half, 0.03f + 0.1f * half) << "rests on the ground";
    EXPECT_NEAR(piece->transform()->position().x, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), holder);
    EXPECT_NEAR(hit.point.y, 2 * half, 0.03f + 0.1f * half) << "the ray meets the shrunk top";
    EXPECT_FALSE(Physics::Raycast({0.5f * half + 0.3f, 5, 0}, {0, -1, 0}, hit, 4.9f)) << "nothing beside it";

    piece->transform()->SetLocalScale(glm::vec3(1.0f));
    Steps(90);
    EXPECT_NEAR(piece->transform()->position().y, 0.5f, 0.05f) << "grown back, it stands on the ground again";
    EXPECT_TRUE(body->gameObject()->GetComponent<Rigidbody>() == body);
}

INSTANTIATE_TEST_SUITE_P(Scales, PhysicsScaledHullTest,
                         ::testing::Values(Shrink{"Half", 0.5f, false}, Shrink{"Tenth", 0.1f, false},
                                           Shrink{"BeyondTheRescaleRange", 0.015f, false},
                                           Shrink{"HalfOnATurnedChild", 0.5f, true},
                                           Shrink{"TenthOnATurnedChild", 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsScaledHull, AStaticHullFollowsItsScaleForQueries) {
    World world;
    GameObject* rock = world.CreateGameObject("rock");
    rock->AddComponent<MeshCollider>()->SetPoints(UnitCube());
    RaycastHit hit;
    for (float s : {1.0f, 2.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(s);
        rock->transform()->SetLocalScale({s, s, s});
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
        EXPECT_NEAR(hit.point.y, 0.5f * s, 0.03f);
    }
}

}  // namespace
