#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

// UTF-8 text broken into lines and placed glyph by glyph inside a rectangle.
//  - Characters come from the first face of the fallback chain that has them (Chinese falls to
//    WenQuanYi); a character no face has takes the first face's missing-glyph box.
//  - Lines end at '\n' and, when wrapping, where the next character would cross the rectangle's
//    width: after the last space, between two CJK characters, or inside a word longer than the width.
//  - Line advance is the first face's line height × `lineSpacing`; the block is aligned in the
//    rectangle by `alignment`; glyph positions are pen positions on the baseline in the rectangle's
//    local space (y up).
// Malformed UTF-8 bytes are taken as U+FFFD one byte at a time.
class TextLayout {
public:
    struct Settings {
        std::string family;
        float fontSize = 14;
        float lineSpacing = 1;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
    };
    struct Glyph {
        std::uint32_t codepoint = 0;
        const Font* font = nullptr;
        int glyph = 0;
        glm::vec2 pen{0.0f};
        float advance = 0;
    };
    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t glyphCount = 0;
        float width = 0;
        float baseline = 0;
    };

    // Lays the text out inside `rect` (its width bounds wrapping).
    static TextLayout Build(std::string_view utf8, const Settings& settings, const Rect& rect);
    // Width and height of the text without any width limit.
    static glm::vec2 Measure(std::string_view utf8, const Settings& settings);

    static std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    const std::vector<Line>& lines() const { return m_lines; }
    // The widest line and the block's height.
    float width() const { return m_width; }
    float height() const { return m_height; }
    float fontSize() const { return m_fontSize; }
    // No face could be loaded: nothing is placed and the size is zero.
    bool empty() const { return m_glyphs.empty(); }

private:
    std::vector<Glyph> m_glyphs;
    std::vector<Line> m_lines;
    float m_width = 0;
    float m_height = 0;
    float m_fontSize = 0;
};

}  // namespace engine
