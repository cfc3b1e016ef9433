#pragma once

#include <cstdint>

#include "engine/input/InputSource.h"
#include "engine/input/PointerQueue.h"

union SDL_Event;

namespace engine {

// The pointer of a desktop or phone window, fed with the window's SDL events (the app passes every
// event it polls to Handle). The left mouse button is the finger; a touch screen's first finger is the
// pointer and further fingers are ignored until it lifts. SDL's synthetic mouse events made from
// touches (and touch events made from the mouse) are ignored, so one gesture is never seen twice.
// Window coordinates (y down) are turned into pixels with y up using the window size, which the app
// keeps current with SetWindowSize (resize events are also picked up from the events themselves).
class SdlInputSource : public InputSource {
public:
    SdlInputSource(int windowWidth, int windowHeight);

    void SetWindowSize(int width, int height);
    // Returns true when the event was a pointer event.
    bool Handle(const SDL_Event& event);

    Pointer ReadFrame(std::uint64_t frame) override { return m_queue.Latch(frame); }

private:
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromTouch(float nx, float ny) const;

    PointerQueue m_queue;
    int m_width;
    int m_height;
    bool m_fingerDown = false;
    std::int64_t m_finger = 0;
    bool m_mouseDown = false;
};

}  // namespace engine
