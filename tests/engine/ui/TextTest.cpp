/*
 * Checks text layout from bytes to glyphs to lines, and the Text component that places a layout in
 * its rectangle. The layout tests call TextLayout directly and need no world; the last one builds
 * a Text on the fixture's canvas. Widths are mostly measured first and then used as limits, so the
 * checks do not depend on exact font metrics.
 */
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

TextLayout::Settings At(float size, bool wrap = true) {
    TextLayout::Settings s;
    s.family = FontLibrary::kDefaultFamily;
    s.fontSize = size;
    s.wrap = wrap;
    return s;
}

TEST(TextLayoutTest, ChineseMeasuresWithTheChineseFaceAndLatinWithTheDefault) {
    const TextLayout zh = TextLayout::Build("爆头！你好世界", At(32), Rect{});
    // One glyph per character, not per byte: the seven characters take three bytes each in UTF-8.
    ASSERT_EQ(zh.glyphs().size(), 7u);
    EXPECT_GT(TextLayout::Measure("你好世界", At(32)).x, 4 * 20.0f) << "four full-width characters at 32 px";
    for (const auto& g : zh.glyphs()) {
        ASSERT_NE(g.font, nullptr);
        EXPECT_NE(g.glyph, 0) << "every character has a glyph";
        // The settings ask for the default family, so another family here shows that the face is
        // chosen glyph by glyph.
        EXPECT_NE(g.font->family().find("WenQuanYi"), std::string::npos);
    }
    const TextLayout en = TextLayout::Build("Head shot", At(32), Rect{});
    EXPECT_NE(en.glyphs().front().font->family().find("DejaVu"), std::string::npos);
    EXPECT_GT(en.width(), 0);
    // Measuring is proportional to the size.
    EXPECT_NEAR(TextLayout::Measure("Head shot", At(64)).x, 2 * TextLayout::Measure("Head shot", At(32)).x,
                1.0f);
    // A glyph rasterises without any window.
    const Font::GlyphBitmap bitmap = zh.glyphs()[2].font->Rasterize(zh.glyphs()[2].glyph, 32);
    EXPECT_GT(bitmap.width, 0);
    EXPECT_GT(bitmap.height, 0);
}

TEST(TextLayoutTest, WrapsAtSpacesBetweenIdeographsAndInsideLongWords) {
    // A line count of 0 means the number is not fixed, because it depends on the font's letter
    // widths; such a row must still break into more than one line.
    struct Case {
        const char* text;
        float width;
        std::size_t lines;
    };
    const float em = TextLayout::Measure("M", At(20)).x;
    // Too narrow for "three four", wide enough for the shorter "one two": three lines.
    const float narrow = TextLayout::Measure("three four", At(20)).x - 1;
    // Ideographs are 20 wide at size 20, so 70 holds three of them and eight split 3 + 3 + 2. In
    // the last row the width is ample, so just the newlines break, and the empty line between two
    // of them counts.
    for (const Case& c : {Case{"one two three four", narrow, 3}, Case{"一二三四五六七八", 3.5f * 20, 3},
                          Case{"supercalifragilistic", 5 * em, 0}, Case{"a\nb\n\nc", 100 * em, 4}}) {
        const TextLayout l = TextLayout::Build(c.text, At(20), Rect{{0, 0}, {c.width, 1000}});
        if (c.lines) {
            EXPECT_EQ(l.lines().size(), c.lines) << c.text;
        }
        EXPECT_GT(l.lines().size(), 1u) << c.text;
        for (const auto& line : l.lines())
            EXPECT_LE(line.width, c.width + 0.01f) << c.text;
    }
    const TextLayout words = TextLayout::Build("one two three four", At(20), Rect{{0, 0}, {narrow, 1000}});
    std::vector<std::string> lines;
    for (const auto& line : words.lines()) {
        std::string s;
        // A line is a range in the shared glyph list. The space at a break belongs to neither
        // range, hence "one two" with no trailing space. The cast to char is enough because this
        // text is ASCII.
        for (std::size_t i = 0; i < line.glyphCount; ++i)
            s += static_cast<char>(words.glyphs()[line.firstGlyph + i].codepoint);
        lines.push_back(s);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four"}));

    // Malformed bytes become replacement characters, one per byte.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xff\xe4\xbd"),
              (std::vector<std::uint32_t>{'a', 0xFFFD, 0xFFFD, 0xFFFD}));
    // With the third byte A0 present, the sequence cut short above decodes to one character: 4, 3D
    // and 20 in hex combine to 0x4F60.
    EXPECT_EQ(TextLayout::DecodeUtf8("\xe4\xbd\xa0"), (std::vector<std::uint32_t>{0x4F60}));
}

TEST_F(UiTest, TextsAlignInTheirRectangleAndBestFitShrinksToFit) {
    RectTransform* rt = Element("tx_tips", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "离线收益";
    text->alignment = TextAnchor::MiddleCenter;
    const TextLayout& l = text->Layout();
    ASSERT_EQ(l.lines().size(), 1u);
    const float left = l.glyphs().front().pen.x;
    // Pen positions are relative to the pivot, which is the box's centre here, so centred text
    // starts half its width to the left.
    EXPECT_NEAR(left, -l.width() / 2, 0.01f) << "centred on the pivot";
    EXPECT_GT(text->preferredWidth(), 0);

    text->text = "A long line of text that cannot possibly fit at forty pixels in this box";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 40;
    const int size = text->EffectiveFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 8);
    // The height is laid out at the fitted size and must stay within the 60-high box; the 0.01
    // allows for rounding.
    EXPECT_LE(text->Layout().height(), 60.01f);
    text->text = "OK";
    // Best fit ignores fontSize 20 and takes the largest size in its range that fits, so a short
    // text goes up to 40.
    EXPECT_EQ(text->EffectiveFontSize(), 40);
}

}  // namespace
