/*
 * Builds a skeleton for each body plan, dresses it with geometry and measures the result. Each
 * part is built into a mesh and checked alone, then shifted to its bone so that the bounds of the
 * whole body can be gathered. Triangle limits apply to the complete body, while the height and
 * ground checks apply to bipeds only.
 */
#include <gtest/gtest.h>

#include "content/kit/Body.h"
#include "content/kit/MeshChecks.h"
#include "content/kit/Scales.h"
#include "engine/fx/Mesh.h"
#include "support/NamedCase.h"

namespace {

struct BodyCase {
    const char* name;
    kit::BodyPlan plan;
    float height;
    int segments;
    bool armour;
    // Both limits are inclusive. The minimum catches a body that was left partly undressed.
    std::size_t minTriangles, maxTriangles;
};

// Googletest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyTest : public ::testing::TestWithParam<BodyCase> {};

// Every bone of every plan is dressed, parts are closed solids (wing membranes aside) and the whole
// body keeps to the art direction's triangle budget.
TEST_P(BodyTest, DressesEveryPlanWithinBudget) {
    const BodyCase& c = GetParam();
    kit::BodyProportions p;
    p.plan = c.plan;
    p.height = c.height;
    // Only the winged plan gets a span; the others pass 0.
    p.wingspan = c.plan == kit::BodyPlan::Winged ? 20.0f : 0.0f;
    if (c.plan == kit::BodyPlan::Quadruped) p.legLength = 0.6f;
    kit::Skeleton s = kit::Skeleton::Humanoid(p);
    kit::BodyStyle style;
    style.segments = c.segments;
    style.armour = c.armour;
    kit::DressBody(s, style);
    EXPECT_GE(s.triangleCount(), c.minTriangles);
    EXPECT_LE(s.triangleCount(), c.maxTriangles);
    EXPECT_GE(s.parts().size(), 10u);
    // Starts inside out, so the first part replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const kit::BodyPart& part : s.parts()) {
        auto mesh = part.geometry.Build(part.name);
        // A positive signed volume needs triangles wound to face outward, which a thin membrane
        // cannot promise.
        if (part.name.find("Wing") == std::string::npos) {
            EXPECT_GT(mesh->SignedVolume(), 0.0f) << part.name;
        }
        EXPECT_EQ(kit_test::NormalFault(*mesh), "") << part.name;
        // Part meshes are relative to their bone, so its model position is added before the bounds
        // are merged.
        const glm::vec3 bone = s.bone(part.bone).modelPosition;
        lo = glm::min(lo, mesh->bounds().min() + bone);
        hi = glm::max(hi, mesh->bounds().max() + bone);
    }
    if (c.plan == kit::BodyPlan::Biped) {
        // The tolerances grow with the body: a giant of 20 may miss by 1.0 at the head and 0.4 at
        // the feet.
        EXPECT_NEAR(hi.y, c.height, c.height * 0.05f) << "the head reaches the body's height";
        EXPECT_NEAR(lo.y, 0.0f, c.height * 0.02f) << "the feet stand on the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, BodyTest,
    ::testing::Values(
        BodyCase{"small human", kit::BodyPlan::Biped, kit::scale::kHumanHeight, 4, false, 100,
                 kit::scale::kHumanMaxTriangles},
        BodyCase{"giant", kit::BodyPlan::Biped, 20.0f, 12, true, 600, kit::scale::kGiantMaxTriangles},
        BodyCase{"ape", kit::BodyPlan::Quadruped, 12.0f, 10, false, 400, kit::scale::kGiantMaxTriangles},
        BodyCase{"flyer", kit::BodyPlan::Winged, 8.0f, 10, false, 400, kit::scale::kGiantMaxTriangles},
        BodyCase{"siren", kit::BodyPlan::Tail, 18.0f, 10, false, 400, kit::scale::kGiantMaxTriangles}),
    testing_support::NamedCase());

}  // namespace
