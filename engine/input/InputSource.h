#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The primary pointer as one frame sees it. Positions are window pixels with the origin at the
// bottom-left corner (y up), the same space the UI canvases are laid out in.
struct Pointer {
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 delta{0.0f};
    bool pressedThisFrame = false;
    bool held = false;
    bool releasedThisFrame = false;
    // The position means something while nothing is held (a mouse over the window); a finger or a
    // scripted pointer only hovers while it is down.
    bool hovering = false;

    friend bool operator==(const Pointer&, const Pointer&) = default;
};

// Where the primary pointer comes from: SDL events in a window, a script in headless runs and tests.
// Only one finger is tracked; a second finger is ignored until the first one lifts.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame, by the first look at the pointer in frame `frame` (World time's frame
    // count): the pointer as it stands for that frame. Events that arrived while an earlier frame ran,
    // or between frames, belong to the next frame.
    virtual Pointer ReadFrame(std::uint64_t frame) = 0;
};

}  // namespace engine
