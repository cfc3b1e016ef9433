#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputTapeEntry.h"

namespace engine {

// Plays a run's InputTapeEntry values back into a world, in place of the host: it is the world's
// pointer (each frame reads what the recorded frame read), its system clock (each read answers what
// the recorded read did, in order), and it delivers focus, pause, clock jumps and screen sizes where
// they came. Between frames they come before the next step; inside a frame (a script's clock step)
// from a LateUpdate hook at kInFrameHookOrder, where the script that made them runs. Keys are
// skipped: what they did is on the tape as entries of its own.
//
// The screen keeps the tape's size whatever the host does meanwhile (a window replay that is resized).
// A tape that ends without a quit (a killed run) leaves the world as it was; what it reads of the
// clock from then on (its own quit) is the last recorded reading.
//
// The world must start as the recorded one did (same content, store, seed and clock) and have no
// other driver: no script, no built-in player, no other pointer. Where the world asks for something
// the tape does not hold at that point (a clock read too many, a pointer of a frame that never came),
// the playback answers as well as it can and remembers the first such place: divergence().
class InputPlayback {
public:
    static constexpr int kInFrameHookOrder = 5000;

    InputPlayback(World& world, std::vector<InputTapeEntry> tape);
    ~InputPlayback();
    InputPlayback(const InputPlayback&) = delete;
    InputPlayback& operator=(const InputPlayback&) = delete;

    // Makes the playback the world's pointer again (after a window made itself the pointer).
    void Reattach();
    // Delivers what comes before the next frame and steps it. False when the tape has no frame left
    // (or reached the recorded quit): nothing was stepped.
    bool StepFrame();
    // The recording ended with the host's quit (not a killed run).
    bool reachedQuit() const { return m_quit; }
    std::int64_t framesStepped() const { return m_stepped; }
    // Where the world first asked for what the tape does not hold, or what the tape held that the
    // world never asked for (checked by Finish); empty while the replay follows the recording.
    const std::string& divergence() const { return m_divergence; }
    // After the world has quit: notes what the tape still holds.
    void Finish();

private:
    class TapeInput;
    void Diverge(const std::string& what);
    double ReadClock();
    void DeliverInFrame();
    void Deliver(const InputTapeEntry& e);

    World& m_world;
    std::vector<InputTapeEntry> m_host;     // frames, screens and events between frames, in order
    std::vector<InputTapeEntry> m_inFrame;  // focus, pause and jumps inside frames
    std::vector<InputTapeEntry> m_reads;    // clock reads
    std::size_t m_hostAt = 0, m_inFrameAt = 0, m_readAt = 0;
    std::shared_ptr<TapeInput> m_input;
    World::HookId m_hook = 0;
    Clock::Source m_clockSource;
    double m_lastRead = 0;
    int m_screenWidth = 0;  // the size the tape says the screen has now
    int m_screenHeight = 0;
    bool m_ended = false;  // no frame left
    std::int64_t m_stepped = 0;
    bool m_quit = false;
    std::string m_divergence;
};

}  // namespace engine
