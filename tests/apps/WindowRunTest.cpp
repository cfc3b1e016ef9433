/*
 * Runs the game's binary in a window on a private X server and reads its screenshot back to judge
 * size, shape and content. A headless run that asks for a screenshot must be refused with status 2
 * and leave no file. The window test is skipped where no such server can start.
 */
#include <algorithm>

#include "engine/resources/Texture.h"
#include "support/Harness.h"
#include "support/Process.h"
#include "support/XvfbDisplay.h"

namespace {

using testing_support::RunProcess;

TEST(WindowRunTest, AHeadlessRunCannotTakeAScreenshot) {
    testing_support::TempDir dir;
    auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--frames", "3", "--data-dir", (dir.path() / "d").string(),
                                          "--screenshot", (dir.path() / "x.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

TEST(WindowRunTest, AWindowRunDrawsTheGameAndFitsTheScreen) {
    testing_support::XvfbDisplay display(1280, 720);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir dir;
    struct Case {
        const char* size;
        int maxW, maxH;
        double aspect;
    };
    // The second size is taller than the screen's 720 lines, so it has to shrink without changing
    // shape: at a height of 720 the width is 720 x 0.5625 = 405.
    for (const Case& c : {Case{"300x400", 300, 400, 0.75}, Case{"720x1280", 720, 720, 0.5625}}) {
        const auto shot = dir.path() / (std::string(c.size) + ".png");
        auto r = RunProcess(COLOSSUS_BINARY, {"--frames", "20", "--window", c.size, "--data-dir",
                                              (dir.path() / "d").string(), "--screenshot", shot.string(),
                                              "--frame-stats"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("frame stats: 20 frames, "), std::string::npos) << r.out;
        std::string error;
        auto image = engine::Texture::LoadFile(shot, "shot", error);
        ASSERT_TRUE(image) << error;
        EXPECT_LE(image->width(), c.maxW);
        EXPECT_LE(image->height(), c.maxH) << "whole on a 1280x720 screen";
        EXPECT_NEAR(static_cast<double>(image->width()) / image->height(), c.aspect, 0.02);
        // The gold counter at the top of the screen is drawn.
        int lit = 0;
        // Searches the top eighth of the picture. The shift drops the lowest byte, which holds no
        // colour, so a black pixel counts as unlit whatever that byte is.
        for (int y = 0; y < image->height() / 8; ++y)
            for (int x = 0; x < image->width(); ++x)
                if ((image->PixelAt(x, y) >> 8) != 0) ++lit;
        EXPECT_GT(lit, 20) << c.size;
    }
}

}  // namespace
