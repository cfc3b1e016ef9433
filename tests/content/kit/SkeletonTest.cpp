/*
 * Checks the bone layouts of the kit's body plans, then follows a bound mesh from a skeleton to a
 * loaded game object. The parameterised suite builds one skeleton per case and compares names,
 * positions and offsets with figures derived from the requested height and wingspan. The build
 * suite attaches a box to the head bone, writes a template through one world and instantiates it
 * in another. The two halves meet through files in a temporary directory, so writing has to be
 * finished before loading begins.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/builders/BuildContext.h"
#include "content/kit/Materials.h"
#include "content/kit/Palette.h"
#include "content/kit/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "support/Harness.h"

namespace {

using kit::BodyPlan;
namespace bones = kit::bones;

// Names in present must give an index of 0 or more from Find, names in absent a negative one.
struct PlanCase {
    BodyPlan plan;
    float height;
    std::vector<std::string_view> present;
    std::vector<std::string_view> absent;
};

class SkeletonPlanTest : public ::testing::TestWithParam<PlanCase> {};

// "Biped18dm": the plan and the height, so each case says which it is.
std::string PlanCaseName(const ::testing::TestParamInfo<PlanCase>& info) {
    // Indexed by the numeric value of BodyPlan, so the order here has to follow the enumerators.
    static const char* const kPlans[] = {"Biped", "Quadruped", "Winged", "Tail"};
    // Test names may hold only letters, digits and underscores, so 1.8 m is written in whole
    // decimetres as 18 instead of with a decimal point. Two cases with the same plan and height
    // would clash.
    return kPlans[static_cast<int>(info.param.plan)] +
           std::to_string(static_cast<int>(info.param.height * 10)) + "dm";
}

TEST_P(SkeletonPlanTest, HasTheNamedBonesOfItsPlanStandingOnTheGround) {
    const PlanCase& c = GetParam();
    kit::BodyProportions p;
    p.plan = c.plan;
    p.height = c.height;
    // Set for every plan, but only the Winged check below reads a figure from it.
    p.wingspan = 20.0f;
    const kit::Skeleton s = kit::Skeleton::Humanoid(p);
    for (auto name : c.present)
        EXPECT_GE(s.Find(name), 0) << name;
    for (auto name : c.absent)
        EXPECT_LT(s.Find(name), 0) << name;
    for (const kit::Bone& b : s.bones()) {
        EXPECT_GE(b.modelPosition.y, -1e-4f) << b.name << " is below the ground";
        EXPECT_LE(b.modelPosition.y, c.height * 1.25f) << b.name;
        // A negative parent index marks a bone without a parent, whose offset is measured from the
        // origin. The comparison is exact, so a model position has to be the plain sum of offsets,
        // with no rotation in between.
        const glm::vec3 parent = b.parent >= 0 ? s.bone(b.parent).modelPosition : glm::vec3(0.0f);
        EXPECT_EQ(parent + b.localPosition, b.modelPosition) << b.name;
    }
    // Left is -x for a body facing +z, and the sides mirror.
    EXPECT_LT(s.ModelPosition(bones::kLHand).x, 0.0f);
    EXPECT_NEAR(s.ModelPosition(bones::kLHand).x, -s.ModelPosition(bones::kRHand).x, 1e-4f);
    if (c.plan == BodyPlan::Quadruped) {
        EXPECT_LT(s.ModelPosition(bones::kLHand).y, 0.2f * c.height) << "the ape's arms reach the ground";
    }
    if (c.plan == BodyPlan::Biped) {
        // For the 1.8 m case the head bone must lie at 1.566 m, give or take 0.036 m, and the foot
        // bone below 0.108 m.
        EXPECT_NEAR(s.ModelPosition(bones::kHead).y, c.height * 0.87f, c.height * 0.02f);
        EXPECT_LT(s.ModelPosition(bones::kLFoot).y, 0.06f * c.height);
    }
    if (c.plan == BodyPlan::Winged) {
        // Left minus right is negative because left is -x. With a height of 10 and a wingspan of
        // 20 the expected value is -13.6 - 1.4 = -15.
        EXPECT_NEAR(s.ModelPosition(bones::kLWing2).x - s.ModelPosition(bones::kRWing2).x,
                    -0.68f * 20.0f - 0.14f * c.height, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, SkeletonPlanTest,
    ::testing::Values(
        PlanCase{BodyPlan::Biped,
                 1.8f,
                 {bones::kRoot, bones::kHead, bones::kLHand, bones::kRHand, bones::kLFoot},
                 {bones::kTail, bones::kLWing}},
        PlanCase{BodyPlan::Biped, 20.0f, {bones::kRCalf, bones::kLClavicle}, {bones::kTail}},
        PlanCase{BodyPlan::Quadruped, 12.0f, {bones::kLHand, bones::kLFoot}, {bones::kTail}},
        PlanCase{BodyPlan::Winged, 10.0f, {bones::kLWing, bones::kRWing2, bones::kLFoot}, {bones::kTail}},
        PlanCase{BodyPlan::Tail,
                 18.0f,
                 {bones::kTail, "Bip001 Tail4", bones::kLHand},
                 {bones::kLThigh, "Bip001 Tail5"}}),
    PlanCaseName);

class SkeletonBuildTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(SkeletonBuildTest, PartsFollowTheirBonesInTheWrittenTemplate) {
    kit::Skeleton s = kit::Skeleton::Humanoid({});
    EXPECT_EQ(s.AddBone(std::string(bones::kHead), 0, {}), -1) << "names are unique";
    kit::MeshBuilder head;
    head.SetColour(kit::palette::character::kHumanSkins[0]);
    // The box is modelled in model space, 0.12 above the head bone. Bind has to turn that into
    // bone-local geometry, which the bounds check at the end confirms.
    head.PushTranslate(s.ModelPosition(bones::kHead) + glm::vec3(0, 0.12f, 0));
    head.Box({0.2f, 0.24f, 0.22f});
    head.Pop();
    ASSERT_TRUE(s.Bind("Head", bones::kHead, head));
    EXPECT_FALSE(s.Bind("Nowhere", "No Such Bone", head));
    // One box is 6 faces of 2 triangles. The refused bind must not have added another 12.
    EXPECT_EQ(s.triangleCount(), 12u);
    {
        // This world and its context live only inside the braces, so they are gone before the
        // template is loaded.
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path(), "content");
        engine::GameObject* root =
            s.Instantiate(ctx, "Human", "Entities/Meshes/Test", {std::string(kit::materials::kVertexLit)});
        ASSERT_TRUE(ctx.WriteTemplate("Entities/Prefabs/Character/Human", *root));
        EXPECT_TRUE(ctx.errors().empty());
    }
    world.MakeCurrent();
    // The root must point at the written output before Load, since resource paths are relative to
    // it.
    world.resources().SetRoot(dir.path());
    auto tmpl = world.resources().Load<engine::Template>("Entities/Prefabs/Character/Human");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* copy = world.Instantiate(*tmpl);
    engine::Transform* headBone =
        copy->transform()->Find("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head");
    ASSERT_NE(headBone, nullptr);
    engine::Transform* part = headBone->Find("Head");
    ASSERT_NE(part, nullptr);
    auto* filter = part->gameObject()->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    auto mesh = filter->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->path(), "Entities/Meshes/Test/Head");
    // Bone-local geometry: the head sits just above its bone.
    EXPECT_NEAR(mesh->bounds().center.y, 0.12f, 1e-4f);
    EXPECT_NEAR(headBone->position().y, s.ModelPosition(bones::kHead).y, 1e-4f);
    ASSERT_EQ(mesh->colors().size(), mesh->vertexCount());
    // Converting the vertex colour back to a Colour must give the palette entry exactly, so
    // nothing on the way through the mesh file may shift it.
    EXPECT_EQ(kit::Colour::FromVec(glm::vec3(mesh->colors()[0])), kit::palette::character::kHumanSkins[0]);
    auto* renderer = part->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->materialCount(), 1);
}

}  // namespace
