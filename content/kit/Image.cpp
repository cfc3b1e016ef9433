/*
 * Draws antialiased shapes into an 8-bit RGBA picture held row by row from the top. The shape
 * methods describe themselves as a signed distance in pixels, negative inside, and hand it to
 * FillShape, which turns distance into coverage and mixes the colour in through Blend. Pixel
 * access goes through Get and Set, which do the bounds checks, so shapes may hang over the edges.
 * Fill, VerticalGradient and Crop overwrite pixels, while the shapes and Draw blend.
 */
#include "content/kit/Image.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128. Values outside 0..1 are
// clamped first, so the cast cannot overflow.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Negative sizes become 0 and give an empty picture, on which reads return transparent black and
// writes do nothing.
Image::Image(int width, int height, const glm::vec4& fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)) {
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    Fill(fill);
}

glm::vec4 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return glm::vec4(0.0f);
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::Set(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    p[0] = ToByte(c.x);
    p[1] = ToByte(c.y);
    p[2] = ToByte(c.z);
    p[3] = ToByte(c.w);
}

// Puts c over the pixel with straight, not premultiplied, alpha; `coverage` scales the alpha of c.
void Image::Blend(int x, int y, const glm::vec4& c, float coverage) {
    const float a = std::clamp(c.w * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const glm::vec4 d = Get(x, y);
    const float outA = a + d.w * (1.0f - a);
    if (outA <= 0.0f) return;
    // Dividing by the resulting alpha keeps soft edges from darkening: white at alpha 0.5 over a
    // transparent pixel stays white with alpha 0.5.
    const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.w * (1.0f - a)) / outA;
    Set(x, y, glm::vec4(rgb, outA));
}

void Image::Fill(const glm::vec4& c) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            Set(x, y, c);
}

void Image::VerticalGradient(const glm::vec4& top, const glm::vec4& bottom) {
    for (int y = 0; y < m_height; ++y) {
        // Dividing by height - 1 lets the last row reach `bottom` exactly; a single row takes
        // `top`.
        const float t = m_height > 1 ? static_cast<float>(y) / static_cast<float>(m_height - 1) : 0.0f;
        const glm::vec4 c = top + (bottom - top) * t;
        for (int x = 0; x < m_width; ++x)
            Set(x, y, c);
    }
}

// Visits the pixels of `box` (min x, min y, max x, max y) and blends c by the distance at each
// pixel. The box must enclose the shape, or the shape is cut off; a larger box only costs time.
void Image::FillShape(const std::function<float(glm::vec2)>& distance, const glm::vec4& box,
                      const glm::vec4& c, float softness) {
    // The lower limit avoids a division by zero and gives a practically hard edge.
    const float soft = std::max(softness, 0.01f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x - soft)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y - soft)));
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(box.z + soft)) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(box.w + soft)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Samples the middle of the pixel, so whole-number coordinates lie on pixel borders.
            const float d = distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // The edge ramp is `soft` wide and centred on the outline. With a softness of 2,
            // distances -1, 0, 0.5 and 1 give coverage 1, 0.5, 0.25 and 0.
            const float coverage = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, c, coverage);
        }
}

// Measures to a rectangle shrunk by the radius, then takes the radius off again. For 0..10 with
// radius 2, the corner point (10, 10) gives q = (2, 2) and a distance of about 0.83, so it lies
// outside. `min` must not exceed `max` on either axis.
float RoundedRectDistance(const glm::vec2& p, const glm::vec2& min, const glm::vec2& max, float radius) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // A radius above half the shorter side is reduced to it, which makes that side a half circle.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp holds the nearest point between the ends: from (0, 0) to (10, 0), the point (12,
    // 0) gets t = 1 and distance 2. When both ends coincide, t = 0 measures to that point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// The size is the distance to the nearest edge, and the sign comes from counting edge crossings of
// a ray towards +x. The outline closes itself from the last point to the first, in either winding.
float PolygonDistance(const glm::vec2& p, const std::vector<glm::vec2>& pts) {
    if (pts.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
        // Counting one end of an edge but not the other makes a ray through a shared corner count
        // properly. It also skips level edges, for which the division below would be by zero.
        if (((pts[i].y > p.y) != (pts[j].y > p.y)) &&
            (p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

void Image::FillRect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& c) {
    FillRoundedRect(min, max, 0.0f, c);
}

void Image::FillRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, const glm::vec4& c,
                            float softness) {
    FillShape([&](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); }, glm::vec4(min, max), c,
              softness);
}

void Image::StrokeRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, float width,
                              const glm::vec4& c) {
    FillShape(
        [&](glm::vec2 p) {
            const float d = RoundedRectDistance(p, min, max, radius);
            // Keeps the band from the outline to `width` inside it. With width 3, d = -1 gives -1
            // (drawn) and d = -5 gives 2 (left empty).
            return std::max(d, -(d + width));
        },
        glm::vec4(min, max), c);
}

void Image::FillCircle(const glm::vec2& centre, float radius, const glm::vec4& c, float softness) {
    FillShape([&](glm::vec2 p) { return glm::length(p - centre) - radius; },
              glm::vec4(centre - glm::vec2(radius), centre + glm::vec2(radius)), c, softness);
}

void Image::StrokeCircle(const glm::vec2& centre, float radius, float width, const glm::vec4& c) {
    // Here the stroke is centred on the radius: radius 10 and width 2 cover 9 to 11.
    FillShape([&](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - width * 0.5f; },
              glm::vec4(centre - glm::vec2(radius + width), centre + glm::vec2(radius + width)), c);
}

void Image::Line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& c) {
    const float h = width * 0.5f;
    // Distance to the segment makes both ends round, reaching half the width past a and b.
    FillShape([&](glm::vec2 p) { return SegmentDistance(p, a, b) - h; },
              glm::vec4(glm::min(a, b) - glm::vec2(h), glm::max(a, b) + glm::vec2(h)), c);
}

// Where the outline crosses itself, areas enclosed twice stay empty, as PolygonDistance flips the
// side at each crossing.
void Image::FillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& c) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    FillShape([&](glm::vec2 p) { return PolygonDistance(p, points); }, glm::vec4(lo, hi), c);
}

void Image::Draw(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            const glm::vec4 c = source.Get(sx, sy);
            // Parts that fall outside this picture are dropped by Blend.
            if (c.w > 0.0f) Blend(x + sx, y + sy, c);
        }
}

// The rectangle may reach past the picture; the pixels there come out transparent black.
Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx)
            out.Set(cx, cy, Get(x + cx, y + cy));
    return out;
}

int Image::VisibleCount() const {
    int n = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        n += m_pixels[i] > 0 ? 1 : 0;
    return n;
}

// Counts full alpha only, so pixels on soft edges are left out here but included in VisibleCount.
int Image::OpaqueCount() const {
    int n = 0;
    for (std::size_t i = 3; i < m_pixels.size(); i += 4)
        n += m_pixels[i] == 255 ? 1 : 0;
    return n;
}

}  // namespace kit
