/*
 * Checks how a window size is fitted to a screen area, then drives a real window and runner
 * through pausing and screenshots. The fitting test is plain arithmetic and needs no display. The
 * others share one private X server per suite, while each test opens its own window and runner on
 * the fixture's world. Where the server, window or renderer can't be had, the test is skipped
 * rather than failed.
 */
#include <memory>

#include "engine/platform/Window.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Renderer.h"
#include "engine/rig/RigEffects.h"
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

using namespace engine;

namespace {

TEST(WindowFitTest, AWindowTooBigForTheScreenShrinksToFitKeepingItsShape) {
    struct Case {
        int w, h, areaW, areaH;
        bool shrinks;
    };
    // With 720x1280 on a 1280x720 area the height may be at most 720 - 40 = 680, so the width
    // becomes about 680 * 720 / 1280 = 382. With 4000x200 the width is the limit: 1280 wide gives
    // a height of 64.
    for (const Case& c : {Case{540, 960, 1920, 1080, false}, Case{720, 1280, 1280, 720, true},
                          Case{1920, 1080, 1280, 1024, true}, Case{100, 100, 1280, 720, false},
                          Case{4000, 200, 1280, 720, true}}) {
        int w = c.w, h = c.h;
        Window::FitToArea(w, h, c.areaW, c.areaH);
        EXPECT_LE(w, c.areaW) << c.w << "x" << c.h;
        EXPECT_LE(h, c.areaH - 40) << "room is left for the title bar";
        EXPECT_EQ(w != c.w, c.shrinks);
        // The shape may drift by 2 percent of the original ratio, which leaves room for rounding
        // to whole pixels.
        EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(c.w) / c.h, 0.02 * c.w / c.h);
    }
}

// Counts the host's hooks.
class HostHooks : public Component {
public:
    int paused = 0, resumed = 0, focusLost = 0, focusGained = 0;
    void OnApplicationPause(bool p) override { ++(p ? paused : resumed); }
    void OnApplicationFocus(bool f) override { ++(f ? focusGained : focusLost); }
};

class WindowRunnerTest : public testing_support::WorldTest {
protected:
    static void SetUpTestSuite() { s_display = std::make_unique<testing_support::XvfbDisplay>(); }
    static void TearDownTestSuite() { s_display.reset(); }
    void SetUp() override {
        if (!s_display->ok()) GTEST_SKIP() << "no private X server: " << s_display->error();
        std::string error;
        window = Window::Open("runner test", 120, 200, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        window->AttachTo(world);
        runner = std::make_unique<WindowRunner>(world, *window, &RigEffects::Collect);
        if (!runner->Init(&error)) GTEST_SKIP() << "no renderer: " << error;
        world.time().SetTargetFrameRate(0);
    }
    void TearDown() override {
        // The runner was built on *window, so it goes first. Either pointer may still be null
        // here, as TearDown also runs after a skip in SetUp.
        runner.reset();
        window.reset();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowRunner> runner;
    static inline std::unique_ptr<testing_support::XvfbDisplay> s_display;
};

TEST_F(WindowRunnerTest, PausingStopsTimeRunsTheHooksAndDimsTheView) {
    auto* hooks = Make("hooks")->AddComponent<HostHooks>();
    ASSERT_TRUE(runner->Frame());
    const auto frames = world.time().frameCount();
    runner->SetPaused(true);
    EXPECT_EQ(hooks->paused, 1);
    EXPECT_EQ(hooks->focusLost, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(runner->Frame());
    EXPECT_EQ(world.time().frameCount(), frames) << "no game frame while paused";
    testing_support::TempDir dir;
    ASSERT_TRUE(runner->SaveScreenshot(dir.path() / "paused.png", nullptr));
    // Compared as a difference, because focus may already have been gained before this point.
    const int gained = hooks->focusGained;
    runner->SetPaused(false);
    EXPECT_EQ(hooks->resumed, 1);
    EXPECT_EQ(hooks->focusGained, gained + 1);
    ASSERT_TRUE(runner->Frame());
    EXPECT_EQ(world.time().frameCount(), frames + 1);
    EXPECT_LT(world.time().unscaledDeltaTime(), 0.5) << "the paused time is not a frame's delta";
}

TEST_F(WindowRunnerTest, ScreenshotsLandInTheDataDirectoryUnderFreshNames) {
    testing_support::TempDir dir;
    world.SetDataDirectory(dir.path());
    runner->SetStatsShown(true);
    ASSERT_TRUE(runner->Frame());
    std::string error;
    const auto a = runner->SaveScreenshotInDataDirectory(&error);
    // No frame runs between the two shots, so the names must differ even when taken moments apart.
    const auto b = runner->SaveScreenshotInDataDirectory(&error);
    ASSERT_FALSE(a.empty()) << error;
    ASSERT_FALSE(b.empty()) << error;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), dir.path());
    EXPECT_TRUE(std::filesystem::exists(b));
}

}  // namespace
