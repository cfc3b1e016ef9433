#pragma once

#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace engine {

// Pointer events waiting for the frame they belong to, and the rules that turn them into one Pointer
// per frame. Shared by the input sources so that a window and a script behave alike:
//  - events of a frame apply in arrival order; moves only change the position;
//  - a press while held and a release while not held are dropped (one pointer, first finger only);
//  - a press and its release are never reported in the same frame: the release waits for the next
//    frame, so every press is seen held for at least one frame (a quick tap is not lost).
class PointerQueue {
public:
    // Hover is a mouse moving over the window (it hovers from then on), Leave a mouse leaving it.
    enum class Kind { Press, Move, Release, Hover, Leave };
    struct Event {
        Kind kind = Kind::Move;
        glm::vec2 position{0.0f};
        std::uint64_t frame = 0;  // the first frame that may apply it
    };

    // The frame an event pushed now belongs to: the next frame of the current world (every frame
    // applies only events that arrived before it began).
    static std::uint64_t NextFrame();

    void Push(Kind kind, glm::vec2 position, std::uint64_t frame);
    void Push(Kind kind, glm::vec2 position) { Push(kind, position, NextFrame()); }

    // Applies the events due by `frame` and returns the pointer for it. Later calls for the same frame
    // return the same pointer.
    Pointer Latch(std::uint64_t frame);

    const Pointer& current() const { return m_pointer; }
    bool held() const { return m_held; }
    // Whether events are still waiting (a script's future moves and releases).
    bool pending() const { return !m_events.empty(); }
    void Clear();

private:
    std::deque<Event> m_events;
    Pointer m_pointer;
    glm::vec2 m_position{0.0f};
    bool m_held = false;
    bool m_hovering = false;
    std::uint64_t m_latchedFrame = 0;
    bool m_latchedAny = false;
};

}  // namespace engine
