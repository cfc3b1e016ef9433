#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The seeded generator behind every random draw of the game.
//
// The sequence for a seed is fixed on every platform and standard library: the generator is
// xoshiro256** seeded through splitmix64, and each draw below is plain integer and IEEE arithmetic
// (no std:: distributions, no trigonometry), so a replay with the same seed and the same calls draws the
// same values. Changing any of this changes recorded runs.
//
// Main thread only.
class Random {
public:
    // Seeded with 0 until start-up seeds it (from --seed, or from the time).
    Random() { Seed(0); }
    explicit Random(std::uint64_t seed) { Seed(seed); }

    // The generator the game draws from.
    static Random& Shared();

    // Restarts the sequence of `seed`.
    void Seed(std::uint64_t seed);

    // The next raw 64-bit output.
    std::uint64_t NextU64();

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, maxInclusive], both ends possible; between the two when given in reverse order.
    float Range(float min, float maxInclusive);
    // Uniform in [0, 1], both ends possible (24 bits of resolution).
    float Value01();

    // Uniform inside the unit disc / ball (length <= 1), and on the unit sphere (length 1 within float
    // rounding).
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();

    // A uniform index into a container of `count` elements; none for an empty one.
    std::optional<std::size_t> Pick(std::size_t count);

    // Perlin gradient noise: smooth, deterministic (no seed, no draw from the sequence), in [0, 1],
    // exactly 0.5 at whole-number coordinates, repeating every 256 units. For line jitter and camera
    // shake: sample along time, e.g. (PerlinNoise(t * rate, 0) - 0.5) * strength.
    static float PerlinNoise(float x);
    static float PerlinNoise(float x, float y);

private:
    // Uniform in [0, bound) without modulo bias; bound > 0.
    std::uint64_t Below(std::uint64_t bound);
    // Uniform multiple of 2^-24 in [-1, 1), exact as a float.
    float Signed();

    std::array<std::uint64_t, 4> m_state{};
};

}  // namespace engine
