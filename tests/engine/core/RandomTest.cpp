/*
 * Pins down what Random returns: exact values for known seeds, the limits of each kind of draw,
 * the results for empty or reversed ranges, and an even spread. Each test builds its generators
 * from fixed seeds, so a result repeats exactly from run to run. Exact sequences are compared with
 * constants, while limits and spread are checked over many draws.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Large enough for rare values to turn up: about 20 draws are expected in any stretch of width
// 0.001 between 0 and 1.
constexpr int kDraws = 20000;

// Reference outputs of xoshiro256** seeded through splitmix64, from an independent implementation.
// Recorded runs replay only if these never change.
TEST(RandomTest, SequenceIsTheSpecifiedAlgorithm) {
    struct Case {
        std::uint64_t seed;
        std::uint64_t first[4];
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull, 0x6aa594f1262d2d2cull}},
        {42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull, 0xecb8ad4703b360a1ull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random r(c.seed);
        for (std::uint64_t expected : c.first)
            EXPECT_EQ(r.NextU64(), expected);
    }

    // The integer reduction is pinned too: the same seed picks the same enemies everywhere.
    Random r(2024);
    // A change in how Range turns raw bits into an int alters this list even when the NextU64
    // values above still match.
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(r.Range(0, 100));
    EXPECT_EQ(draws, (std::vector<int>{5, 78, 7, 15, 77, 24, 39, 25, 55, 5}));
}

TEST(RandomTest, SameSeedSameDrawsAndReseedRestarts) {
    // Mixes all kinds of draw on one generator, so a kind that used up the state differently the
    // second time would shift everything after it.
    auto drawMix = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(r.Range(-5, 5)));
            out.push_back(r.Range(-1.5f, 2.5f));
            out.push_back(r.Value01());
            const glm::vec3 v = r.OnUnitSphere();
            out.insert(out.end(), {v.x, v.y, v.z});
            const glm::vec2 c = r.InsideUnitCircle();
            out.insert(out.end(), {c.x, c.y});
        }
        return out;
    };
    Random a(7), b(7), c(8);
    const auto first = drawMix(a);
    EXPECT_EQ(first, drawMix(b));
    EXPECT_NE(first, drawMix(c));
    // The generator is 50 rounds into its sequence here, so equality shows that Seed leaves
    // nothing over from earlier draws.
    a.Seed(7);
    EXPECT_EQ(first, drawMix(a));
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    // The upper end is exclusive: {0, 2} gives 0 or 1. The widest case has 7 values, about 2857
    // hits each, so missing an end means it cannot be reached. The last two cases touch the limits
    // of int.
    const Case cases[] = {{0, 2}, {-3, 3}, {10, 17}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 5}};
    Random r(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        bool sawMin = false, sawLast = false;
        for (int i = 0; i < kDraws; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            sawMin |= v == c.min;
            sawLast |= v == c.max - 1;
        }
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawLast);
    }

    // The full int range: no overflow in the span, both signs drawn.
    bool negative = false, positive = false;
    // The span from INT_MIN to INT_MAX is 2^32 - 1, which does not fit into an int.
    for (int i = 0; i < 100; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, DegenerateRanges) {
    Random r(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed int range returns its first argument, unlike the float version below,
    // which accepts the ends in either order.
    EXPECT_EQ(r.Range(5, 4), 5);
    EXPECT_EQ(r.Range(5, 6), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Range(3.0f, 1.0f);  // reversed: still between the two
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.0f);
    }
    // With no elements there is no valid index, so callers get nullopt and must check for it.
    EXPECT_EQ(r.Pick(0), std::nullopt);
    EXPECT_EQ(r.Pick(1), std::optional<std::size_t>(0));
}

TEST(RandomTest, FloatDrawsStayInsideTheirInclusiveBounds) {
    Random r(11);
    // Each starts at the opposite end, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float u = r.Value01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);

        // Neither bound is exact in binary, and a plain min + u * span can round past an end. The
        // result has to stay within the bounds all the same.
        const float v = r.Range(-0.1f, 0.3f);
        ASSERT_GE(v, -0.1f);
        ASSERT_LE(v, 0.3f);

        const float big = r.Range(-1e6f, 1e6f);
        ASSERT_GE(big, -1e6f);
        ASSERT_LE(big, 1e6f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, PickCoversEveryIndex) {
    Random r(5);
    std::vector<int> hits(7, 0);
    for (int i = 0; i < kDraws; ++i) {
        const auto k = r.Pick(hits.size());
        ASSERT_TRUE(k.has_value());
        ASSERT_LT(*k, hits.size());
        ++hits[*k];
    }
    for (int h : hits)
        EXPECT_GT(h, 0);
}

TEST(RandomTest, CircleAndSpherePoints) {
    Random r(9);
    glm::vec3 sum(0), sumOn(0);
    glm::vec2 sum2(0);
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec2 c = r.InsideUnitCircle();
        // The squared length is enough, since squaring does not move a limit of 1.
        ASSERT_LE(glm::dot(c, c), 1.0f);
        sum2 += c;

        const glm::vec3 in = r.InsideUnitSphere();
        ASSERT_LE(glm::dot(in, in), 1.0f);
        sum += in;

        const glm::vec3 on = r.OnUnitSphere();
        // Scaling a vector to length 1 leaves a rounding error, hence a tolerance in place of
        // equality.
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-6f);
        sumOn += on;
    }
    // Without a bias towards any axis or sign the averages sit near the centre (this is one fixed
    // sequence, so the check cannot flicker).
    EXPECT_LT(glm::length(sum2 / float(kDraws)), 0.03f);
    EXPECT_LT(glm::length(sum / float(kDraws)), 0.03f);
    // The mean of 20000 random unit vectors has a typical length of 1 / sqrt(20000), about 0.007,
    // so 0.03 leaves roughly four times that.
    EXPECT_LT(glm::length(sumOn / float(kDraws)), 0.03f);
}

}  // namespace
}  // namespace engine
