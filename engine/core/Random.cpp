#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The full 128-bit product of a and b, from 32-bit halves so that no compiler extension is needed.
void Multiply128(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    const std::uint64_t aLo = a & 0xFFFFFFFFull, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFull, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo;
    const std::uint64_t lh = aLo * bHi;
    const std::uint64_t hl = aHi * bLo;
    const std::uint64_t hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFull) + (hl & 0xFFFFFFFFull);
    low = (middle << 32) | (ll & 0xFFFFFFFFull);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

Random& Random::Shared() {
    static Random random;
    return random;
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    for (std::uint64_t& word : m_state)
        word = SplitMix64(seed);
}

std::uint64_t Random::NextU64() {
    std::uint64_t* s = m_state.data();
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Lemire's multiply-and-reject: the high word of x * bound is uniform once the low words that would
    // over-represent some results are rejected.
    std::uint64_t high, low;
    Multiply128(NextU64(), bound, high, low);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold)
            Multiply128(NextU64(), bound, high, low);
    }
    return high;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

namespace {
constexpr double kUnitSteps = 16777215.0;  // 2^24 - 1, so that both 0 and 1 are drawn
}

float Random::Value01() {
    return static_cast<float>(static_cast<double>(NextU64() >> 40) / kUnitSteps);
}

float Random::Range(float min, float maxInclusive) {
    // span * step is exact in double for any sensible range, and a product that feeds a division cannot
    // be fused with the addition, so every compiler rounds this the same way.
    const double span = static_cast<double>(maxInclusive) - min;
    const auto step = static_cast<double>(NextU64() >> 40);
    const double value = min + span * step / kUnitSteps;
    const float lo = std::min(min, maxInclusive), hi = std::max(min, maxInclusive);
    return std::clamp(static_cast<float>(value), lo, hi);
}

float Random::Signed() {
    constexpr double kScale = 1.0 / 16777216.0;                            // 2^-24
    const auto k = static_cast<std::int64_t>(NextU64() >> 39) - 16777216;  // [-2^24, 2^24)
    return static_cast<float>(static_cast<double>(k) * kScale);
}

// Rejection from the enclosing square or cube. The coordinates are multiples of 2^-24 in [-1, 1), so
// their squares and the sums of those are exact in double: the length test comes out the same with or
// without fused multiply-add.
glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Signed(), y = Signed();
        const double sq = static_cast<double>(x) * x + static_cast<double>(y) * y;
        if (sq <= 1.0) return {x, y};
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = Signed(), y = Signed(), z = Signed();
        const double sq =
            static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
        if (sq <= 1.0) return {x, y, z};
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const float x = Signed(), y = Signed(), z = Signed();
        const double sq =
            static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
        // Points near the centre are rejected too: their direction carries too few bits.
        if (sq <= 1.0 && sq >= 1e-4) {
            const double inv = 1.0 / std::sqrt(sq);
            return {static_cast<float>(x * inv), static_cast<float>(y * inv), static_cast<float>(z * inv)};
        }
    }
}

std::optional<std::size_t> Random::Pick(std::size_t count) {
    if (count == 0) return std::nullopt;
    return static_cast<std::size_t>(Below(count));
}

}  // namespace engine
