/*
 * Lays pictures out in a captioned grid on one page image. Compose works in two passes: it first
 * shrinks or enlarges each picture to the common tile width through Scale and records row heights,
 * since the page size must be known before anything is drawn. It then places the pictures row by
 * row and has Print write each caption beneath. Nothing is kept between calls; unusable sizes or
 * an empty tile list give a default Image.
 */
#include "content/kit/ContactSheet.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kit {

// Box filter: each output pixel is the plain average of the source pixels it covers. Going from 5
// to 2 pixels wide, the step is 2.5, so the outputs average columns 0–1 and 2–4.
Image ContactSheet::Scale(const Image& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.width() <= 0 || source.height() <= 0) return {};
    Image out(width, height);
    const double sx = static_cast<double>(source.width()) / width;
    const double sy = static_cast<double>(source.height()) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(std::floor(y * sy));
        // At least one source row is taken, so enlarging repeats pixels instead of averaging
        // nothing.
        const int y1 = std::max(y0 + 1, static_cast<int>(std::floor((y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(std::floor(x * sx));
            const int x1 = std::max(x0 + 1, static_cast<int>(std::floor((x + 1) * sx)));
            glm::vec4 sum(0.0f);
            int n = 0;
            for (int v = y0; v < std::min(y1, source.height()); ++v)
                for (int u = x0; u < std::min(x1, source.width()); ++u) {
                    sum += source.Get(u, v);
                    ++n;
                }
            if (n) out.Set(x, y, sum / static_cast<float>(n));
        }
    }
    return out;
}

void ContactSheet::Print(Image& into, float x, float y, const std::string& text, const glm::vec4& rgba,
                         float scale) {
    // Line breaks also become '?', which keeps the text on one line; a multi-byte UTF-8 character
    // gives one '?' per byte.
    std::string printable = text;
    for (char& c : printable)
        if (c < 32 || c > 126) c = '?';
    // Each quad is four vertices of 16 bytes: x, y, z as floats and a colour.
    std::vector<char> buffer(printable.size() * 270 + 64);
    const int quads = stb_easy_font_print(0, 0, printable.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        // A quad takes 64 bytes. Floats 0 and 1 are its first corner, 8 and 9 the third vertex,
        // diagonally opposite, so the two span the rectangle.
        const float* v = reinterpret_cast<const float*>(buffer.data() + static_cast<std::size_t>(q) * 64);
        const glm::vec2 a{x + v[0] * scale, y + v[1] * scale};
        const glm::vec2 b{x + v[8] * scale, y + v[9] * scale};
        into.FillRect(glm::min(a, b), glm::max(a, b), rgba);
    }
}

Image ContactSheet::Compose(const std::vector<Tile>& tiles, const Layout& layout) {
    if (tiles.empty() || layout.columns < 1 || layout.tileWidth < 1) return {};
    const int columns = std::min<int>(layout.columns, static_cast<int>(tiles.size()));
    // Rounds up: 7 tiles in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    // Each row is as tall as its tallest scaled picture.
    std::vector<int> rowHeight(static_cast<std::size_t>(rows), 0);
    std::vector<Image> scaled;
    scaled.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Image& p = tiles[i].picture;
        // Keeps the aspect ratio: 400 × 300 at tile width 200 becomes 150 high. Very flat pictures
        // still get one pixel.
        const int h = p.width() > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<double>(p.height()) *
                                                                              layout.tileWidth / p.width())))
                                    : 0;
        // Pushed even when the height is 0, so that scaled[i] stays matched to tiles[i].
        scaled.push_back(Scale(p, layout.tileWidth, h));
        int& rh = rowHeight[i / static_cast<std::size_t>(columns)];
        rh = std::max(rh, h);
    }
    const int width = layout.gap + columns * (layout.tileWidth + layout.gap);
    int height = layout.gap;
    for (int h : rowHeight)
        height += h + layout.captionHeight + layout.gap;
    Image page(width, height, layout.background);
    int top = layout.gap;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * columns + c);
            // The last row may be partly filled.
            if (i >= tiles.size()) break;
            const int left = layout.gap + c * (layout.tileWidth + layout.gap);
            page.Draw(scaled[i], left, top);
            // Small tiles get small letters; a caption never runs into its neighbour.
            const float scale = layout.tileWidth >= 150 ? 1.5f : 1.0f;
            // Reckons 6 units per letter before scaling: a 200-wide tile at scale 1.5 fits 22
            // characters.
            const auto fits = static_cast<std::size_t>(std::max(1.0f, layout.tileWidth / (6.0f * scale)));
            Print(page, static_cast<float>(left), static_cast<float>(top + rowHeight[static_cast<std::size_t>(r)] + 3),
                  tiles[i].caption.substr(0, fits), layout.captionColour, scale);
        }
        top += rowHeight[static_cast<std::size_t>(r)] + layout.captionHeight + layout.gap;
    }
    return page;
}

}  // namespace kit
