/*
 * Rasterises glyphs on demand into one square page of coverage bytes and hands out their texture
 * coordinates. Find packs a new glyph to the right of the last one and opens a shelf below when
 * the row runs out. A page that cannot fit a glyph stays full until BeginFrame resets it. Two
 * separate marks record changes: m_dirty serves texture(), the row range serves TakeChangedRows.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/resources/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas() : m_coverage(static_cast<std::size_t>(kSize) * kSize, 0) {
    Reset();
    // Reset counts itself as a restart, so the first page is put back to generation 0.
    m_generation = 0;
}

void GlyphAtlas::Reset() {
    std::fill(m_coverage.begin(), m_coverage.end(), 0);
    // The solid block in the corner, so that plain rectangles can share the page's draws.
    for (int y = 0; y < kSolidSize; ++y)
        std::fill_n(m_coverage.begin() + static_cast<std::ptrdiff_t>(y) * kSize, kSolidSize, std::uint8_t{255});
    m_entries.clear();
    m_empty.clear();
    m_shelfX = kSolidSize;
    m_shelfY = 0;
    m_shelfHeight = kSolidSize;
    m_full = false;
    m_dirty = true;
    m_changedTop = 0;
    m_changedBottom = kSize;
    ++m_generation;
}

void GlyphAtlas::BeginFrame() {
    if (m_full) Reset();
}

const GlyphAtlas::Entry* GlyphAtlas::Find(const Font& font, int glyph, int pixelSize) {
    const Key key{&font, glyph, pixelSize};
    if (auto it = m_entries.find(key); it != m_entries.end()) return &it->second;
    // Glyphs already on a full page were returned above; a new one waits for the reset and is not
    // recorded as empty.
    if (m_empty.count(key) || m_full) return nullptr;
    const Font::GlyphBitmap bmp = font.Rasterize(glyph, static_cast<float>(pixelSize));
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.width + 2 * kPadding > kSize || bmp.height + 2 * kPadding > kSize) {
        m_empty[key] = true;
        return nullptr;
    }
    // For example, a first glyph 10 pixels wide lands at x = 5, y = 1 beside the 4-pixel solid
    // block and leaves m_shelfX at 15, so the next starts at 16.
    if (m_shelfX + bmp.width + kPadding > kSize) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + kPadding;
        m_shelfHeight = 0;
    }
    if (m_shelfY + bmp.height + kPadding > kSize) {
        m_full = true;
        return nullptr;
    }
    const int x = m_shelfX + kPadding;
    const int y = m_shelfY + kPadding;
    for (int row = 0; row < bmp.height; ++row)
        std::copy_n(bmp.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bmp.width, bmp.width,
                    m_coverage.begin() + static_cast<std::ptrdiff_t>(y + row) * kSize + x);
    m_shelfX = x + bmp.width;
    m_shelfHeight = std::max(m_shelfHeight, bmp.height + kPadding);
    m_dirty = true;
    // An empty range is replaced, not widened: the minimum with its 0 would send the page again
    // from the top.
    if (m_changedTop >= m_changedBottom) {
        m_changedTop = y;
        m_changedBottom = y + bmp.height;
    } else {
        m_changedTop = std::min(m_changedTop, y);
        m_changedBottom = std::max(m_changedBottom, y + bmp.height);
    }
    Entry e;
    const float inv = 1.0f / static_cast<float>(kSize);
    e.uvTopLeft = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    e.uvBottomRight = {static_cast<float>(x + bmp.width) * inv, static_cast<float>(y + bmp.height) * inv};
    e.width = bmp.width;
    e.height = bmp.height;
    e.xOffset = bmp.xOffset;
    e.yOffset = bmp.yOffset;
    // Map nodes do not move, so the pointer stays valid until Reset clears the entries.
    return &m_entries.emplace(key, e).first->second;
}

bool GlyphAtlas::TakeChangedRows(int& top, int& bottom) {
    if (m_changedTop >= m_changedBottom) return false;
    top = m_changedTop;
    bottom = m_changedBottom;
    m_changedTop = m_changedBottom = 0;
    return true;
}

std::shared_ptr<Texture> GlyphAtlas::texture() {
    if (m_dirty || !m_texture) {
        std::vector<std::uint8_t> rgba(m_coverage.size() * 4);
        for (std::size_t i = 0; i < m_coverage.size(); ++i) {
            rgba[i * 4 + 0] = 255;
            rgba[i * 4 + 1] = 255;
            rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = m_coverage[i];
        }
        m_texture = Texture::FromPixels(kSize, kSize, std::move(rgba));
        m_dirty = false;
    }
    return m_texture;
}

}  // namespace engine
