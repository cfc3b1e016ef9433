/*
 * Paints the grey and tinted pictures that effects multiply by a particle colour, computed from
 * formulas at whatever size is asked for. Puff, Spark and Flash hand a per-pixel function to Shade
 * and build their alpha from Smooth falloffs. Debris and Coin instead lay filled shapes over one
 * another, so their drawing order decides what is seen. No state is kept between calls, and the
 * same size gives the same picture.
 */
#include "content/kit/ParticleSprites.h"

#include <algorithm>
#include <cmath>

#include "content/kit/Palette.h"

namespace kit::particles {

namespace {

// Cubic ease from 0 at e0 to 1 at e1, flat outside that range. Callers use 1 - Smooth for a fade
// outwards; e0 must differ from e1 or the division breaks.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fills every pixel from `shade(u, v)` with u, v in -1..1 (x right, y down).
template <class F>
Image Shade(int size, F shade) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel centre, which keeps the picture symmetric: at size 64 u runs from
            // -0.984 to 0.984.
            const float u = (static_cast<float>(x) + 0.5f) / s * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / s * 2.0f - 1.0f;
            img.Set(x, y, shade(u, v));
        }
    return img;
}

}  // namespace

Image Puff(int size) {
    struct Lobe {
        float x, y, r;
    };
    static constexpr Lobe kLobes[] = {{-0.28f, 0.12f, 0.5f}, {0.3f, 0.16f, 0.46f}, {0.02f, -0.22f, 0.52f}};
    return Shade(size, [](float u, float v) {
        float density = 0.0f;
        for (const Lobe& l : kLobes) {
            const float d = std::hypot(u - l.x, v - l.y) / l.r;
            // The densest lobe wins instead of a sum, so overlaps do not show as brighter seams. A
            // lobe is solid to 0.35 of its radius and gone at the radius; the furthest ends at
            // -0.28 - 0.5 = -0.78, inside the picture.
            density = std::max(density, 1.0f - Smooth(0.35f, 1.0f, d));
        }
        // Lit from the upper left: a highlight tone there, a shadow tone low right.
        const float light = std::clamp(0.5f - 0.45f * (u + v), 0.0f, 1.0f);
        const float tone = light > 0.72f ? 1.0f : (light < 0.3f ? 0.72f : 0.88f);
        return glm::vec4(tone, tone, tone, density * 0.9f);
    });
}

Image Spark(int size) {
    return Shade(size, [](float u, float v) {
        // Squeezing u and stretching v turns a round falloff into a streak: the core ends at 0.28
        // / 0.35 = 0.8 along x but at 0.28 / 1.6 = 0.175 along y.
        const float d = std::hypot(u * 0.35f, v * 1.6f);
        const float core = 1.0f - Smooth(0.05f, 0.28f, d);
        const float glow = (1.0f - Smooth(0.0f, 0.62f, d)) * 0.55f;
        const float a = std::clamp(core + glow, 0.0f, 1.0f);
        // White at the core, the particle's colour in the glow.
        const float white = std::clamp(core, 0.0f, 1.0f);
        return glm::vec4(1.0f, 0.9f + 0.1f * white, 0.75f + 0.25f * white, a);
    });
}

Image Debris(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    auto P = [s](float x, float y) { return glm::vec2(x, y) * s; };
    const std::vector<glm::vec2> chunk = {P(0.18f, 0.38f), P(0.46f, 0.14f), P(0.82f, 0.3f),
                                          P(0.86f, 0.66f), P(0.52f, 0.88f), P(0.16f, 0.7f)};
    // The mid-grey outline goes first; the lit and shadow faces painted over it meet at (0.5,
    // 0.46), and what stays uncovered reads as a third face.
    img.FillPolygon(chunk, glm::vec4(0.82f, 0.82f, 0.82f, 1.0f));
    img.FillPolygon({P(0.18f, 0.38f), P(0.46f, 0.14f), P(0.82f, 0.3f), P(0.5f, 0.46f)}, glm::vec4(1.0f));
    img.FillPolygon({P(0.5f, 0.46f), P(0.86f, 0.66f), P(0.52f, 0.88f)}, glm::vec4(0.58f, 0.58f, 0.58f, 1.0f));
    return img;
}

Image Flash(int size) {
    return Shade(size, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float a = std::atan2(v, u);
        // Six rays of uneven length.
        const float ray = std::pow(std::fabs(std::cos(a * 3.0f)), 12.0f) * (0.75f + 0.25f * std::cos(a * 5.0f));
        // The cosine of 3a peaks every 60 degrees and the cosine of 5a varies the peaks: the ray
        // at 0 degrees reaches 0.32 + 0.62 = 0.94, the one at 180 degrees 0.63, and between rays
        // 0.32 remains.
        const float reach = 0.32f + 0.62f * ray;
        const float star = 1.0f - Smooth(reach * 0.55f, reach, r);
        const float core = 1.0f - Smooth(0.08f, 0.3f, r);
        const float glow = (1.0f - Smooth(0.0f, 0.9f, r)) * 0.35f;
        const float alpha = std::clamp(std::max(star, glow) + core, 0.0f, 1.0f);
        const float white = std::clamp(core + star * 0.3f, 0.0f, 1.0f);
        return glm::vec4(1.0f, 0.82f + 0.18f * white, 0.55f + 0.45f * white, alpha);
    });
}

Image Coin(int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c(s * 0.5f);
    const Colour gold = palette::character::kGold;
    auto ellipse = [&](glm::vec2 centre, float rx, float ry) {
        // Captures by value because the returned function outlives the centre and radii it was
        // given. The result is negative inside, scaled to pixels by the shorter radius.
        return [=](glm::vec2 p) {
            const glm::vec2 q = (p - centre) / glm::vec2(rx, ry);
            return (glm::length(q) - 1.0f) * std::min(rx, ry);
        };
    };
    const glm::vec4 box(0, 0, s, s);
    img.FillShape(ellipse(c + glm::vec2(0, s * 0.05f), s * 0.42f, s * 0.32f), box, gold.Scaled(0.7f).rgba());
    img.FillShape(ellipse(c, s * 0.42f, s * 0.32f), box, gold.rgba());
    img.FillShape(ellipse(c + glm::vec2(-s * 0.12f, -s * 0.1f), s * 0.14f, s * 0.08f), box,
                  palette::character::kGoldHighlight.rgba());
    return img;
}

}  // namespace kit::particles
