#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;
class Texture;

// The glyphs texts draw, rasterised once per face, glyph and pixel size into one texture (white, the
// coverage in alpha), packed in shelves. When the page is full it starts over on the next frame
// (BeginFrame), so a screen never holds more than one page's worth of glyphs. CPU only: the renderer
// uploads `texture()` whenever it changed.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    // A block of full coverage in the page's top-left corner: a quad sampling kSolidUv is plain white.
    static constexpr int kSolidSize = 4;
    static constexpr float kSolidUv = (kSolidSize * 0.5f) / kSize;

    struct Entry {
        glm::vec2 uvTopLeft{0.0f};
        glm::vec2 uvBottomRight{0.0f};
        int width = 0, height = 0;  // pixels
        int xOffset = 0, yOffset = 0;  // from the pen on the baseline (x right, y down)
    };

    GlyphAtlas();
    // Starts over when the last frame found the page full.
    void BeginFrame();
    // The glyph at that pixel size, rasterised on first use; null when it has no pixels (a space) or
    // the page is full.
    const Entry* Find(const Font& font, int glyph, int pixelSize);
    // The page as a texture, remade after glyphs were added.
    std::shared_ptr<Texture> texture();
    // The page's coverage, one byte a texel, top row first.
    const std::vector<std::uint8_t>& coverage() const { return m_coverage; }
    // The rows [top, bottom) changed since the last call; false when none did. The renderer keeps one
    // GPU copy of the page and sends only these rows.
    bool TakeChangedRows(int& top, int& bottom);
    // How many glyphs the page holds.
    std::size_t glyphCount() const { return m_entries.size(); }
    // Bumped every time the page starts over.
    int generation() const { return m_generation; }

private:
    void Reset();

    std::vector<std::uint8_t> m_coverage;
    using Key = std::tuple<const Font*, int, int>;
    std::map<Key, Entry> m_entries;
    std::map<Key, bool> m_empty;  // glyphs without pixels
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_full = false;
    bool m_dirty = true;
    int m_changedTop = 0, m_changedBottom = kSize;  // rows not yet taken by TakeChangedRows
    int m_generation = 0;
    std::shared_ptr<Texture> m_texture;
};

}  // namespace engine
