/*
 * Turns a UTF-8 string into positioned glyphs. Build decodes the bytes, gives each character a
 * face, glyph and advance, cuts that list into line ranges, and then places each range against the
 * rectangle. Ranges hold indices into the shaped list, so wrapping moves no glyph data, and the
 * first face in the chain sets the line spacing even where another face supplies a glyph. Measure
 * runs the same path with wrapping off and keeps only the size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsSpace(std::uint32_t c) {
    // U+3000, the ideographic space, also falls in IsCjk's first range, so a line may break before
    // it as well as after.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Ideographs, kana, hangul and full-width forms: a line may break on either side of them.
bool IsCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Shaped {
    std::uint32_t codepoint;
    const Font* font;
    int glyph;
    float advance;
};
}  // namespace

std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int length = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            length = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            cp = b & 0x07;
        }
        // A stray continuation byte leaves length at 0, and a sequence cut off by the end of the
        // string fails the bound, so the loop below cannot read past it. Example: E4 B8 AD starts
        // as 4, becomes 0x138 and ends as 0x4E2D.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, below the two-byte minimum of 0x80; it becomes two replacement
        // characters, because a failure moves on by only one byte.
        if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

TextLayout TextLayout::Build(std::string_view utf8, const Settings& settings, const Rect& rect) {
    TextLayout layout;
    layout.m_fontSize = settings.fontSize;
    const std::vector<std::shared_ptr<Font>> chain = FontLibrary::Instance().FallbackChain(
        settings.family.empty() ? FontLibrary::kDefaultFamily : settings.family);
    if (chain.empty() || settings.fontSize <= 0) return layout;
    const float size = settings.fontSize;
    const Font::VerticalMetrics metrics = chain.front()->Metrics(size);
    const float lineAdvance = metrics.lineHeight() * settings.lineSpacing;
    const float maxWidth = settings.wrap ? rect.width() : std::numeric_limits<float>::infinity();

    // Shape: a face and an advance per character (kerning applies within a face).
    std::vector<Shaped> shaped;
    const std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    shaped.reserve(cps.size());
    for (std::uint32_t cp : cps) {
        if (cp == '\r') continue;
        // Glyph keeps this bare pointer while `chain` ends with the call, so something else must
        // own the faces for as long as the layout's fonts are used.
        const Font* font = chain.front().get();
        int glyph = 0;
        if (cp != '\n') {
            for (const auto& f : chain) {
                if (int g = f->GlyphIndex(cp); g != 0) {
                    font = f.get();
                    glyph = g;
                    break;
                }
            }
        }
        shaped.push_back({cp, font, glyph, cp == '\n' ? 0.0f : font->Advance(glyph, size)});
    }

    // Break into lines: [begin, end) ranges of `shaped`, without the '\n' and trailing spaces.
    struct Range {
        std::size_t begin, end;
    };
    std::vector<Range> ranges;
    std::size_t lineStart = 0;
    float x = 0;
    std::size_t lastBreak = std::numeric_limits<std::size_t>::max();  // first index of the next line
    // A line's first character gets no kerning, since its left neighbour is not on that line.
    auto kernBetween = [&](std::size_t i, std::size_t begin) {
        if (i == 0 || i <= begin) return 0.0f;
        const Shaped& a = shaped[i - 1];
        const Shaped& b = shaped[i];
        return a.font == b.font ? a.font->Kerning(a.glyph, b.glyph, size) : 0.0f;
    };
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        const Shaped& s = shaped[i];
        if (s.codepoint == '\n') {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0;
            lastBreak = std::numeric_limits<std::size_t>::max();
            continue;
        }
        const float step = kernBetween(i, lineStart) + s.advance;
        // Spaces never start a wrap; they may hang over the edge and are trimmed when placed. `i >
        // lineStart` keeps at least one character on a wrapped line, however narrow the rectangle,
        // so the loop moves on. With width 50, advances of 10 and no kerning, "ab cdef" overflows
        // at e (index 5); lastBreak is 3, so the line is [0, 3) and c and d move down with x = 20.
        if (!IsSpace(s.codepoint) && x + step > maxWidth && i > lineStart) {
            std::size_t next = i;
            if (lastBreak != std::numeric_limits<std::size_t>::max() && lastBreak > lineStart &&
                lastBreak <= i)
                next = lastBreak;
            if (IsCjk(s.codepoint)) next = std::max(next, i);  // break right before an ideograph
            ranges.push_back({lineStart, next});
            lineStart = next;
            while (lineStart < shaped.size() && IsSpace(shaped[lineStart].codepoint) && lineStart < i)
                ++lineStart;
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k)
                x += kernBetween(k, lineStart) + shaped[k].advance;
            lastBreak = std::numeric_limits<std::size_t>::max();
            // The loop's ++i returns to this character; i is at least 1 here because it was past
            // lineStart.
            i = i - 1;  // place this character again on the new line
            continue;
        }
        x += step;
        if (IsSpace(s.codepoint)) lastBreak = i + 1;
        if (IsCjk(s.codepoint)) lastBreak = i + 1;
        if (i + 1 < shaped.size() && IsCjk(shaped[i + 1].codepoint)) lastBreak = i + 1;
    }
    // Empty text or a final newline still yields an empty last line, so ranges.size() - 1 below
    // cannot wrap round.
    ranges.push_back({lineStart, shaped.size()});

    // Place.
    const float blockHeight = metrics.lineHeight() + lineAdvance * static_cast<float>(ranges.size() - 1);
    layout.m_height = blockHeight;
    // With y up, a 100-high rectangle, a 40-high block and a fraction of 0.5 put the top 30 below
    // max.y.
    const float top =
        rect.max.y - (rect.height() - blockHeight) * VerticalFractionFromTop(settings.alignment);
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        Range r = ranges[li];
        while (r.end > r.begin && IsSpace(shaped[r.end - 1].codepoint))
            --r.end;
        float width = 0;
        for (std::size_t k = r.begin; k < r.end; ++k)
            width += kernBetween(k, r.begin) + shaped[k].advance;
        Line line;
        line.firstGlyph = layout.m_glyphs.size();
        line.glyphCount = r.end - r.begin;
        line.width = width;
        line.baseline = top - metrics.ascent - lineAdvance * static_cast<float>(li);
        float pen = rect.min.x + (rect.width() - width) * HorizontalFraction(settings.alignment);
        for (std::size_t k = r.begin; k < r.end; ++k) {
            pen += kernBetween(k, r.begin);
            layout.m_glyphs.push_back(Glyph{shaped[k].codepoint, shaped[k].font, shaped[k].glyph,
                                            glm::vec2(pen, line.baseline), shaped[k].advance});
            pen += shaped[k].advance;
        }
        layout.m_width = std::max(layout.m_width, width);
        layout.m_lines.push_back(line);
    }
    return layout;
}

glm::vec2 TextLayout::Measure(std::string_view utf8, const Settings& settings) {
    Settings unbounded = settings;
    unbounded.wrap = false;
    const TextLayout l = Build(utf8, unbounded, Rect{});
    return {l.width(), l.height()};
}

}  // namespace engine
