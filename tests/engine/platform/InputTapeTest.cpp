#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/InputPlayback.h"
#include "engine/platform/InputRecorder.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// What a world's frames saw from outside, one line a frame: the pointer, the clock, focus, pause and
// the screen. A replay that delivers the tape right sees the same lines.
struct Watcher {
    std::vector<std::string> seen;
    explicit Watcher(World& world) {
        world.AddHook(FramePhase::Update, 1, [this, &world] {
            const Pointer& p = world.Service<Input>().pointer();
            const Screen& screen = world.Service<Screen>();
            seen.push_back(std::to_string(world.time().frameCount()) + " " + std::to_string(p.position.x) +
                           "," + std::to_string(p.position.y) + (p.pressedThisFrame ? " press" : "") +
                           (p.releasedThisFrame ? " release" : "") + (p.held ? " held" : "") + " clock " +
                           std::to_string(world.clock().LocalSeconds()) +
                           (world.ApplicationFocused() ? "" : " away") +
                           (world.ApplicationPaused() ? " paused" : "") + " " +
                           std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        });
    }
};

constexpr int kFrames = 12;

// A run on a system clock that moves at every read, driven by a script of pointer gestures, a pause
// between frames, a screen change and a clock jump from inside frame 6 (where a script's clock step
// makes it).
std::vector<InputTapeEntry> RecordRun(std::vector<std::string>& seen) {
    World world;
    double now = 1.7e9;
    world.clock().SetSource([&now] { return now += 0.25; });
    Watcher watcher(world);
    std::vector<InputTapeEntry> tape;
    InputRecorder recorder(world, [&tape](const InputTapeEntry& e) { tape.push_back(e); });
    world.AddHook(FramePhase::LateUpdate, InputPlayback::kInFrameHookOrder, [&world] {
        if (world.time().frameCount() == 6) world.clock().Advance(3600);
    });
    world.clock().LocalSeconds();  // a read before the first frame, as start-up makes
    ScriptedInput& input = world.Service<Input>().Scripted();
    input.Drag({10, 20}, {40, 80}, 3);
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame == 4) {
            world.SetApplicationFocused(false);
            world.SetApplicationPaused(true);
            world.SetApplicationPaused(false);
            world.SetApplicationFocused(true);
            world.Service<Screen>().SetSize(540, 960);
            input.Tap({100, 200});
        }
        const double delta = frame % 2 ? 1.0 / 60.0 : 1.0 / 30.0;
        recorder.BeginFrame(delta);
        world.Step(delta);
    }
    recorder.Quit();
    world.Quit();
    seen = watcher.seen;
    return tape;
}

struct Replayed {
    std::vector<std::string> seen;
    std::string divergence;
    std::int64_t frames = 0;
};

Replayed Replay(std::vector<InputTapeEntry> tape) {
    World world;
    world.clock().SetSource([] { return -1.0; });  // a replay never reads a clock of its own
    Watcher watcher(world);
    InputPlayback playback(world, std::move(tape));
    world.clock().LocalSeconds();  // the same start-up read
    while (playback.StepFrame()) {
    }
    EXPECT_TRUE(playback.reachedQuit());
    world.Quit();
    playback.Finish();
    return {watcher.seen, playback.divergence(), playback.framesStepped()};
}

TEST(InputTapeTest, APlaybackGivesTheWorldWhatTheRecordedRunTookFromOutside) {
    std::vector<std::string> recorded;
    const std::vector<InputTapeEntry> tape = RecordRun(recorded);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kFrames));
    // Only what differs is written: one pointer line per change, not one per frame.
    int pointers = 0, jumps = 0, inFrame = 0;
    for (const InputTapeEntry& e : tape) {
        pointers += e.kind == InputTapeEntry::Kind::Pointer;
        jumps += e.kind == InputTapeEntry::Kind::ClockJump;
        inFrame += e.kind == InputTapeEntry::Kind::ClockJump && e.inFrame && e.frame == 6;
    }
    EXPECT_LT(pointers, kFrames);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(inFrame, 1);
    EXPECT_EQ(tape.back().kind, InputTapeEntry::Kind::Quit)
        << "the quit's own focus and pause are not written";

    const Replayed replayed = Replay(tape);
    EXPECT_EQ(replayed.divergence, "");
    EXPECT_EQ(replayed.frames, kFrames);
    EXPECT_EQ(replayed.seen, recorded);
}

// A tape that does not match what the world asks for is followed as far as it goes and the first
// place it parts is named.
TEST(InputTapeTest, ATapeTheWorldDoesNotFollowIsNamedWhereItParts) {
    std::vector<std::string> recorded;
    const std::vector<InputTapeEntry> tape = RecordRun(recorded);
    struct Case {
        const char* name;
        InputTapeEntry::Kind kind;  // the first entry of this kind inside a frame is dropped
        const char* says;
    };
    for (const Case& c : {Case{"a clock read less", InputTapeEntry::Kind::ClockRead, "clock"},
                          Case{"a pointer less", InputTapeEntry::Kind::Pointer, "pointer"}}) {
        std::vector<InputTapeEntry> cut = tape;
        for (auto it = cut.begin(); it != cut.end(); ++it)
            if (it->kind == c.kind && it->frame >= 2) {
                // The pointer case moves the entry a frame on instead: its frame then reads the wrong one.
                if (c.kind == InputTapeEntry::Kind::Pointer) {
                    InputTapeEntry late = *it;
                    late.frame = kFrames + 5;
                    cut.erase(it);
                    cut.insert(cut.end() - 1, late);
                } else {
                    cut.erase(it);
                }
                break;
            }
        const Replayed replayed = Replay(cut);
        EXPECT_NE(replayed.divergence.find(c.says), std::string::npos)
            << c.name << ": " << replayed.divergence;
    }
}

}  // namespace
}  // namespace engine
