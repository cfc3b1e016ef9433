#pragma once

#include <cstdint>
#include <string>

#include "engine/input/InputSource.h"

namespace engine {

// One thing that reached a world from outside, in the order it came: what an InputRecorder writes
// down and an InputPlayback plays back. Together, the entries of a run are everything that run took
// from the host besides its start state: frame deltas, the pointer of every frame that differs from
// the one before, focus and pause, clock jumps and every read of a system clock, screen sizes, and
// the keys the host acted on.
struct InputTapeEntry {
    enum class Kind {
        Frame,      // `frame` is stepped with the real delta `seconds`
        Pointer,    // `pointer` is what frame `frame` read
        ClockRead,  // a system clock read `seconds`
        ClockJump,  // the clock was moved by `seconds`
        Focus,      // the host's focus became `on`
        Pause,      // the host's pause became `on`
        Screen,     // the screen became `width` x `height`
        Key,        // the host acted on key `key` (its effects are entries of their own)
        Quit,       // the host quit: the focus and pause of the quit itself follow from it
    };

    Kind kind = Kind::Frame;
    // Frame: the frame the step makes. Every other kind: the world's frame count when it happened
    // (the frame running when `inFrame`, else the last frame stepped).
    std::uint64_t frame = 0;
    // It happened while a frame was being stepped (a script's clock step, a read in a component).
    bool inFrame = false;
    double seconds = 0;
    bool on = false;
    Pointer pointer;
    int width = 0;
    int height = 0;
    std::string key;

    friend bool operator==(const InputTapeEntry&, const InputTapeEntry&) = default;
};

// The pointer a frame reads when nothing happened since `previous`: where it was, still, with the
// press and release of that frame over.
inline Pointer StillPointer(const Pointer& previous) {
    Pointer p = previous;
    p.delta = glm::vec2(0.0f);
    p.pressedThisFrame = false;
    p.releasedThisFrame = false;
    return p;
}

}  // namespace engine
