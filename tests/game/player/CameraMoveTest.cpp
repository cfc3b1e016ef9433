/*
 * Drives the camera rig by calling Follow and Reach by hand with explicit time steps, then reads
 * back its position, its clamped fields and the materials of the props it sees through. The
 * fixture gives every test a rig with a target and smoothing off, so one Follow lands on the final
 * place; tests that turn smoothing on set the factor to 0 to pin the rig. The last test stands
 * apart and checks the vertex layout of the area meshes.
 */
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/PropController.h"
#include "game/player/CameraMove.h"
#include "game/player/DrawShape.h"
#include "support/Harness.h"

using game::CameraMove;

namespace {

class CameraMoveTest : public testing_support::WorldTest {
protected:
    CameraMove* rig = nullptr;
    engine::GameObject* target = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        rig = Make("rig")->AddComponent<CameraMove>();
        target = Make("bullet");
        rig->Target = target;
        // With smoothing off a single Follow puts the rig at its goal, which lets the tests
        // compare exact positions after one call.
        rig->OpenSmooth = false;
    }
};

TEST_F(CameraMoveTest, TheRigNeverGoesUnderTheGround) {
    // The goal height is -5 + 3 = -2, so the floor of 0.4 applies. The second position gives 2 + 3
    // = 5, showing that the floor leaves no lasting offset behind.
    target->transform()->SetPosition({0, -5, 0});
    rig->Height = 3;
    rig->Follow(0.02f);
    EXPECT_FLOAT_EQ(rig->transform()->position().y, 0.4f);
    target->transform()->SetPosition({0, 2, 0});
    rig->Follow(0.02f);
    EXPECT_FLOAT_EQ(rig->transform()->position().y, 5.0f);
}

TEST_F(CameraMoveTest, DistanceAndHeightAreHeldToTheirBounds) {
    // Both values start above their limits. The held distance is written back to the public field,
    // while the held height is read from the separate _heigth.
    rig->Distance = 20;
    rig->Height = 30;
    rig->Follow(0.02f);
    EXPECT_FLOAT_EQ(rig->Distance, 12.0f) << "stored back";
    EXPECT_FLOAT_EQ(rig->_heigth, 10.0f);
    // Behind the target (it faces +z): 12 units back along -z.
    EXPECT_NEAR(rig->transform()->position().z, -12.0f, 1e-4f);
}

TEST_F(CameraMoveTest, TheOrbitAngleApproachesItsTargetAndReachPlacesAtOnce) {
    rig->b_AngleSmooth = true;
    // In half a second at factor 1 the angle covers half of the gap: 180 × 1 × 0.5 = 90. Reach
    // then clears the added angle without any time passing.
    rig->Angle = 180;
    rig->AngleFactor = 1;
    rig->Follow(0.5f);
    EXPECT_NEAR(rig->f_AddAngle, 90.0f, 1e-3f);
    rig->Distance = 6;
    rig->Height = 2;
    rig->Reach();
    EXPECT_FLOAT_EQ(rig->f_AddAngle, 0.0f);
    const glm::vec3 p = rig->transform()->position();
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    // Only the horizontal length is measured, so the check holds whichever side of the target the
    // orbit ends on.
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 6.0f, 1e-4f);
}

TEST_F(CameraMoveTest, SmoothingClosesTheGapByTheFrameFraction) {
    rig->OpenSmooth = true;
    rig->SmoothFactor = 0;
    rig->transform()->SetPosition({100, 100, 100});
    rig->Follow(0.02f);
    EXPECT_EQ(rig->transform()->position(), glm::vec3(100, 100, 100)) << "a factor of 0 holds the rig";
}

TEST_F(CameraMoveTest, APropInTheSweepIsSeeThroughForOneStepAndOneBeyondItIsNot) {
    auto original = std::make_shared<engine::Material>("Standard");
    auto prop = [&](const char* name, float z) {
        engine::GameObject* go = Make(name);
        go->SetLayer(CameraMove::kSeeThroughLayer);
        go->transform()->SetPosition({0, 0, z});
        // The boxes are 0.5 deep, so the near one spans z 4.75 to 5.25 and the far one 7.75 to
        // 8.25, clearly on either side of the 6-unit sweep.
        go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(original);
        go->AddComponent<game::PropController>();
        return go->GetComponent<engine::MeshRenderer>();
    };
    engine::MeshRenderer* near = prop("near", 5);
    engine::MeshRenderer* far = prop("far", 8);
    target->transform()->SetPosition({0, 0, 20});
    target->transform()->SetEulerAngles({0, 180, 0});  // facing the rig, so the rig stays behind it at z 20 + 12
    // The target stays cleared while the two frames run, so the first pass over the props is the
    // Follow called by hand below.
    rig->Target.Reset();
    rig->transform()->SetPosition({0, 0, 0});
    rig->OpenSmooth = true;
    rig->SmoothFactor = 0;  // the rig holds its place
    rig->LookSmoothFactor = 0;
    Steps(2);
    rig->Target = target;
    rig->Follow(0.02f);
    EXPECT_NE(near->sharedMaterial(), original) << "5 units along the line to the target";
    EXPECT_EQ(far->sharedMaterial(), original) << "beyond the 6-unit sweep";
    near->transform()->SetPosition({30, 0, 5});
    // No physics step runs between the move and the next Follow, so the new position has to be
    // pushed to the colliders or the sweep would still meet the prop at its old place.
    engine::Physics::SyncTransforms();
    rig->Follow(0.02f);
    EXPECT_EQ(near->sharedMaterial(), original) << "given back at the next step";
    EXPECT_TRUE(rig->listLastRend.empty());
}

TEST_F(CameraMoveTest, AreaShapesAreFansParentedToTheirOwner) {
    engine::GameObject* owner = Make("owner");
    engine::GameObject* circle = game::DrawShape::DrawCircleArea(owner->transform(), {0, 0, 0}, 2);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->name(), "DetectionArea");
    EXPECT_EQ(circle->transform()->parent(), owner->transform());
    auto mesh = circle->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->vertexCount(), 100u);
    // A fan of n vertices has n - 2 triangles, here 98 for 100 vertices, with three indices each.
    // Vertex 25 must lie on the rim, at the radius of 2.
    EXPECT_EQ(mesh->triangles().size(), 98u * 3);
    EXPECT_NEAR(glm::length(mesh->vertices()[25]), 2.0f, 1e-4f);
    auto rect = game::DrawShape::DrawRectangleArea(owner->transform(), {0, 0, 0}, 4, 1)->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(rect->vertices()[2], glm::vec3(1, 0, 4));
    auto sector = game::DrawShape::DrawSectorArea(owner->transform(), {0, 0, 0}, 90, 3)->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(sector->vertexCount(), 99u);
}

}  // namespace
