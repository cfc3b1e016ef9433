/*
 * Checks how convex solids are broken into shards, judging the results alone. The parameterised
 * suite splits four solids and measures the shards against the solid they came from; the plain
 * tests cover repeatability by seed, one shard count shared between two solids, input without
 * volume, and turning shards into game objects. In each test a MeshBuilder makes the mesh,
 * Fracture splits it, and the shards' meshes, hulls, centres or volumes are compared. Hull points
 * are relative to the shard's centre, so a check in the solid's space has to add the centre back.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "content/builders/BuildContext.h"
#include "content/kit/Fracture.h"
#include "content/kit/MeshAssets.h"
#include "content/kit/MeshBuilder.h"
#include "content/kit/MeshChecks.h"
#include "engine/core/World.h"
#include "engine/fx/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "support/Harness.h"
#include "support/NamedCase.h"

namespace {

// One solid to break. The count is both the number asked for and the upper limit on the result,
// and minShards is the lower limit, so the box with 30 and 25 passes with 25 to 30 shards.
struct FractureCase {
    const char* name;
    std::function<void(kit::MeshBuilder&)> build;
    int count;
    int minShards;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FractureCase; without it a failing case is printed as raw bytes.
void PrintTo(const FractureCase& c, std::ostream* os) {
    *os << c.name;
}

class FractureTilingTest : public ::testing::TestWithParam<FractureCase> {};

// The shards tile the solid: each is a closed convex piece inside it, of at least the minimum volume,
// and their volumes add up to the solid's.
TEST_P(FractureTilingTest, ShardsTileTheVolume) {
    const FractureCase& c = GetParam();
    kit::MeshBuilder b;
    b.SetColour(kit::palette::city::kWallRose);
    c.build(b);
    const auto solid = b.Build(c.name);
    kit::FractureOptions options;
    options.count = c.count;
    options.seed = 7;
    const auto shards = kit::Fracture::SplitConvex(*solid, options);
    ASSERT_GE(static_cast<int>(shards.size()), c.minShards);
    EXPECT_LE(static_cast<int>(shards.size()), c.count);
    double sum = 0.0;
    int outerFaces = 0, cutFaces = 0;
    for (const kit::Shard& s : shards) {
        EXPECT_GE(s.volume, options.minVolume);
        // The fixed 1e-6 keeps the limit workable for very small shards, where the relative 0.1%
        // shrinks to almost nothing.
        EXPECT_NEAR(s.mesh->SignedVolume(), s.volume, s.volume * 1e-3f + 1e-6f);
        EXPECT_EQ(kit_test::ClosedSurfaceFault(*s.mesh), "");
        EXPECT_EQ(kit_test::NormalFault(*s.mesh), "");
        // Four corners are the fewest that can enclose a volume.
        EXPECT_GE(s.hull.size(), 4u);
        // A point may lie up to 1e-3 outside the solid's bounding box, which absorbs rounding on
        // the outer faces. The distance is the per-axis overshoot past the half size with
        // negatives dropped: 0.0005 beyond one face and within the other two axes gives 0.0005 and
        // passes.
        for (const glm::vec3& p : s.hull)
            EXPECT_TRUE(solid->bounds().Contains(p + s.centre) ||
                        glm::length(glm::max(
                            glm::abs(p + s.centre - solid->bounds().center) - solid->bounds().extents,
                            glm::vec3(0))) < 1e-3f);
        // Colours are held per vertex, so both counters count vertices, and only zero against
        // non-zero matters.
        for (const auto& col : s.mesh->colors()) {
            const kit::Colour k = kit::Colour::FromVec(glm::vec3(col));
            if (k == kit::palette::city::kWallRose) ++outerFaces;
            if (k == options.inside) ++cutFaces;
        }
        sum += s.volume;
    }
    // Overlapping shards would raise the sum and gaps would lower it. For the 4 by 3 by 2 box the
    // sum must be 24 within 0.0024.
    EXPECT_NEAR(sum, solid->SignedVolume(), solid->SignedVolume() * 1e-4);
    EXPECT_GT(outerFaces, 0) << "outer faces keep the solid's colour";
    // A solid left whole has no cut faces, which the tiny box is allowed to be.
    if (shards.size() > 1) {
        EXPECT_GT(cutFaces, 0) << "cut faces show the inside colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, FractureTilingTest,
                         ::testing::Values(FractureCase{"box",
                                                        [](kit::MeshBuilder& b) {
                                                            b.Box({4, 3, 2});
                                                        },
                                                        30, 25},
                                           FractureCase{"tall wall",
                                                        [](kit::MeshBuilder& b) {
                                                            b.Box({12, 20, 0.4f});
                                                        },
                                                        60, 50},
                                           FractureCase{"rotated prism",
                                                        [](kit::MeshBuilder& b) {
                                                            b.PushTRS({3, 1, -2}, {10, 30, 0});
                                                            b.Cylinder(1.5f, 1.0f, 3.0f, 8);
                                                            b.Pop();
                                                        },
                                                        20, 16},
                                           FractureCase{"tiny box",
                                                        [](kit::MeshBuilder& b) {
                                                            // The volume is only 0.002, so the minimum shard
                                                            // volume may keep the result far below the 30 asked
                                                            // for.
                                                            b.Box({0.2f, 0.1f, 0.1f});
                                                        },
                                                        30, 1}),
                         testing_support::NamedCase());

TEST(FractureTest, SameSeedSameShardsOtherSeedOtherShards) {
    kit::MeshBuilder b;
    b.BevelledBox({3, 2, 2}, 0.2f);
    const auto solid = b.Build("bevelled");
    // Flattens a whole split into one string, so a change in shard order, geometry, volume or
    // centre x shows up as a difference.
    auto bytes = [&](std::uint32_t seed) {
        kit::FractureOptions o;
        o.count = 24;
        o.seed = seed;
        std::string out;
        for (const auto& s : kit::Fracture::SplitConvex(*solid, o))
            out += kit::MeshToJson(*s.mesh).dump() + std::to_string(s.centre.x) + std::to_string(s.volume);
        return out;
    };
    // Two separate runs are compared, so state carried over from one split to the next would show
    // here.
    EXPECT_EQ(bytes(3), bytes(3));
    EXPECT_NE(bytes(3), bytes(4));
}

TEST(FractureTest, PartsShareTheCountByVolumeAndEmptyInputGivesNothing) {
    kit::MeshBuilder big, small;
    big.Box({8, 8, 8});
    small.PushTranslate({10, 0, 0});
    small.Box({2, 2, 2});
    kit::FractureOptions o;
    o.count = 40;
    // The volumes are 512 and 8, so a fair share of 40 shards for the small box is 40 * 8 / 520,
    // about 0.6. The limits below ask for at least one shard there and at most three.
    const auto shards = kit::Fracture::Split({big.Build("big"), small.Build("small")}, o);
    int inSmall = 0;
    double sum = 0;
    for (const auto& s : shards) {
        // The big box ends at x = 4 and the small one starts at x = 9, so 8 separates their
        // shards.
        inSmall += s.centre.x > 8.0f ? 1 : 0;
        sum += s.volume;
    }
    EXPECT_GE(inSmall, 1);
    EXPECT_LE(inSmall, 3);
    EXPECT_NEAR(sum, 512.0 + 8.0, 1e-2);
    EXPECT_TRUE(kit::Fracture::SplitConvex(engine::Mesh(), o).empty());
    kit::MeshBuilder flat;
    flat.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
    EXPECT_TRUE(kit::Fracture::SplitConvex(*flat.Build("flat"), o).empty()) << "no volume, no shards";
}

class FractureInstantiateTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
};

TEST_F(FractureInstantiateTest, ShardObjectsCarryMeshesAndHullColliders) {
    kit::MeshBuilder b;
    b.Box({2, 2, 2});
    kit::FractureOptions o;
    o.count = 20;
    const auto shards = kit::Fracture::SplitConvex(*b.Build("box"), o);
    content::BuildContext ctx(world, dir.path(), "content");
    engine::GameObject* root =
        kit::Fracture::Instantiate(ctx, shards, "crate", "Entities/Meshes/Shatter", {"m"});
    ASSERT_EQ(root->transform()->childCount(), static_cast<int>(shards.size()));
    engine::Transform* first = root->transform()->Find("crate_0");
    ASSERT_NE(first, nullptr);
    // The centre has to become the local position, because the hull points are relative to it; any
    // other position would shift the shard out of its place in the solid.
    EXPECT_EQ(first->localPosition(), shards[0].centre);
    auto* collider = first->gameObject()->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->points().size(), shards[0].hull.size());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Entities/Meshes/Shatter/crate_0.mesh"));
    EXPECT_TRUE(ctx.errors().empty());
}

}  // namespace
