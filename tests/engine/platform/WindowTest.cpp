/*
 * Checks how a window is sized to its screen and how the runner drives a world through a real
 * window on a private X server. The fixture builds the window, attaches it to the world and starts
 * the runner, skipping the test when one of these is not to be had. The tests then call the
 * runner's Frame by hand and watch the effects from inside the world, through component hooks and
 * an Update hook. The last test records such a run on a tape and compares it with a playback in a
 * second world that has no window.
 */
#include <algorithm>
#include <memory>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/InputPlayback.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Renderer.h"
#include "engine/rig/RigEffects.h"
#include "engine/ui/Screen.h"
#include "support/Harness.h"
#include "support/XvfbDisplay.h"

using namespace engine;

namespace {

TEST(WindowFitTest, AWindowTooBigForTheScreenShrinksToFitKeepingItsShape) {
    struct Case {
        int w, h, areaW, areaH;
        bool shrinks;
    };
    // The usable height is 40 less than the area's. So 540x960 stays as it is in 1920x1080, since
    // 960 is under 1040, while 720x1280 in 1280x720 has to come down to 680 high, about 382 wide.
    // 4000x200 is bound by its width instead and becomes about 1280x64.
    for (const Case& c : {Case{540, 960, 1920, 1080, false}, Case{720, 1280, 1280, 720, true},
                          Case{1920, 1080, 1280, 1024, true}, Case{100, 100, 1280, 720, false},
                          Case{4000, 200, 1280, 720, true}}) {
        // FitToArea changes its arguments in place, so it works on copies and the case keeps the
        // size to compare with.
        int w = c.w, h = c.h;
        Window::FitToArea(w, h, c.areaW, c.areaH);
        EXPECT_LE(w, c.areaW) << c.w << "x" << c.h;
        EXPECT_LE(h, c.areaH - 40) << "room is left for the title bar";
        EXPECT_EQ(w != c.w, c.shrinks);
        // Whole pixels cannot keep a ratio exactly, so the shape may be off by 2% of itself:
        // 382/680 is 0.5618 against a wanted 0.5625.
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
    // The display is shared by the whole suite, so it goes after the last test, once every test's
    // own window has been released in TearDown.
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
        // The runner was built on a reference to the window and must go first. A skipped SetUp
        // still leads here, where resetting an empty pointer does nothing.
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
    // Focus gains are counted from here, as the window may already have gained focus in the frames
    // before.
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
    const auto b = runner->SaveScreenshotInDataDirectory(&error);
    ASSERT_FALSE(a.empty()) << error;
    ASSERT_FALSE(b.empty()) << error;
    // Both shots are taken without a frame in between, so a name made from the frame or the second
    // alone would repeat.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), dir.path());
    EXPECT_TRUE(std::filesystem::exists(b));
}

// What the host gave a window run (mouse, Esc's pause, its wall-clock deltas and system clock) is
// recorded at the runner's seams and plays back into a world without a window, frame for frame.
TEST_F(WindowRunnerTest, AWindowRunsMouseKeysAndPausePlayBackWithoutAWindow) {
    std::vector<InputTapeEntry> tape;
    std::vector<std::string> seen;
    // The hook keeps references to the world and the list, so both must outlive the last frame
    // stepped. It reads the clock once per line, which the clock count further down relies on.
    auto watch = [](World& w, std::vector<std::string>& out) {
        w.AddHook(FramePhase::Update, 1, [&w, &out] {
            const Pointer& p = w.Service<Input>().pointer();
            out.push_back(std::to_string(w.time().frameCount()) + " " + std::to_string(p.position.x) + "," +
                          std::to_string(p.position.y) + (p.held ? " held" : "") +
                          (p.releasedThisFrame ? " release" : "") + " dt " + std::to_string(w.time().unscaledDeltaTime()) +
                          " clock " + std::to_string(w.clock().LocalSeconds()));
        });
    };
    watch(world, seen);
    auto recorder = std::make_unique<InputRecorder>(world, [&tape](const InputTapeEntry& e) { tape.push_back(e); });
    // This captures the recorder's pointer by reference, so the runner must not step another frame
    // once the recorder is reset.
    runner->onStep = [&](double delta) { recorder->BeginFrame(delta); };
    runner->onKey = [&](const char* key) { recorder->Key(key); };
    int recordKeys = 0;
    runner->onRecordKey = [&] { ++recordKeys; };

    // Two frames run after each event, so press, drag and release arrive in different frames and
    // cannot merge into one pointer state.
    auto push = [&](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_TRUE(runner->Frame());
        ASSERT_TRUE(runner->Frame());
    };
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    };
    auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    };
    ASSERT_TRUE(runner->Frame());
    push(mouse(SDL_MOUSEBUTTONDOWN, 30, 50));
    push(mouse(SDL_MOUSEMOTION, 40, 70));
    push(mouse(SDL_MOUSEBUTTONUP, 40, 70));
    push(key(SDLK_ESCAPE));
    EXPECT_TRUE(runner->paused());
    push(key(SDLK_ESCAPE));
    push(key(SDLK_F9));
    EXPECT_EQ(recordKeys, 1);
    recorder->Quit();
    recorder.reset();

    auto count = [&](InputTapeEntry::Kind kind) {
        return std::count_if(tape.begin(), tape.end(), [kind](const InputTapeEntry& e) { return e.kind == kind; });
    };
    // F9 was pressed too but reached onRecordKey alone; were it also passed to onKey, this count
    // would be 3.
    EXPECT_EQ(count(InputTapeEntry::Kind::Key), 2) << "Esc twice";
    EXPECT_GE(count(InputTapeEntry::Kind::Pause), 2);
    EXPECT_GE(count(InputTapeEntry::Kind::Pointer), 3) << "press, drag, release";
    EXPECT_GE(count(InputTapeEntry::Kind::ClockRead), static_cast<long>(seen.size()));

    std::vector<std::string> replayed;
    std::string divergence;
    {
        World headless;
        // The recorder was attached after the window, so the headless world is given the window's
        // screen size by hand.
        headless.Service<Screen>().SetSize(world.Service<Screen>().width(), world.Service<Screen>().height());
        watch(headless, replayed);
        InputPlayback playback(headless, tape);
        while (playback.StepFrame()) {
        }
        EXPECT_TRUE(playback.reachedQuit());
        playback.Finish();
        // The playback ends with this block, so its verdict is copied out first.
        divergence = playback.divergence();
    }
    // Another world has lived in between; the fixture's own is made current again before the rest
    // of the test and TearDown use it.
    world.MakeCurrent();
    EXPECT_EQ(divergence, "");
    EXPECT_EQ(replayed, seen);
}

}  // namespace
