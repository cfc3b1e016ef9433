/*
 * Splits a recorded tape into four queues (pointers, clock reads, events inside frames, host
 * entries) and feeds each back at its own pace. The host loop drives it through StepFrame, which
 * walks the host queue up to the next frame entry and steps the world; the world then calls back
 * for its pointer, its clock and the LateUpdate hook. A mismatch does not stop the replay: the
 * first one is kept as text and playing goes on. Finish belongs after the last step, because it
 * counts whatever is left as a mismatch.
 */
#include "engine/platform/InputPlayback.h"

#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace engine {

// The recorded pointer of each frame; a frame the tape holds nothing for reads the pointer held still.
class InputPlayback::TapeInput : public InputSource {
public:
    TapeInput(InputPlayback& owner, std::vector<InputTapeEntry> pointers)
        : m_owner(owner), m_pointers(std::move(pointers)) {}

    // Entries older than `frame` are dropped and noted. With entries for frames 3 and 7 waiting, a
    // read at frame 5 drops 3, leaves 7 in place and answers with a still pointer.
    Pointer ReadFrame(std::uint64_t frame) override {
        while (m_at < m_pointers.size() && m_pointers[m_at].frame < frame) {
            m_owner.Diverge("the pointer of frame " + std::to_string(m_pointers[m_at].frame) +
                            " was never read");
            ++m_at;
        }
        // A gap is normal here: the recorder leaves out a pointer equal to StillPointer of the one
        // before, so the same call rebuilds it.
        if (m_at < m_pointers.size() && m_pointers[m_at].frame == frame)
            m_last = m_pointers[m_at++].pointer;
        else
            m_last = StillPointer(m_last);
        return m_last;
    }
    bool exhausted() const { return m_at >= m_pointers.size(); }
    std::uint64_t nextFrame() const { return m_at < m_pointers.size() ? m_pointers[m_at].frame : 0; }

private:
    InputPlayback& m_owner;
    std::vector<InputTapeEntry> m_pointers;
    std::size_t m_at = 0;
    Pointer m_last;
};

InputPlayback::InputPlayback(World& world, std::vector<InputTapeEntry> tape) : m_world(world) {
    std::vector<InputTapeEntry> pointers;
    // Each queue keeps the tape's order, which the cursors rely on. Focus, pause and jumps from
    // between frames go to the host queue with the frames, screens and the quit.
    for (InputTapeEntry& e : tape) {
        using K = InputTapeEntry::Kind;
        if (e.kind == K::Pointer)
            pointers.push_back(std::move(e));
        else if (e.kind == K::ClockRead)
            m_reads.push_back(std::move(e));
        else if (e.inFrame && (e.kind == K::Focus || e.kind == K::Pause || e.kind == K::ClockJump))
            m_inFrame.push_back(std::move(e));
        else if (e.kind != K::Key)
            m_host.push_back(std::move(e));
    }
    const Screen& screen = m_world.Service<Screen>();
    m_screenWidth = screen.width();
    m_screenHeight = screen.height();
    m_input = std::make_shared<TapeInput>(*this, std::move(pointers));
    m_world.Service<Input>().SetSource(m_input);
    Clock& clock = m_world.clock();
    m_clockSource = clock.source();
    clock.SetSource([this] { return ReadClock(); });
    m_hook = m_world.AddHook(FramePhase::LateUpdate, kInFrameHookOrder, [this] { DeliverInFrame(); });
}

InputPlayback::~InputPlayback() {
    m_world.RemoveHook(m_hook);
    // The tape's pointer answers for this playback; once it is gone the world gets a fresh source.
    Input& input = m_world.Service<Input>();
    // A source that someone else has set since then stays in place.
    if (&input.source() == m_input.get()) input.SetSource(nullptr);
    m_world.clock().SetSource(m_clockSource);
}

void InputPlayback::Reattach() {
    m_world.Service<Input>().SetSource(m_input);
}

void InputPlayback::Diverge(const std::string& what) {
    if (m_divergence.empty()) m_divergence = what;
}

// Reads are matched by order, not by frame: a read in the wrong frame is noted but still uses up
// its entry, so later reads stay in step.
double InputPlayback::ReadClock() {
    const std::uint64_t frame = m_world.time().frameCount();
    if (m_readAt >= m_reads.size()) {
        if (m_ended && !m_quit) return m_lastRead;
        Diverge("a clock read in frame " + std::to_string(frame) + " that the recording did not make");
        return m_lastRead;
    }
    const InputTapeEntry& e = m_reads[m_readAt++];
    if (e.frame != frame || e.inFrame != m_world.InFrame())
        Diverge("the clock was read in frame " + std::to_string(frame) + ", the recording read it in frame " +
                std::to_string(e.frame));
    m_lastRead = e.seconds;
    return e.seconds;
}

void InputPlayback::Deliver(const InputTapeEntry& e) {
    using K = InputTapeEntry::Kind;
    switch (e.kind) {
        case K::Focus:
            m_world.SetApplicationFocused(e.on);
            break;
        case K::Pause:
            m_world.SetApplicationPaused(e.on);
            break;
        case K::ClockJump:
            m_world.clock().Advance(e.seconds);
            break;
        case K::Screen:
            m_screenWidth = e.width;
            m_screenHeight = e.height;
            m_world.Service<Screen>().SetSize(e.width, e.height);
            break;
        default:
            break;
    }
}

// An entry of frame 4 found at frame 6 is noted as late and still delivered; one of frame 7 waits.
void InputPlayback::DeliverInFrame() {
    const std::uint64_t frame = m_world.time().frameCount();
    while (m_inFrameAt < m_inFrame.size() && m_inFrame[m_inFrameAt].frame <= frame) {
        const InputTapeEntry& e = m_inFrame[m_inFrameAt++];
        if (e.frame < frame) Diverge("an event of frame " + std::to_string(e.frame) + " came late");
        Deliver(e);
    }
}

bool InputPlayback::StepFrame() {
    if (m_quit) return false;
    while (m_hostAt < m_host.size()) {
        const InputTapeEntry& e = m_host[m_hostAt++];
        if (e.kind == InputTapeEntry::Kind::Quit) {
            m_quit = true;
            m_ended = true;
            return false;
        }
        if (e.kind != InputTapeEntry::Kind::Frame) {
            Deliver(e);
            continue;
        }
        Screen& screen = m_world.Service<Screen>();
        // Undoes a size the host set since the last step, so the frame sees the tape's size.
        if (screen.width() != m_screenWidth || screen.height() != m_screenHeight)
            screen.SetSize(m_screenWidth, m_screenHeight);
        // The entry was written before its step, so it holds the count plus one: after 9 frames
        // the next must say 10.
        if (e.frame != m_world.time().frameCount() + 1)
            Diverge("frame " + std::to_string(e.frame) + " came as frame " +
                    std::to_string(m_world.time().frameCount() + 1));
        m_world.Step(e.seconds);
        ++m_stepped;
        return true;
    }
    // Ended without m_quit is what lets ReadClock repeat its last reading without noting a
    // mismatch.
    m_ended = true;
    return false;
}

void InputPlayback::Finish() {
    if (!m_input->exhausted())
        Diverge("the pointer of frame " + std::to_string(m_input->nextFrame()) + " was never read");
    if (m_inFrameAt < m_inFrame.size())
        Diverge("an event of frame " + std::to_string(m_inFrame[m_inFrameAt].frame) + " was never delivered");
    if (m_readAt < m_reads.size())
        Diverge("a clock read of frame " + std::to_string(m_reads[m_readAt].frame) + " was never made");
}

}  // namespace engine
