#include "engine/core/Random.h"

#include <array>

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

namespace {

// Ken Perlin's permutation of 0-255, repeated so lookups need no wrap.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
    return kPermutation[static_cast<std::size_t>(i & 255)];
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float Grad1(int hash, float x) {
    return (hash & 1) ? -x : x;
}

// One of the eight directions (±1, ±1), (±1, 0), (0, ±1), scaled to unit length.
float Grad2(int hash, float x, float y) {
    constexpr float kDiagonal = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return (x + y) * kDiagonal;
        case 5:
            return (-x + y) * kDiagonal;
        case 6:
            return (x - y) * kDiagonal;
        default:
            return (-x - y) * kDiagonal;
    }
}

}  // namespace

float Random::PerlinNoise(float x) {
    if (!std::isfinite(x)) return 0.5f;
    const float fx = std::floor(x);
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const float u = x - fx;
    const float n = Lerp(Grad1(Perm(xi), u), Grad1(Perm(xi + 1), u - 1.0f), Fade(u));
    // |n| is at most 0.5.
    return std::clamp(0.5f + n, 0.0f, 1.0f);
}

float Random::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    const float u = x - fx, v = y - fy;
    const int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    const float su = Fade(u), sv = Fade(v);
    const float n = Lerp(Lerp(Grad2(aa, u, v), Grad2(ba, u - 1, v), su),
                         Lerp(Grad2(ab, u, v - 1), Grad2(bb, u - 1, v - 1), su), sv);
    // |n| stays below about 0.75 for unit gradients; scaled so the usual range fills [0, 1].
    return std::clamp(0.5f + n * 0.66f, 0.0f, 1.0f);
}

}  // namespace engine
