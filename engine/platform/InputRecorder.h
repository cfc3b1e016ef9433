#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/input/InputTapeEntry.h"

namespace engine {

class World;

// Writes down everything a world takes from outside while it runs, as InputTapeEntry values handed to
// a sink the moment they happen: each frame's pointer when it differs from a still pointer (through
// the Input service's frame observer), focus and pause (the world's host-event observer), clock
// jumps and every read of a system clock (it wraps the clock's source), and what the host loop tells
// it: each frame's real delta (BeginFrame, just before the step), the keys it acted on and its quit.
// A screen size change is written before the frame that first sees it.
//
// One recorder per world at a time; it takes the observers it needs and gives them back (and the
// clock its own source) when destroyed. Make it before anything reads the clock.
class InputRecorder {
public:
    using Sink = std::function<void(const InputTapeEntry&)>;

    InputRecorder(World& world, Sink sink);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The host is about to step the next frame with `realDelta`.
    void BeginFrame(double realDelta);
    // The host acted on a key ("escape", "stats", "fullscreen", "screenshot", "record", "click").
    void Key(const std::string& name);
    // The host is about to quit the world: written once; the focus and pause changes of the quit
    // itself are left out (a replay quits its own world), clock reads still go down.
    void Quit();

private:
    void Emit(InputTapeEntry entry);
    void NoteScreen();

    World& m_world;
    Sink m_sink;
    Clock::Source m_clockSource;
    Pointer m_last;
    int m_width = 0;
    int m_height = 0;
    bool m_quitting = false;
};

}  // namespace engine
