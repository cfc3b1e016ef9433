/*
 * Turns frame-stamped events into one Pointer per frame. Push appends, and Latch drains from the
 * front until it meets an event for a later frame or has to split a press from a release.
 * Position, held and hovering carry over between latches, while pressed and released are worked
 * out afresh.
 */
#include "engine/input/PointerQueue.h"

#include "engine/core/World.h"

namespace engine {

std::uint64_t PointerQueue::NextFrame() {
    World* world = World::CurrentOrNull();
    return world ? world->time().frameCount() + 1 : 1;
}

void PointerQueue::Push(Kind kind, glm::vec2 position, std::uint64_t frame) {
    m_events.push_back(Event{kind, position, frame});
}

void PointerQueue::Clear() {
    m_events.clear();
    m_held = false;
    m_hovering = false;
    m_pointer = Pointer{};
    // The position survives a clear, so the next delta is measured from where the pointer was.
    m_pointer.position = m_position;
}

Pointer PointerQueue::Latch(std::uint64_t frame) {
    // m_latchedAny lets a first call for frame 0 through, since m_latchedFrame also starts at 0.
    if (m_latchedAny && frame == m_latchedFrame) return m_pointer;
    m_latchedAny = true;
    m_latchedFrame = frame;

    const glm::vec2 before = m_position;
    Pointer p;
    bool pressed = false;
    bool released = false;
    // Only the front is tested, so stamps should not decrease: an event behind a later-stamped one
    // waits for it. Press, Release, Press all stamped 5 come out as a press in 5, a release in 6
    // and a press in 7.
    while (!m_events.empty() && m_events.front().frame <= frame) {
        const Event e = m_events.front();
        if (e.kind == Kind::Release && pressed) break;  // the release waits for the next frame
        m_events.pop_front();
        switch (e.kind) {
            case Kind::Press:
                if (m_held) break;
                m_position = e.position;
                m_held = true;
                pressed = true;
                break;
            case Kind::Release:
                if (!m_held) break;
                m_position = e.position;
                m_held = false;
                released = true;
                break;
            case Kind::Move:
                m_position = e.position;
                break;
            case Kind::Hover:
                m_hovering = true;
                m_position = e.position;
                break;
            case Kind::Leave:
                m_hovering = false;
                break;
        }
        if (released) break;  // a new press waits for the next frame too
    }
    p.position = m_position;
    p.delta = m_position - before;
    p.pressedThisFrame = pressed;
    p.releasedThisFrame = released;
    p.held = m_held;
    p.hovering = m_hovering || m_held;
    m_pointer = p;
    return p;
}

}  // namespace engine
