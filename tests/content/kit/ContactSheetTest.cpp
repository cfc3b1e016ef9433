/*
 * Checks the contact sheet's page arithmetic and its down-scaling on small plain pictures, so that
 * the expected pixels can be worked out by hand. Compose turns tiles and a layout into one page
 * that is probed at chosen points, and Scale is tried alone on a checkerboard.
 */
#include "content/kit/ContactSheet.h"

#include <gtest/gtest.h>

namespace {

kit::Image Solid(int w, int h, glm::vec4 colour) {
    return kit::Image(w, h, colour);
}

TEST(ContactSheetTest, TilesKeepTheirAspectInReadingOrderUnderTheirCaptions) {
    kit::ContactSheet::Layout layout;
    layout.columns = 2;
    layout.tileWidth = 50;
    layout.gap = 10;
    layout.captionHeight = 12;
    layout.background = {0, 0, 0, 1};
    const std::vector<kit::ContactSheet::Tile> tiles = {{Solid(100, 200, {1, 0, 0, 1}), "red"},
                                                        {Solid(100, 100, {0, 1, 0, 1}), "green"},
                                                        {Solid(200, 100, {0, 0, 1, 1}), "blue"}};
    // At 50 wide the pictures become 100, 50 and 25 high. The columns start at x 10 and 70, the
    // second row at y 10 + 100 + 12 + 10 = 132.
    const kit::Image page = kit::ContactSheet::Compose(tiles, layout);
    // Two columns; the first row as tall as its tallest picture (100 high at 50 wide).
    EXPECT_EQ(page.width(), 10 + 2 * (50 + 10));
    EXPECT_EQ(page.height(), 10 + (100 + 12 + 10) + (25 + 12 + 10));
    EXPECT_EQ(page.Get(30, 60), glm::vec4(1, 0, 0, 1)) << "first tile, first column";
    EXPECT_EQ(page.Get(90, 30), glm::vec4(0, 1, 0, 1)) << "second tile, second column";
    EXPECT_EQ(page.Get(90, 80), glm::vec4(0, 0, 0, 1)) << "below the square tile: background";
    EXPECT_EQ(page.Get(30, 10 + 122 + 12), glm::vec4(0, 0, 1, 1)) << "third tile starts the second row";
    // The caption is drawn under its picture, in the caption colour.
    int lit = 0;
    // Pure red has no green, so asking for both channels keeps picture pixels from counting as
    // caption.
    for (int y = 110; y < 122; ++y)
        for (int x = 10; x < 60; ++x)
            lit += page.Get(x, y).x > 0.5f && page.Get(x, y).y > 0.5f;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(kit::ContactSheet::Compose({}, layout).width(), 0);
}

TEST(ContactSheetTest, ScalingDownAveragesThePixelsUnderEachTargetPixel) {
    kit::Image checker(2, 2);
    checker.Set(0, 0, {1, 1, 1, 1});
    checker.Set(1, 1, {1, 1, 1, 1});
    checker.Set(1, 0, {0, 0, 0, 1});
    checker.Set(0, 1, {0, 0, 0, 1});
    const kit::Image one = kit::ContactSheet::Scale(checker, 1, 1);
    ASSERT_EQ(one.width(), 1);
    // Two white and two black pixels average to 0.5; picking one source pixel would give 0 or 1.
    EXPECT_NEAR(one.Get(0, 0).x, 0.5f, 0.01f);
    EXPECT_EQ(kit::ContactSheet::Scale(checker, 0, 3).width(), 0);
}

}  // namespace
