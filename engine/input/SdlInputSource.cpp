/*
 * Filters SDL events down to a single pointer and queues them for ReadFrame to latch. The mouse
 * button and the finger lock each other out: while one is down, a press of the other is refused,
 * and m_finger ties later touch events to the finger that started. Positions are converted as
 * events arrive, so a resize affects only the events handled after it.
 */
#include "engine/input/SdlInputSource.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

// Sizes are kept at 1 or more, so a zero or negative window size never reaches the conversions.
SdlInputSource::SdlInputSource(int windowWidth, int windowHeight)
    : m_width(std::max(1, windowWidth)), m_height(std::max(1, windowHeight)) {}

void SdlInputSource::SetWindowSize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

glm::vec2 SdlInputSource::FromWindow(float x, float y) const {
    // Flips the y axis: in a window 720 high, y = 100 from the top becomes 620 from the bottom.
    return {x, static_cast<float>(m_height) - y};
}

// SDL gives touch positions as fractions of the window. In a 1280 by 720 window, (0.5, 0.25) is
// (640, 180) from the top left, which FromWindow turns into (640, 540).
glm::vec2 SdlInputSource::FromTouch(float nx, float ny) const {
    return FromWindow(nx * static_cast<float>(m_width), ny * static_cast<float>(m_height));
}

bool SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_fingerDown)
                return false;
            m_mouseDown = true;
            m_queue.Push(PointerQueue::Kind::Press,
                         FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            // Requiring m_mouseDown drops the release of a press that was refused because a finger
            // was down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
                return false;
            m_mouseDown = false;
            m_queue.Push(PointerQueue::Kind::Release,
                         FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || m_fingerDown) return false;
            // Motion is sent as Hover even with the button held, so the pointer still counts as
            // hovering after the release. Finger motion uses Move, which leaves hovering
            // unchanged.
            m_queue.Push(PointerQueue::Kind::Hover,
                         FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || m_fingerDown || m_mouseDown) return false;
            m_fingerDown = true;
            m_finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            m_queue.Push(PointerQueue::Kind::Press, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (!m_fingerDown || static_cast<std::int64_t>(e.tfinger.fingerId) != m_finger) return false;
            m_queue.Push(PointerQueue::Kind::Move, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (!m_fingerDown || static_cast<std::int64_t>(e.tfinger.fingerId) != m_finger) return false;
            m_fingerDown = false;
            m_queue.Push(PointerQueue::Kind::Release, FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                SetWindowSize(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                m_queue.Push(PointerQueue::Kind::Leave, glm::vec2(0.0f));
            // Window events return false even when used here, as they are not pointer events.
            return false;
        default:
            return false;
    }
}

}  // namespace engine
