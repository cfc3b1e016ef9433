/*
 * Tests autoplay scripts from text to played input. Parsing and loading are checked on their own
 * first, down to the exact error text and line numbers. The runner tests then build a small
 * screen, parse a script with Run, and step the world frame by frame; the runner is tied to that
 * world, so stepping is what moves the script on. Results are read from the clicks the button
 * received, the pointer state, the clock and the runner's own finished, failed and error values.
 */
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "game/autoplay/Script.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/autoplay/UiFinder.h"
#include "support/Harness.h"

using game::Script;
using game::ScriptRunner;
using game::ScriptStep;

namespace {

struct BadLine {
    const char* name;
    const char* text;
    const char* expected;  // the whole error
};

class ScriptParseBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseBadLine, NamesTheFileAndLine) {
    std::string error;
    // The name passed as second argument is used only as the prefix of the error, so no file is
    // needed here.
    EXPECT_FALSE(Script::Parse(GetParam().text, "s.txt", &error));
    EXPECT_EQ(error, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseBadLine,
    ::testing::Values(
        BadLine{"UnknownVerb", "wait 1\njump 3\n", "s.txt:2: unknown step 'jump' (wait, frames, click, tap, press, "
                                                   "drag, release, clock, screenshot, quit, play)"},
        BadLine{"NegativeWait", "# comment\n\nwait -1", "s.txt:3: 'wait' takes game seconds, a number 0 or more"},
        BadLine{"WaitNotANumber", "wait 1,5", "s.txt:1: 'wait' takes game seconds, a number 0 or more"},
        BadLine{"ZeroFrames", "frames 0", "s.txt:1: 'frames' takes a whole number of frames, 1 or more"},
        BadLine{"FractionalFrames", "frames 2.5", "s.txt:1: 'frames' takes a whole number of frames, 1 or more"},
        BadLine{"PointOffScreen", "tap 0.5 1.2", "s.txt:1: 'tap' takes X Y, fractions 0 to 1 of the screen"},
        BadLine{"PointMissingY", "press 0.5", "s.txt:1: 'press' takes X Y, fractions 0 to 1 of the screen"},
        BadLine{"ClickWithoutName", "click", "s.txt:1: 'click' takes the name of a UI object"},
        BadLine{"ClockWithoutPlus", "clock 60", "s.txt:1: 'clock' takes +S, seconds forward"},
        BadLine{"ReleaseWithArgument", "release now", "s.txt:1: 'release' takes nothing"},
        BadLine{"NotFinite", "wait inf", "s.txt:1: 'wait' takes game seconds, a number 0 or more"},
        BadLine{"PlayWithoutSeconds", "play btn_Next",
                "s.txt:1: 'play' takes game seconds (a number 0 or more) and maybe an object's name"},
        BadLine{"PlayWithTwoNames", "play 5 a b",
                "s.txt:1: 'play' takes game seconds (a number 0 or more) and maybe an object's name"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// The text mixes the forms a hand-written file can have: a comment after a step, an empty line, a
// Windows line ending after "frames 3", and a last line with no newline.
TEST(ScriptParse, ReadsEveryStepWithItsLineAndIgnoresCommentsAndBlanks) {
    std::string error;
    const auto script = Script::Parse(
        "# a morning in the game\n"
        "wait 1.5   # game seconds\n"
        "\n"
        "frames 3\r\n"
        "click btn_StartGame\n"
        "press 0.5 0.25\n"
        "drag 0.75 0.5\n"
        "release\n"
        "tap 0 1\n"
        "clock +3600\n"
        "screenshot out.png\n"
        "play 90 btn_Next\n"
        "quit",
        "s.txt", &error);
    ASSERT_TRUE(script) << error;
    using K = ScriptStep::Kind;
    const std::vector<std::pair<K, int>> expected = {{K::Wait, 2},  {K::Frames, 4}, {K::Click, 5},
                                                     {K::Press, 6}, {K::Drag, 7},   {K::Release, 8},
                                                     {K::Tap, 9},   {K::Clock, 10}, {K::Screenshot, 11},
                                                     {K::Play, 12}, {K::Quit, 13}};
    // Stops the test when the counts differ, since the loop and the checks below index into steps.
    ASSERT_EQ(script->steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->steps[i].kind, expected[i].first) << i;
        EXPECT_EQ(script->steps[i].line, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(script->steps[0].seconds, 1.5);
    EXPECT_EQ(script->steps[1].frames, 3);
    EXPECT_EQ(script->steps[2].text, "btn_StartGame");
    EXPECT_DOUBLE_EQ(script->steps[3].y, 0.25);
    // The plus sign of "+3600" is syntax that marks a forward jump; the stored value is the plain
    // number of seconds.
    EXPECT_DOUBLE_EQ(script->steps[7].seconds, 3600);
    EXPECT_DOUBLE_EQ(script->steps[9].seconds, 90);
    EXPECT_EQ(script->steps[9].text, "btn_Next");
}

TEST(ScriptLoad, AFileThatCannotBeReadIsStatusTwoAndABadLineStatusOne) {
    testing_support::TempDir dir;
    std::string error;
    // Starts at a value that Load is not expected to return, so the first check shows that the
    // status was really written.
    int status = -1;
    EXPECT_FALSE(Script::Load(dir.path() / "missing.txt", &error, &status));
    EXPECT_EQ(status, 2);
    EXPECT_NE(error.find("missing.txt"), std::string::npos);

    // A folder exists but has no text to read, so it counts as unreadable, with status 2, and not
    // as an empty script.
    EXPECT_FALSE(Script::Load(dir.path(), &error, &status)) << "a folder is not a script";
    EXPECT_EQ(status, 2);

    // The stream is a temporary, closed at the end of this statement, so its text is on disk
    // before Load opens the file.
    std::ofstream(dir.path() / "bad.txt") << "wait 1\nfly\n";
    EXPECT_FALSE(Script::Load(dir.path() / "bad.txt", &error, &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(error, (dir.path() / "bad.txt").string() + ":2: unknown step 'fly' (wait, frames, click, tap, press, "
                                                          "drag, release, clock, screenshot, quit, play)");

    // Opening the stream without writing creates a file of zero length. That is a valid script
    // with no steps, and the status goes back to 0 after the earlier failures.
    std::ofstream(dir.path() / "empty.txt");
    const auto empty = Script::Load(dir.path() / "empty.txt", &error, &status);
    ASSERT_TRUE(empty);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(empty->steps.empty());
}

// A screen with a start button and a pop-up that can cover it.
class ScriptRunnerTest : public ui_test::UiTest {
protected:
    engine::GameObject* start = nullptr;
    engine::GameObject* cover = nullptr;
    int clicks = 0;
    std::vector<std::pair<std::uint64_t, bool>> presses;  // frame, held

    // The mask sits on a canvas with sorting order 10 and fills it, so when active it takes
    // presses meant for the button below. It starts inactive, and a test that needs the button
    // covered switches it on.
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* panel = Make("UI/Prefabs/HomePanel", canvasObject->transform());
        panel->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        start = BoxImage("btn_StartGame", panel, {0, -400}, {400, 160});
        start->AddComponent<engine::Button>()->onClick.Add([this] { ++clicks; });
        cover = FullImage("ScreenMask", MakeCanvas("Canvas_Top", 10));
        cover->SetActive(false);
    }

    // Parses the text under the name "t.txt", which is why runner errors and notes in these tests
    // begin with "t.txt:" and a line number.
    std::unique_ptr<ScriptRunner> Run(const std::string& text) {
        std::string error;
        auto script = Script::Parse(text, "t.txt", &error);
        EXPECT_TRUE(script) << error;
        return std::make_unique<ScriptRunner>(world, std::move(*script));
    }
    // The frame limit keeps a script that never ends from hanging the test; the caller's checks on
    // the runner then show what happened. The tests treat 60 frames as one second, so 2000 frames
    // are about 33 seconds.
    void StepUntilFinished(ScriptRunner& runner, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) Steps(1);
    }
};

TEST_F(ScriptRunnerTest, ClickFindsAButtonByNameOrPathEndAndPressesIt) {
    EXPECT_TRUE(game::UiFinder::Matches(*start, "btn_StartGame"));
    EXPECT_TRUE(game::UiFinder::Matches(*start, "HomePanel/btn_StartGame"));
    EXPECT_FALSE(game::UiFinder::Matches(*start, "StartGame")) << "only whole names match";

    // Both steps press the same button, once by the end of its path and once by its name, so two
    // clicks are expected.
    auto runner = Run("click HomePanel/btn_StartGame\nclick btn_StartGame\n");
    StepUntilFinished(*runner);
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(clicks, 2);
    // Buttons debounce on real time: the second click came at least the gap after the first.
    EXPECT_GE(world.time().unscaledTime(), ScriptRunner::kClickGap);
}

// Goes through the reasons a button cannot be pressed: hidden, covered, missing and not
// interactable. The first two are lifted in time and the click succeeds; the others last until the
// step gives up.
TEST_F(ScriptRunnerTest, ClickWaitsWhileTheButtonIsCoveredOrHiddenAndFailsAfterFiveGameSeconds) {
    cover->SetActive(true);
    start->SetActive(false);
    auto runner = Run("click btn_StartGame\n");
    // For these 60 frames the button is inactive, and for the next 60 it is active but under the
    // mask. Together that is about 2 seconds, below the click's time limit, so the step is still
    // waiting when the mask goes.
    Steps(60);
    start->SetActive(true);
    Steps(60);
    EXPECT_EQ(clicks, 0) << "a press at the button would land on the mask";
    cover->SetActive(false);
    StepUntilFinished(*runner);
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(clicks, 1);

    auto missing = Run("wait 0.5\nclick btn_Nothing\n");
    StepUntilFinished(*missing);
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(missing->error(), "t.txt:2: no active, interactable UI object named 'btn_Nothing'");
    // The clock has run since the start of the test: 120 frames make 2.0 seconds, the wait adds
    // 0.5, and the click then uses its whole time limit. The tolerance of 0.2 covers the few
    // frames the first click took.
    EXPECT_NEAR(world.time().time(), 2.0 + 0.5 + ScriptRunner::kClickTimeout, 0.2);

    auto disabled = Run("click btn_StartGame\n");
    start->GetComponent<engine::Button>()->interactable = false;
    StepUntilFinished(*disabled);
    EXPECT_TRUE(disabled->failed()) << "a button that cannot be pressed is not clickable";
}

// A control that moves in the frame a tap arrives: a panel's opening transition in a build so slow
// that one frame covers most of it. It moves `jumps` times, once per tap.
class JumpOnTap : public engine::Component {
public:
    int jumps = 1;
    bool wasBusy = false;
    void Update() override {
        // A tap keeps the scripted input busy for a while, so the move happens on the change from
        // idle to busy. Without wasBusy one tap could use up several jumps.
        const bool busy = engine::Input::Get().Scripted().busy();
        if (busy && !wasBusy && jumps > 0) {
            --jumps;
            auto* rt = gameObject()->GetComponent<engine::RectTransform>();
            // A move of 300 is more than the button's height of 160, so the point where the tap
            // was aimed is no longer on the button.
            rt->SetAnchoredPosition(rt->anchoredPosition() + glm::vec2(0, 300));
        }
        wasBusy = busy;
    }
};

// A tap that a moving control escaped is tried again, so the click reaches it once; a control that
// slides in is tapped once it holds still.
TEST_F(ScriptRunnerTest, AClickThatMissesAControlMovingAwayIsTriedAgainAndLandsOnce) {
    auto* jumper = start->AddComponent<JumpOnTap>();
    // With two jumps the first and second taps miss and the third lands, so exactly one click must
    // be counted.
    jumper->jumps = 2;
    auto runner = Run("click btn_StartGame\n");
    StepUntilFinished(*runner);
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(jumper->jumps, 0) << "both taps were sent where the button had been";
    EXPECT_EQ(clicks, 1);

    // Sliding in over eight frames: no tap goes out while it moves.
    auto* rt = start->GetComponent<engine::RectTransform>();
    // Eight moves of 50 bring the button from -800 to -400. The jumper has no jumps left by now
    // and does not disturb this part.
    rt->SetAnchoredPosition({0, -800});
    auto slide = Run("click btn_StartGame\n");
    for (int i = 0; i < 8; ++i) {
        rt->SetAnchoredPosition(rt->anchoredPosition() + glm::vec2(0, 50));
        Steps(1);
    }
    StepUntilFinished(*slide);
    EXPECT_FALSE(slide->failed()) << slide->error();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptRunnerTest, WaitsCountGameTimeAndFramesAndQuitEndsTheRun) {
    world.time().SetTimeScale(0.5f);
    // The last wait shows that quit ends the run. If it were played, 100 game seconds at half
    // speed would need some 12000 frames, and the frame count below would be far from 130.
    auto runner = Run("wait 1\nframes 10\nquit\nwait 100\n");
    const std::uint64_t frame0 = world.time().frameCount();
    StepUntilFinished(*runner);
    EXPECT_TRUE(runner->quitRequested());
    EXPECT_FALSE(runner->failed());
    // One game second at half speed is two real seconds: about 120 frames, then 10 more.
    EXPECT_NEAR(static_cast<double>(world.time().frameCount() - frame0), 130.0, 3.0);
}

TEST_F(ScriptRunnerTest, PointsAreScreenFractionsWithYDownAndDragsMoveTheHeldPointer) {
    // The screen is 1080 by 1920 and pointer positions count y up from the bottom. So 0.25 0.25
    // becomes x = 0.25 * 1080 = 270 and y = (1 - 0.25) * 1920 = 1440, and 0.75 0.75 becomes 810
    // and 480.
    auto runner = Run("press 0.25 0.25\ndrag 0.75 0.75\nrelease\n");
    engine::Input& in = world.Service<engine::Input>();
    std::vector<glm::vec2> held;
    bool pressed = false, released = false;
    // Steps a fixed number of frames, since the pressed and released flags last for one frame and
    // have to be read after each step.
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        const engine::Pointer& p = in.pointer();
        if (p.pressedThisFrame) {
            pressed = true;
            EXPECT_FLOAT_EQ(p.position.x, 270.0f);
            EXPECT_FLOAT_EQ(p.position.y, 1440.0f) << "y counts down from the top";
        }
        if (p.held) held.push_back(p.position);
        if (p.releasedThisFrame) released = true;
    }
    EXPECT_TRUE(runner->finished());
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(released);
    // Also guards the indexing and back() below, which need at least one held position.
    ASSERT_GE(held.size(), static_cast<std::size_t>(ScriptRunner::kDragFrames));
    // The drag passes through the points between, like a finger, and ends at its point.
    EXPECT_GT(held[held.size() / 2].x, 270.0f);
    EXPECT_FLOAT_EQ(held.back().x, 810.0f);
    EXPECT_FLOAT_EQ(held.back().y, 480.0f);
}

// Records the host's pause and focus hooks and the clock at each.
class PauseRecorder : public engine::Component {
public:
    std::vector<std::string> events;
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
};

// The jump is wrapped in the calls a real switch to another app makes: focus is lost before the
// pause, and regained after the resume. The hour goes from 8 to 9 because 3600 seconds are one
// hour.
TEST_F(ScriptRunnerTest, ClockJumpsForwardWithTheGameSentToTheBackgroundAndBack) {
    world.clock().Set(engine::DateTime{2026, 1, 1, 8, 0, 0});
    auto* recorder = Make("Recorder")->AddComponent<PauseRecorder>();
    auto runner = Run("clock +3600\n");
    StepUntilFinished(*runner);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_EQ(world.clock().Now().hour, 9);
}

TEST_F(ScriptRunnerTest, AScreenshotWithoutAWindowIsSkippedWithANote) {
    auto runner = Run("screenshot shot.png\n");
    std::vector<std::string> notes;
    // Must be set before the first step, because the note is given while the script runs. A
    // skipped screenshot is only noted, so the script goes on and does not count as failed.
    runner->note = [&](const std::string& line) { notes.push_back(line); };
    StepUntilFinished(*runner);
    EXPECT_FALSE(runner->failed());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "t.txt:1: screenshot skipped (a headless run draws nothing)");
}

}  // namespace
