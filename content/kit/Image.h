#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "content/kit/Colour.h"

namespace kit {

// An RGBA picture drawn in code (8 bits a channel, straight alpha, rows from the top: the order of
// PNG files and of engine::Texture). Shapes are drawn anti-aliased from their signed distance, and
// composited "over" what is there. Coordinates are pixels with (0, 0) at the top-left corner of the
// top-left pixel; pixel centres sit at +0.5. Drawing is deterministic: same calls, same bytes.
class Image {
public:
    Image() = default;
    // Filled with `fill` (default: transparent black).
    Image(int width, int height, const glm::vec4& fill = glm::vec4(0.0f));

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    // 0..1 RGBA of a pixel; zero outside.
    glm::vec4 Get(int x, int y) const;
    void Set(int x, int y, const glm::vec4& rgba);
    // `rgba` over the pixel, its alpha scaled by `coverage` (0..1).
    void Blend(int x, int y, const glm::vec4& rgba, float coverage = 1.0f);

    void Fill(const glm::vec4& rgba);
    // From `top` at the first row to `bottom` at the last (replaces what is there).
    void VerticalGradient(const glm::vec4& top, const glm::vec4& bottom);

    // Any shape given by its signed distance in pixels (negative inside), within `box` (x0, y0, x1, y1).
    // `softness` widens the edge (a blurred shadow), 1 pixel is a crisp anti-aliased edge.
    void FillShape(const std::function<float(glm::vec2)>& distance, const glm::vec4& box,
                   const glm::vec4& rgba, float softness = 1.0f);
    void FillRect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& rgba);
    void FillRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, const glm::vec4& rgba,
                         float softness = 1.0f);
    // A ring of `width` along a rounded rectangle's edge, inside it.
    void StrokeRoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, float width,
                           const glm::vec4& rgba);
    void FillCircle(const glm::vec2& centre, float radius, const glm::vec4& rgba, float softness = 1.0f);
    void StrokeCircle(const glm::vec2& centre, float radius, float width, const glm::vec4& rgba);
    // A line with round ends.
    void Line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& rgba);
    // A simple polygon (any winding, may be concave).
    void FillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& rgba);

    // Copies `source` over this picture with its top-left corner at (x, y), composited.
    void Draw(const Image& source, int x, int y);
    // The part (x, y, w, h) of this picture as a picture of its own.
    Image Crop(int x, int y, int w, int h) const;

    // How many pixels have any opacity; how many are fully opaque.
    int VisibleCount() const;
    int OpaqueCount() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

// Signed distances used by the drawing functions, for composing shapes of your own.
float RoundedRectDistance(const glm::vec2& p, const glm::vec2& min, const glm::vec2& max, float radius);
float SegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b);
float PolygonDistance(const glm::vec2& p, const std::vector<glm::vec2>& points);

}  // namespace kit
