/*
 * Builds each city piece from a table of cases and checks its size, triangle count, normals,
 * texture coordinates and facing. The case holds a function that fills a mesh builder, so
 * buildings, vehicles and terrain all pass through one test body. Flags in the case switch off the
 * checks that do not suit ground pieces or repeating textures. Two further tests cover what a
 * single mesh cannot show: that a building's solid parts keep their volume when fractured, and
 * that a seed decides the result.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/kit/CityPieces.h"
#include "content/kit/Fracture.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshChecks.h"
#include "engine/fx/Mesh.h"

namespace {

using kit::CityPieces;

struct PieceCase {
    const char* name;
    // Fills the builder it is given. The test owns that builder and turns it into a mesh, so a
    // case keeps no geometry of its own.
    std::function<void(kit::MeshBuilder&)> build;
    // Limits for the extent along x, y and z, both inclusive. They concern size only, not where
    // the piece lies.
    glm::vec3 minSize, maxSize;  // bounds
    // An upper limit only; an empty mesh is caught separately by the vertex count.
    std::size_t maxTriangles;
    bool flat = false;    // lies on the ground: no face looks down
    bool tiling = false;  // UVs repeat (its own texture), not atlas cells
};

// Gives googletest a readable value for failure messages, as the struct holds a std::function that
// has no useful printed form.
void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class CityPieceTest : public ::testing::TestWithParam<PieceCase> {};

// Every ready piece is of its art-direction size and budget, stands on the ground, has unit normals
// and atlas UVs, and faces out: its faces, weighted by area, point away from its middle (an inverted
// piece, drawn inside out, fails this).
TEST_P(CityPieceTest, IsSizedLitAndFacingOut) {
    const PieceCase& c = GetParam();
    kit::MeshBuilder b;
    c.build(b);
    const auto mesh = b.Build(c.name);
    // Stops here for an empty mesh, because the bounds and the facing ratio below would have no
    // meaning without geometry.
    ASSERT_GT(mesh->vertexCount(), 0u);
    // The index list has three entries per triangle, so 36 indices count as 12 triangles.
    EXPECT_LE(mesh->triangles().size() / 3, c.maxTriangles);
    EXPECT_EQ(kit_test::NormalFault(*mesh), "");
    const glm::vec3 size = mesh->bounds().size();
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(size[k], c.minSize[k]) << "axis " << k;
        EXPECT_LE(size[k], c.maxSize[k]) << "axis " << k;
    }
    // The ground is at y = 0, and a piece may reach up to 1 below it, which leaves room for
    // footings and sunken edges.
    EXPECT_GE(mesh->bounds().min().y, -1.0f) << "stands on the ground";
    if (c.flat) {
        // The small negative tolerance accepts vertical sides whose normals are a rounding error
        // below zero. ASSERT stops at the first bad normal, so a broken piece does not print one
        // failure per vertex.
        for (const auto& n : mesh->normals())
            ASSERT_GE(n.y, -1e-3f) << "nothing on the ground faces down";
    }
    for (const auto& uv : mesh->uv()) {
        // The flag is the same for all vertices, so a tiling piece leaves on the first pass and
        // none of its coordinates are tested.
        if (c.tiling) break;
        // The margin of 0.0001 on both sides allows for rounding in coordinates that lie on the
        // very edge of the atlas.
        ASSERT_GE(uv.x, -1e-4f);
        ASSERT_LE(uv.x, 1.0001f);
        ASSERT_GE(uv.y, -1e-4f);
        ASSERT_LE(uv.y, 1.0001f);
    }
    // The centre of the bounding box serves as the middle. For an L-shaped or branching piece it
    // can lie outside the solid, which is one reason why the score below is averaged over the
    // surface and not demanded of each triangle.
    const glm::vec3 middle = mesh->bounds().center;
    double outward = 0.0, total = 0.0;
    const auto& v = mesh->vertices();
    const auto t = mesh->triangles();
    // Testing i + 2 keeps the three reads inside the list even if its length were not a multiple
    // of three.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The winding order of the corners decides which way this vector points, and its length is
        // twice the triangle's area. It comes from the positions, so wrong stored normals cannot
        // hide a wrong winding.
        const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        const glm::vec3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        const glm::vec3 away = centre - middle;
        // Skips triangles centred on the middle and those without area. Normalising a zero vector
        // would give NaN, and one NaN would spoil both sums.
        if (glm::length(away) < 1e-4f || glm::length(n) < 1e-9f) continue;
        // Adds the cosine between the facing and the outward direction, weighted by area. In a
        // cube of side 2, each triangle's centre lies at (1, 1/3, -1/3) or an equivalent spot, so
        // the cosine is 1 / 1.106, about 0.90. The same cube with reversed winding scores about
        // -0.90.
        outward += glm::dot(glm::normalize(n), glm::normalize(away)) * glm::length(n);
        // Doubled area is used in both sums, so the factor of two cancels in the ratio.
        total += glm::length(n);
    }
    // Assemblies of solids score low but positive; a piece drawn inside out scores negative.
    if (!c.flat) {
        // If all triangles were skipped, the ratio would be 0 / 0. A comparison with NaN is false,
        // so such a piece fails here too.
        EXPECT_GT(outward / total, 0.02) << "the surface faces away from the middle";
    }
}

// Sets only the shape, footprint and storeys; the remaining fields, the seed among them, keep
// their defaults. A caller that needs another seed changes the returned copy.
kit::BuildingPlan Plan(kit::BuildingShape shape, glm::vec2 footprint, int storeys) {
    kit::BuildingPlan s;
    s.shape = shape;
    s.footprint = footprint;
    s.storeys = storeys;
    return s;
}

// Makes a case with the flat flag set, which adds the normals check and drops the facing score.
// Flat is about the direction of the faces and not about height: the dune uses it and may still
// rise to 7.5. Water also sets tiling, so its coordinates may run past 1.
PieceCase Flat(const char* name, std::function<void(kit::MeshBuilder&)> build, glm::vec3 lo, glm::vec3 hi,
               std::size_t tris, bool tiling = false) {
    // The values are matched by position, so their order must follow the members of PieceCase. Two
    // adjacent flags of the same type would swap without a compile error.
    return {name, std::move(build), lo, hi, tris, true, tiling};
}

// For most buildings here the minimum width and depth equal the footprint, and the maximum adds
// only a little slack. The height has a wider range, since roof structures come on top of the
// storeys.
INSTANTIATE_TEST_SUITE_P(Kit, CityPieceTest,
                         ::testing::
                             Values(
                                 PieceCase{"block",
                                           [](auto& b) {
                                               // Five storeys of 3.2 make 16, the least height
                                               // allowed; up to 3 more may come from the roof.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::Block, {12, 10}, 5));
                                           },
                                           {12, 16, 10},
                                           {12.1f, 19, 10.1f},
                                           600},
                                 PieceCase{"tower",
                                           [](auto& b) {
                                               // Twelve storeys of 3.2 come to 38.4, which leaves
                                               // up to 6.6 for whatever stands on the roof.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::Tower, {14, 14}, 12));
                                           },
                                           {14, 38, 14},
                                           {14.1f, 45, 14.1f},
                                           600},
                                 PieceCase{"stepped",
                                           [](auto& b) {
                                               // Nine storeys of 3.2 come to 28.8. The width and
                                               // depth are those of the widest level, as the bounds
                                               // enclose the whole building.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::Stepped, {20, 16}, 9));
                                           },
                                           {20, 28, 16},
                                           {20.1f, 31, 16.1f},
                                           600},
                                 PieceCase{"L",
                                           [](auto& b) {
                                               // The notch of the L does not reduce the bounds, so
                                               // the full footprint of 22 by 18 is still expected.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::LShape, {22, 18}, 6));
                                           },
                                           {22, 19, 18},
                                           {22.1f, 22, 18.1f},
                                           600},
                                 PieceCase{"round",
                                           [](auto& b) {
                                               // A round outline made of flat sides can fall short
                                               // of its full diameter along an axis, so 9.5 is
                                               // accepted for a footprint of 10.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::Round, {10, 10}, 8));
                                           },
                                           {9.5f, 25, 9.5f},
                                           {10.1f, 28, 10.1f},
                                           600},
                                 PieceCase{"warehouse",
                                           [](auto& b) {
                                               // Two storeys of 3.2 would give only 6.4, less than
                                               // the minimum of 8, so a warehouse has to be taller
                                               // than other shapes with the same storey count.
                                               CityPieces::Building(
                                                   b, Plan(kit::BuildingShape::Warehouse, {25, 15}, 2));
                                           },
                                           {25, 8, 15},
                                           {25.1f, 12, 15.2f},
                                           200},
                                 PieceCase{"bridge",
                                           [](auto& b) { CityPieces::Bridge(b, 60, 8, 10); },
                                           {8, 17, 60},
                                           {14, 20, 60.5f},
                                           800},
                                 PieceCase{"water tower",
                                           [](auto& b) { CityPieces::WaterTower(b, 14); },
                                           {4, 13, 4},
                                           {8, 16, 8},
                                           300},
                                 PieceCase{"car",
                                           [](auto& b) {
                                               // The colour has no effect on the size limits. What
                                               // the test sees of it is at most the texture
                                               // coordinates, which must stay inside the atlas.
                                               CityPieces::Car(b, kit::palette::character::kClothes[0]);
                                           },
                                           {1.8f, 1.4f, 4.4f},
                                           {2.0f, 1.7f, 4.6f},
                                           300},
                                 PieceCase{"bus",
                                           [](auto& b) {
                                               CityPieces::Bus(b, kit::palette::character::kClothes[1]);
                                           },
                                           {2.5f, 2.9f, 10.9f},
                                           {2.7f, 3.1f, 11.1f},
                                           300},
                                 PieceCase{"kiosk",
                                           [](auto& b) {
                                               CityPieces::Kiosk(b, kit::palette::harbour::kContainerRed);
                                           },
                                           {2.4f, 2.3f, 1.8f},
                                           {3, 2.6f, 3},
                                           100},
                                 PieceCase{"lamp",
                                           [](auto& b) { CityPieces::Lamp(b); },
                                           {0.3f, 4.9f, 1.0f},
                                           {0.5f, 5.1f, 1.5f},
                                           100},
                                 PieceCase{"helicopter",
                                           [](auto& b) {
                                               // The wide range in x, from 5 to 9, leaves the
                                               // position of the rotor blades open, while the
                                               // length is held more closely.
                                               CityPieces::Helicopter(b,
                                                                      kit::palette::harbour::kContainerBlue);
                                           },
                                           {5, 3.5f, 11},
                                           {9, 4.5f, 13},
                                           800},
                                 PieceCase{"plane",
                                           [](auto& b) {
                                               // The span is held to within 0.1 of 12, while the
                                               // height may vary from 2.5 to 5.
                                               CityPieces::Plane(b, kit::palette::harbour::kContainerRed);
                                           },
                                           {11.9f, 2.5f, 13},
                                           {12.1f, 5, 15},
                                           500},
                                 PieceCase{"pier",
                                           [](auto& b) { CityPieces::Pier(b, 30, 5); },
                                           {5, 1.5f, 30},
                                           {5.1f, 2.6f, 30.1f},
                                           800},
                                 PieceCase{"crane",
                                           [](auto& b) { CityPieces::Crane(b, 25, 30); },
                                           {8, 27, 30},
                                           {10, 29, 60},
                                           400},
                                 PieceCase{"container",
                                           [](auto& b) {
                                               // The minimum and maximum are equal, so the size
                                               // must match to the last bit. Building the box by
                                               // another route that rounds differently would fail.
                                               // A plain box takes 12 triangles, which leaves 8 to
                                               // spare.
                                               CityPieces::Container(b,
                                                                     kit::palette::harbour::kContainerGreen);
                                           },
                                           {2.6f, 2.6f, 12.2f},
                                           {2.6f, 2.6f, 12.2f},
                                           20},
                                 PieceCase{"rock",
                                           [](auto& b) { CityPieces::Rock(b, 4, 3); },
                                           {2, 1, 2},
                                           {7, 4, 7},
                                           150},
                                 PieceCase{"adobe",
                                           [](auto& b) {
                                               // The least height of 6.4 is again two storeys of
                                               // 3.2. The depth may exceed the footprint by 0.8,
                                               // which leaves room for parts that stick out of the
                                               // wall.
                                               CityPieces::AdobeHouse(b, {9, 8}, 2, 5);
                                           },
                                           {9, 6.4f, 8},
                                           {9.2f, 7.3f, 8.8f},
                                           400},
                                 PieceCase{
                                     "canyon",
                                     [](auto& b) { CityPieces::CanyonWall(b, 80, 30, 2); },
                                     {80, 22, 4},
                                     {82, 30.1f, 12},
                                     400},
                                 PieceCase{"tree",
                                           [](auto& b) { CityPieces::Tree(b, 6, 1); },
                                           {3, 5, 3},
                                           {4, 7, 4},
                                           100},
                                 Flat(
                                     "street",
                                     [](auto& b) { CityPieces::Street(b, 40); }, {13, 0, 40},
                                     {13.1f, 0.2f, 40.1f}, 100),
                                 Flat(
                                     "ground",
                                     [](auto& b) {
                                         // The height limit of 0.1 keeps the ground practically
                                         // level, and the budget of 200 triangles still allows the
                                         // area to be divided into cells.
                                         CityPieces::Ground(b, {64, 64}, kit::CityCell::Grass,
                                                            kit::palette::city::kTreeLight);
                                     },
                                     {64, 0, 64}, {64.1f, 0.1f, 64.1f}, 200),
                                 Flat(
                                     "water", [](auto& b) { CityPieces::Water(b, {400, 400}); },
                                     {400, 0, 400}, {400, 0.1f, 400}, 4, true),
                                 Flat(
                                     "dune", [](auto& b) { CityPieces::Dune(b, {40, 30}, 6, 1); },
                                     {40, 3, 30}, {40.1f, 7.5f, 30.1f}, 100)),
                         [](const ::testing::TestParamInfo<PieceCase>& info) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names, so "water tower" becomes water_tower. The names must also be
                             // unique, so two cases that differ only in punctuation would collide.
                             std::string n = info.param.name;
                             // The cast to unsigned char is needed because isalnum is undefined
                             // for negative character values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Compares three volumes for each shape: the plain box around the storeys, the sum of the
// building's parts and the sum of the shards. The parts must fit in the box, and splitting them
// must neither lose nor add material.
TEST(CityPiecesTest, BuildingPartsHoldTheBuildingAndFractureIntoTheSameVolume) {
    for (const auto shape :
         {kit::BuildingShape::Block, kit::BuildingShape::Tower, kit::BuildingShape::Stepped,
          kit::BuildingShape::LShape, kit::BuildingShape::Round}) {
        const auto plan = Plan(shape, {12, 12}, 6);
        const auto parts = CityPieces::BuildingParts(plan);
        ASSERT_FALSE(parts.empty());
        double volume = 0;
        for (const auto& p : parts) {
            // The signed volume is meaningful only for a closed surface, so this check supports
            // the sum on the next line.
            EXPECT_EQ(kit_test::ClosedSurfaceFault(*p), "");
            volume += p->SignedVolume();
        }
        // The full box is 12 x 12 x 6 x 3.2 = 2764.8. The parts must fill more than 30% of it,
        // about 829, which leaves room for shapes that step back or have a notch.
        EXPECT_GT(volume, 12.0 * 12 * 6 * 3.2 * 0.3);
        // The upper limit exceeds the box by 0.01% for rounding. Parts that overlap would be
        // counted twice and could push the sum over it.
        EXPECT_LE(volume, 12.0 * 12 * 6 * 3.2 * 1.0001);
        kit::FractureOptions o;
        o.count = 40;
        double shards = 0;
        // All parts are split in one call, and the volume reported with each shard is added up.
        // The allowed difference is relative: for a volume of 2000 it is 0.2.
        for (const auto& s : kit::Fracture::Split(parts, o))
            shards += s.volume;
        EXPECT_NEAR(shards, volume, volume * 1e-4);
    }
}

TEST(CityPiecesTest, SameSeedSamePieceOtherSeedOtherRoof) {
    // Turns the finished mesh into text, so one comparison covers all the data that is written
    // out. Each call starts with a new builder and plan, so the two runs share nothing but the
    // seed.
    auto bytes = [](std::uint32_t seed) {
        kit::MeshBuilder b;
        auto plan = Plan(kit::BuildingShape::Block, {14, 12}, 7);
        // Set after Plan() has returned, as the helper takes no seed.
        plan.seed = seed;
        CityPieces::Building(b, plan);
        return kit::MeshToJson(*b.Build("b")).dump();
    };
    // Two separate runs with one seed must agree exactly; a random source that is not driven by
    // the seed would show here.
    EXPECT_EQ(bytes(1), bytes(1));
    // Only the seed differs between these plans, so a builder that ignored it would produce equal
    // text and fail. The comparison covers the whole mesh and does not say which part changed.
    EXPECT_NE(bytes(1), bytes(2));
}

}  // namespace
