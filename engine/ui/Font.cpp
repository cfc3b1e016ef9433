/*
 * Reads a font file wholly into memory and answers glyph queries from it through stb_truetype.
 * FromFile loads the bytes, selects one face and initialises the parser state that the measuring
 * and rasterising methods then read. Those methods turn font units into pixels with the same em
 * scale, so advances, kerning, line metrics and bitmaps agree when they are asked for at one size.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    std::vector<unsigned char> data;
    // stb_truetype keeps a pointer into `data` rather than a copy, so the bytes must stay put and
    // unchanged once this is initialised.
    stbtt_fontinfo info{};
};

Font::Font() : m_impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, int faceIndex, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> font(new Font());
    font->m_file = file;
    font->m_impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* bytes = font->m_impl->data.data();
    // stb_truetype is given no buffer length, so a file that is too short is turned away before
    // any parsing.
    if (font->m_impl->data.size() < 12) {
        error = file.string() + " is no font file";
        return nullptr;
    }
    // The offset is negative when the file has no face with this index.
    const int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&font->m_impl->info, bytes, offset)) {
        error = file.string() + " has no readable face " + std::to_string(faceIndex);
        return nullptr;
    }
    return font;
}

int Font::GlyphIndex(std::uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&m_impl->info, glyph, &advance, &bearing);
    // For example, an advance of 1024 units in a face with 2048 units per em gives 8 pixels at
    // size 16.
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
}

float Font::Kerning(int glyphBefore, int glyph, float size) const {
    // Glyph 0 means a missing glyph, so a pair containing it gets no kerning.
    if (glyphBefore <= 0 || glyph <= 0) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&m_impl->info, glyphBefore, glyph)) *
           stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
}

Font::VerticalMetrics Font::Metrics(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &ascent, &descent, &gap);
    const float s = stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
    return VerticalMetrics{static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
                           static_cast<float>(gap) * s};
}

Font::GlyphBitmap Font::Rasterize(int glyph, float size) const {
    GlyphBitmap out;
    const float s = stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.xOffset = x0;
    out.yOffset = y0;
    // A glyph without an outline, such as a space, ends here with zero size and no coverage; its
    // advance still has to come from Advance.
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return out;
    }
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // The stride equals the width, so rows are packed without padding.
    stbtt_MakeGlyphBitmap(&m_impl->info, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
    return out;
}

}  // namespace engine
