/*
 * Checks the geometry that MeshBuilder produces against values worked out by hand. The
 * parameterised suite builds each solid with and without optimisation and tests its surface,
 * volume, size and colours, using the shared checks for closed surfaces and normals. The plain
 * tests cover sub-mesh numbering when meshes are merged, triangulation of concave polygons, and
 * identical output for identical calls.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/MeshChecks.h"
#include "content/kit/Palette.h"
#include "engine/fx/Mesh.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Area of a regular polygon with n corners at distance r from its centre, as n triangles of r * r
// * sin(2 pi / n) / 2. Eight sides and radius 1 give about 2.83, so the cylinder of height 2
// expects about 5.66 and not the 6.28 of a round one.
float PrismArea(int n, float r) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * kPi / static_cast<float>(n));
}

// One solid with its expected measurements. The tolerance applies to the volume alone; the size is
// compared per axis with a fixed 1e-3.
struct SolidCase {
    const char* name;
    std::function<void(kit::MeshBuilder&)> build;
    float volume;     // expected; negative: only checked to be positive
    float tolerance;  // relative
    glm::vec3 size;   // expected bounds size
};

void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.name;
}

class SolidTest : public ::testing::TestWithParam<SolidCase> {};

// Every solid is closed, wound outwards, flat-shaded with unit normals, of the right volume and size,
// and stays so after the vertex-cache and overdraw reordering.
TEST_P(SolidTest, IsClosedOutwardAndMeasured) {
    const SolidCase& c = GetParam();
    kit::MeshBuilder b;
    b.SetColour(kit::palette::city::kWallSand);
    c.build(b);
    // Both meshes come from the same builder, so building must leave its geometry intact for the
    // second pass.
    for (const bool optimised : {false, true}) {
        SCOPED_TRACE(optimised ? "optimised" : "as built");
        auto mesh = optimised ? b.Build(c.name) : b.BuildUnoptimised(c.name);
        EXPECT_EQ(kit_test::ClosedSurfaceFault(*mesh), "");
        EXPECT_EQ(kit_test::NormalFault(*mesh), "");
        if (c.volume > 0) {
            EXPECT_NEAR(mesh->SignedVolume(), c.volume, c.volume * c.tolerance);
        } else {
            EXPECT_GT(mesh->SignedVolume(), 0.0f);
        }
        const glm::vec3 size = mesh->bounds().size();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(size[k], c.size[k], 1e-3f) << "axis " << k;
        // Asserted first because the loop below would pass without looking at anything if the
        // colours were missing.
        ASSERT_EQ(mesh->colors().size(), mesh->vertexCount());
        EXPECT_EQ(mesh->uv().size(), mesh->vertexCount());
        for (const auto& col : mesh->colors())
            ASSERT_EQ(kit::Colour::FromVec(glm::vec3(col)), kit::palette::city::kWallSand);
        // Reordering may move triangles around but must not drop or add one.
        EXPECT_EQ(mesh->triangles().size() / 3, b.triangleCount());
    }
}

// Counter-clockwise, with an inward corner at (1, 1). The area is 4 * 1 + 1 * 2 = 6, so extruding
// it by 2 gives 12.
const std::vector<glm::vec2> kLShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};

// Faceted round solids hold less than ideal ones, so the sphere expects 3.8 within 6% where a true
// ball has 4.19, and the capsule 1.95 within 8% where a true one has 2.09. The cone's six corners
// reach 1 along x but only sin(60°) along z, hence its uneven size.
INSTANTIATE_TEST_SUITE_P(
    Kit, SolidTest,
    ::testing::Values(
        SolidCase{"box",
                  [](kit::MeshBuilder& b) {
                      b.Box({2, 3, 4});
                  },
                  24.0f,
                  1e-5f,
                  {2, 3, 4}},
        SolidCase{
            "bevelled",
            [](kit::MeshBuilder& b) {
                // With b = 0.25 the inner edge length is 2 - 2 * 0.25 = 1.5, and the volume below
                // comes to 8 - 0.5625 - 0.1042, about 7.333.
                b.BevelledBox({2, 2, 2}, 0.25f);
            },
            // cube minus 12 edge prisms (b²/2 × inner length) minus 8 corner cubes less a b³/6 tetrahedron
            8.0f - 12 * (0.25f * 0.25f / 2) * 1.5f - 8 * (5.0f / 6.0f) * 0.25f * 0.25f * 0.25f,
            1e-4f,
            {2, 2, 2}},
        SolidCase{"cylinder",
                  [](kit::MeshBuilder& b) { b.Cylinder(1.0f, 2.0f, 8); },
                  PrismArea(8, 1) * 2,
                  1e-4f,
                  {2, 2, 2}},
        SolidCase{"cone",
                  [](kit::MeshBuilder& b) { b.Cone(1.0f, 3.0f, 6); },
                  PrismArea(6, 1) * 3 / 3,
                  1e-4f,
                  {2, 3, 2 * std::sin(kPi / 3)}},
        SolidCase{"sphere", [](kit::MeshBuilder& b) { b.Sphere(1.0f, 12, 8); }, 3.8f, 0.06f, {2, 2, 2}},
        SolidCase{
            "capsule", [](kit::MeshBuilder& b) { b.Capsule(0.5f, 3.0f, 8, 3); }, 1.95f, 0.08f, {1, 3, 1}},
        SolidCase{"extruded L",
                  [](kit::MeshBuilder& b) { b.Extrude(kLShape, 0.0f, 2.0f); },
                  6.0f * 2.0f,
                  1e-5f,
                  {4, 2, 3}},
        SolidCase{"extruded L, clockwise",
                  [](kit::MeshBuilder& b) {
                      // The same outline run backwards must give the same positive volume, so
                      // Extrude may not rely on the caller's winding.
                      b.Extrude({kLShape.rbegin(), kLShape.rend()}, 0.0f, 2.0f);
                  },
                  12.0f,
                  1e-5f,
                  {4, 2, 3}},
        SolidCase{"lathe vase",
                  [](kit::MeshBuilder& b) {
                      // The profile points are radius and height. The widest radius, 1, gives the
                      // size of 2 across, and the volume is left at -1 so that only its sign is
                      // checked here.
                      b.Lathe({{0.5f, 0}, {1.0f, 1}, {0.4f, 2}, {0.6f, 2.5f}}, 16);
                  },
                  -1.0f,
                  0.0f,
                  {2, 2.5f, 2}},
        SolidCase{"mirrored box",
                  [](kit::MeshBuilder& b) {
                      // A negative scale turns triangles inside out, so unless the winding is
                      // flipped back the volume would be -6 and the normals would disagree with
                      // it.
                      b.Push(glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
                      b.Box({1, 2, 3});
                      b.Pop();
                  },
                  6.0f,
                  1e-5f,
                  {1, 2, 3}},
        SolidCase{"rotated and merged",
                  [](kit::MeshBuilder& b) {
                      // The part sets the same colour that the outer builder already has, so the
                      // colour check holds whichever of the two Append keeps.
                      kit::MeshBuilder part;
                      part.SetColour(kit::palette::city::kWallSand);
                      part.Box({1, 1, 1});
                      b.PushTRS({5, 0, 0}, {0, 90, 0});
                      b.Append(part, glm::translate(glm::mat4(1.0f), {0, 0, 2}));
                      b.Pop();
                  },
                  1.0f,
                  1e-5f,
                  {1, 1, 1}}),
    [](const ::testing::TestParamInfo<SolidCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // stay distinct after the replacement: "extruded L, clockwise" becomes
        // "extruded_L__clockwise". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(MeshBuilderTest, LatheVolumeIsPositiveAndBelowItsOuterCylinder) {
    kit::MeshBuilder b;
    b.Lathe({{0.5f, 0}, {1.0f, 1}, {0.4f, 2}, {0.6f, 2.5f}}, 16);
    const float v = b.Build("vase")->SignedVolume();
    // The vase must hold more than a cylinder of its narrowest radius, 0.4, and less than one of
    // its widest, 1: between about 1.13 and 7.85. The factor 0.9 leaves room for the 16 flat
    // sides, which enclose about 97% of a circle.
    EXPECT_GT(v, 0.4f * 0.4f * kPi * 2.5f * 0.9f);
    EXPECT_LT(v, 1.0f * kPi * 2.5f);
}

TEST(MeshBuilderTest, MergedPartsKeepTheirSubMeshesAndPlaces) {
    kit::MeshBuilder b;
    b.Box({1, 1, 1});
    b.SetSubMesh(1);
    b.PushTranslate({0, 5, 0});
    b.Box({1, 1, 1});
    b.Pop();
    auto mesh = b.Build("two");
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // A box has 6 faces of 2 triangles, so 36 indices.
    EXPECT_EQ(mesh->GetTriangles(0).size(), 36u);
    EXPECT_EQ(mesh->GetTriangles(1).size(), 36u);
    for (std::uint32_t i : mesh->GetTriangles(1))
        EXPECT_GT(mesh->vertices()[i].y, 4.0f);
    EXPECT_NEAR(mesh->bounds().size().y, 6.0f, 1e-5f);

    kit::MeshBuilder merged;
    // The last argument shifts the sub-mesh numbers: 0 and 1 become 2 and 3, which leaves the
    // first two empty and makes the count four.
    merged.Append(*mesh, glm::translate(glm::mat4(1.0f), {10, 0, 0}), 2);
    auto moved = merged.Build("moved");
    EXPECT_EQ(moved->subMeshCount(), 4);
    EXPECT_TRUE(moved->GetTriangles(0).empty());
    EXPECT_EQ(moved->GetTriangles(3).size(), 36u);
    EXPECT_NEAR(moved->bounds().center.x, 10.0f, 1e-5f);
}

TEST(MeshBuilderTest, TriangulatesConcavePolygonsInEitherWinding) {
    // Ten corners, five of them pointing inwards, listed clockwise. The enclosed area is 14.5.
    const std::vector<glm::vec2> star = {{0, 3},     {1, 1},   {3, 1},         {1.5f, -0.5f}, {2, -3},
                                         {0, -1.5f}, {-2, -3}, {-1.5f, -0.5f}, {-3, 1},       {-1, 1}};
    for (const bool reversed : {false, true}) {
        auto poly = star;
        if (reversed) std::reverse(poly.begin(), poly.end());
        const auto tris = kit::TriangulatePolygon(poly);
        // A simple polygon of n corners splits into n - 2 triangles, here 8 triangles or 24
        // indices.
        ASSERT_EQ(tris.size(), (poly.size() - 2) * 3);
        float area = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
            // Twice the signed area of the triangle, positive when it runs counter-clockwise. As
            // each one must be positive, overlaps cannot cancel out and would push the total above
            // the polygon's area.
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GT(cross, 0.0f) << "counter-clockwise";
            area += cross * 0.5f;
        }
        float shoelace = 0;
        for (std::size_t i = 0; i < poly.size(); ++i)
            shoelace += poly[i].x * poly[(i + 1) % poly.size()].y - poly[(i + 1) % poly.size()].x * poly[i].y;
        // The shoelace sum changes sign with the winding, so its absolute value serves both
        // passes.
        EXPECT_NEAR(area, std::fabs(shoelace) * 0.5f, 1e-4f);
    }
}

TEST(MeshBuilderTest, SameCallsGiveTheSameResourceBytes) {
    // Each call starts from a fresh builder and goes through the optimising Build, so the
    // reordering has to be repeatable too.
    auto make = [] {
        kit::MeshBuilder b;
        b.SetColour(kit::palette::character::kSkinMoss);
        b.Capsule(0.4f, 2.0f, 7, 2);
        b.SetSubMesh(1);
        b.Extrude(kLShape, 1, 4);
        return kit::MeshToJson(*b.Build("same")).dump();
    };
    EXPECT_EQ(make(), make());
}

}  // namespace
