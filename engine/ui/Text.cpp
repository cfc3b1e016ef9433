/*
 * Lays out a text string in its element's rectangle, optionally searching for the largest font
 * size that fits. Layout() caches its result under a key of the inputs, so changing a public field
 * needs no notification. The preferred sizes are measured afresh on each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/ui/RectTransform.h"

namespace engine {

COLOSSUS_COMPONENT(Text);

TextLayout::Settings Text::SettingsAt(int size) const {
    TextLayout::Settings s;
    s.family = font;
    s.fontSize = static_cast<float>(size);
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrap::Wrap;
    return s;
}

bool Text::Fits(int size, const Rect& r) const {
    const TextLayout l = TextLayout::Build(text, SettingsAt(size), r);
    // The 0.01 slack keeps rounding from rejecting text that just fits.
    if (l.height() > r.height() + 0.01f) return false;
    // A word wider than the rectangle is cut inside the word, so it does not fit either.
    return l.width() <= r.width() + 0.01f;
}

int Text::EffectiveFontSize() {
    if (!resizeTextForBestFit) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    const Rect r = rt->rect();
    int lo = std::max(1, resizeTextMinSize);
    int hi = std::max(lo, resizeTextMaxSize);
    // The minimum is used even when it overflows. Past this check `lo` is a size known to fit.
    if (!Fits(lo, r)) return lo;
    while (lo < hi) {
        // Rounded up so the loop ends: with lo 10 and hi 11 it tries 11, whereas rounding down
        // would retry 10 forever.
        const int mid = (lo + hi + 1) / 2;
        if (Fits(mid, r))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

const TextLayout& Text::Layout() {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Must hold whatever influences the build; an input added to SettingsAt but not here would
    // leave stale layouts.
    const Key key{text,
                  font,
                  fontSize,
                  resizeTextForBestFit,
                  resizeTextMinSize,
                  resizeTextMaxSize,
                  alignment,
                  lineSpacing,
                  horizontalOverflow == HorizontalWrap::Wrap,
                  r.min,
                  r.max};
    if (m_haveLayout && key == m_key) return m_layout;
    m_layout = TextLayout::Build(text, SettingsAt(EffectiveFontSize()), r);
    m_key = key;
    m_haveLayout = true;
    return m_layout;
}

float Text::preferredWidth() {
    // Wrapping has no rectangle to work against here, though a best-fit size still comes from the
    // current one.
    return TextLayout::Measure(text, SettingsAt(EffectiveFontSize())).x;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Depends on the current rectangle, so settle the width before asking for the height.
    return TextLayout::Build(text, SettingsAt(EffectiveFontSize()), r).height();
}

void Text::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
}

// Reading needs no cache reset, because Layout() compares the new values with its key.
void Text::Fields(FieldArchive& a) {
    Graphic::Fields(a);
    a.Field("text", text);
    a.Field("font", font);
    a.Field("fontSize", fontSize);
    a.Field("alignment", alignment);
    a.Field("lineSpacing", lineSpacing);
    a.Field("horizontalOverflow", horizontalOverflow);
    a.Field("verticalOverflow", verticalOverflow);
    a.Field("resizeTextForBestFit", resizeTextForBestFit);
    a.Field("resizeTextMinSize", resizeTextMinSize);
    a.Field("resizeTextMaxSize", resizeTextMaxSize);
    a.Field("outlineColor", outlineColor);
    a.Field("outlineWidth", outlineWidth);
}

}  // namespace engine
