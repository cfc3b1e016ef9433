#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One face of a TrueType/OpenType font file (collections by index), measured and rasterised with
// stb_truetype; works without any window or GPU. Sizes are in pixels per em (a text's font size).
// Immutable after loading, so one face may be shared by every world.
class Font {
public:
    struct VerticalMetrics {
        float ascent = 0;   // above the baseline, positive
        float descent = 0;  // below the baseline, negative
        float lineGap = 0;
        float lineHeight() const { return ascent - descent + lineGap; }
    };
    // A glyph's coverage, one byte per pixel, rows from the top; offsets place its top-left corner
    // relative to the pen position on the baseline (x right, y down).
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        std::vector<std::uint8_t> coverage;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with the reason when the file cannot be read or is no font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, int faceIndex,
                                          std::string& error);

    const std::string& family() const { return m_family; }
    const std::filesystem::path& file() const { return m_file; }

    // 0 when the face has no glyph for the code point.
    int GlyphIndex(std::uint32_t codepoint) const;
    bool HasGlyph(std::uint32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    float Advance(int glyph, float size) const;
    float Kerning(int glyphBefore, int glyph, float size) const;
    VerticalMetrics Metrics(float size) const;
    GlyphBitmap Rasterize(int glyph, float size) const;

private:
    friend class FontLibrary;
    Font();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_family;
    std::filesystem::path m_file;
};

}  // namespace engine
