#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

namespace kit {

// An sRGB colour as the art direction writes it (0xRRGGBB). Vertex colours and pictures keep sRGB
// values; the kit never converts to linear light.
struct Colour {
    std::uint32_t hex = 0xFFFFFF;

    constexpr std::uint8_t r8() const { return static_cast<std::uint8_t>((hex >> 16) & 0xFF); }
    constexpr std::uint8_t g8() const { return static_cast<std::uint8_t>((hex >> 8) & 0xFF); }
    constexpr std::uint8_t b8() const { return static_cast<std::uint8_t>(hex & 0xFF); }
    constexpr float r() const { return static_cast<float>(r8()) / 255.0f; }
    constexpr float g() const { return static_cast<float>(g8()) / 255.0f; }
    constexpr float b() const { return static_cast<float>(b8()) / 255.0f; }

    glm::vec3 rgb() const { return {r(), g(), b()}; }
    glm::vec4 rgba(float alpha = 1.0f) const { return {r(), g(), b(), alpha}; }

    // Each channel times `factor` (below 1 darker, above 1 lighter), clamped.
    constexpr Colour Scaled(float factor) const {
        return FromFloats(r() * factor, g() * factor, b() * factor);
    }
    // The straight mix: `t` = 0 gives this colour, 1 gives `other`.
    constexpr Colour Mix(Colour other, float t) const {
        return FromFloats(r() + (other.r() - r()) * t, g() + (other.g() - g()) * t,
                          b() + (other.b() - b()) * t);
    }
    static constexpr Colour FromFloats(float r, float g, float b) {
        return Colour{(Channel(r) << 16) | (Channel(g) << 8) | Channel(b)};
    }
    static Colour FromVec(const glm::vec3& c) { return FromFloats(c.x, c.y, c.z); }

    friend constexpr bool operator==(Colour a, Colour b) { return a.hex == b.hex; }

private:
    static constexpr std::uint32_t Channel(float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace kit
