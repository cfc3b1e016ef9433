/*
 * Listens to a world through observers and a wrapped clock source, and turns what it hears into
 * tape entries for the sink. The host loop adds the rest by calling BeginFrame before each step,
 * Key for keys and Quit at the end. Everything leaves through Emit, which stamps most entries with
 * the world's current frame. The callbacks capture this object, so the destructor has to take them
 * out of the world, which must still exist then.
 */
#include "engine/platform/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace engine {

InputRecorder::InputRecorder(World& world, Sink sink) : m_world(world), m_sink(std::move(sink)) {
    // The starting size is a baseline and is not written; a replay takes its own from its world's
    // screen.
    const Screen& screen = m_world.Service<Screen>();
    m_width = screen.width();
    m_height = screen.height();
    m_world.Service<Input>().SetFrameObserver([this](std::uint64_t frame, const Pointer& pointer) {
        // The comparison is with what the playback would make up for a missing entry, so skipping
        // an equal pointer loses nothing.
        if (pointer == StillPointer(m_last)) {
            m_last = pointer;
            return;
        }
        m_last = pointer;
        InputTapeEntry e;
        e.kind = InputTapeEntry::Kind::Pointer;
        e.frame = frame;
        e.inFrame = true;
        e.pointer = pointer;
        Emit(std::move(e));
    });
    m_world.SetHostEventObserver([this](World::HostEvent event, bool on) {
        if (m_quitting) return;
        InputTapeEntry e;
        e.kind = event == World::HostEvent::Focus ? InputTapeEntry::Kind::Focus : InputTapeEntry::Kind::Pause;
        e.on = on;
        Emit(std::move(e));
    });
    Clock& clock = m_world.clock();
    m_clockSource = clock.source();
    clock.SetSource([this] {
        // An empty source stands for the system clock. The value is read once, so the tape and the
        // caller get the same number.
        const double value = m_clockSource ? m_clockSource() : Clock::SystemLocalSeconds();
        InputTapeEntry e;
        e.kind = InputTapeEntry::Kind::ClockRead;
        e.seconds = value;
        Emit(std::move(e));
        return value;
    });
    clock.SetJumpObserver([this](double seconds) {
        InputTapeEntry e;
        e.kind = InputTapeEntry::Kind::ClockJump;
        e.seconds = seconds;
        Emit(std::move(e));
    });
}

InputRecorder::~InputRecorder() {
    m_world.Service<Input>().SetFrameObserver(nullptr);
    m_world.SetHostEventObserver(nullptr);
    m_world.clock().SetSource(m_clockSource);
    m_world.clock().SetJumpObserver(nullptr);
}

// Frame and Pointer entries arrive with their frame already set. A Frame entry names the step
// about to begin, which the world's count does not show yet.
void InputRecorder::Emit(InputTapeEntry entry) {
    if (entry.kind != InputTapeEntry::Kind::Frame && entry.kind != InputTapeEntry::Kind::Pointer) {
        entry.frame = m_world.time().frameCount();
        entry.inFrame = m_world.InFrame();
    }
    if (m_sink) m_sink(entry);
}

void InputRecorder::NoteScreen() {
    const Screen& screen = m_world.Service<Screen>();
    if (screen.width() == m_width && screen.height() == m_height) return;
    m_width = screen.width();
    m_height = screen.height();
    InputTapeEntry e;
    e.kind = InputTapeEntry::Kind::Screen;
    e.width = m_width;
    e.height = m_height;
    Emit(std::move(e));
}

// The screen goes first so that a replay applies the size before it steps. With 41 frames done, a
// Screen entry says 41 and the Frame entry after it 42.
void InputRecorder::BeginFrame(double realDelta) {
    NoteScreen();
    InputTapeEntry e;
    e.kind = InputTapeEntry::Kind::Frame;
    e.frame = m_world.time().frameCount() + 1;
    e.seconds = realDelta;
    Emit(std::move(e));
}

void InputRecorder::Key(const std::string& name) {
    InputTapeEntry e;
    e.kind = InputTapeEntry::Kind::Key;
    e.key = name;
    Emit(std::move(e));
}

// The flag silences the focus and pause observer from here on; clock reads and jumps are still
// written.
void InputRecorder::Quit() {
    if (m_quitting) return;
    InputTapeEntry e;
    e.kind = InputTapeEntry::Kind::Quit;
    Emit(std::move(e));
    m_quitting = true;
}

}  // namespace engine
