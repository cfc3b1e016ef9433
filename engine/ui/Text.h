#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A UTF-8 string drawn with a system font (see FontLibrary; Chinese falls back to WenQuanYi).
//  - `horizontalOverflow` Wrap breaks lines at the rectangle's width; Overflow never wraps.
//  - `verticalOverflow` Truncate tells a renderer to drop lines that do not fit the height.
//  - Best fit picks the largest size in [resizeTextMinSize, resizeTextMaxSize] at which the text
//    fits the rectangle (the minimum when nothing fits); `fontSize` is then ignored.
// Measuring works headless; the renderer draws `Layout()` glyph by glyph (Font::Rasterize), so a
// text adds no quads of its own to PopulateMesh.
class Text : public Graphic {
public:
    enum class HorizontalWrap { Wrap = 0, Overflow = 1 };
    enum class VerticalWrap { Truncate = 0, Overflow = 1 };

    std::string text;
    std::string font = "DejaVu Sans";
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A rim around every glyph, drawn under the text at `outlineWidth` canvas units (at least one
    // screen pixel) in eight directions, so that white text reads over a bright 3D view. Drawn only
    // when its alpha is above 0; it fades with the text's own opacity.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 2;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // The font size used: `fontSize`, or the best fit for the rectangle.
    int EffectiveFontSize();
    // The text laid out in its rectangle at the effective size (cached until something changes).
    const TextLayout& Layout();
    // The size the text asks for: the widest line without wrapping, and the height of the text
    // wrapped at the current width (unwrapped with Overflow).
    float preferredWidth();
    float preferredHeight();

    void PopulateMesh(UiMesh& mesh) override;
    void Fields(FieldArchive& archive) override;

private:
    TextLayout::Settings SettingsAt(int size) const;
    bool Fits(int size, const Rect& r) const;

    TextLayout m_layout;
    struct Key {
        std::string text, font;
        int size = -1;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        float lineSpacing = 0;
        bool wrap = false;
        glm::vec2 min{0.0f}, max{0.0f};
        bool operator==(const Key&) const = default;
    } m_key;
    bool m_haveLayout = false;
};

}  // namespace engine
