/*
 * Translates scripted gestures into stamped PointerQueue events, which ReadFrame later latches
 * frame by frame. Each gesture gets its first frame from Stamp, and those spanning several frames
 * push all their steps at once and move m_tail to the last one. Click resolves an object to a
 * screen point and ends in Tap.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScreenLocator.h"

namespace engine {

// With the frame count at 10 and nothing queued, both forms give 11. With m_tail at 14, a plain
// event gets 14 and joins that frame, while a new gesture gets 15. Stamps therefore never
// decrease, which the queue's front-only check relies on.
std::uint64_t ScriptedInput::Stamp(bool afterQueued) {
    const std::uint64_t next = m_world.time().frameCount() + 1;
    const std::uint64_t stamp = std::max(next, afterQueued && m_tail > 0 ? m_tail + 1 : m_tail);
    m_tail = stamp;
    return stamp;
}

void ScriptedInput::PressAt(glm::vec2 p) {
    m_queue.Push(PointerQueue::Kind::Press, p, Stamp(false));
    m_last = p;
}

void ScriptedInput::MoveTo(glm::vec2 p) {
    m_queue.Push(PointerQueue::Kind::Move, p, Stamp(false));
    m_last = p;
}

void ScriptedInput::Release() {
    // m_last is where the queued events will leave the pointer, which may be ahead of the position
    // latched so far.
    m_queue.Push(PointerQueue::Kind::Release, m_last, Stamp(false));
}

void ScriptedInput::ReleaseAt(glm::vec2 p) {
    m_queue.Push(PointerQueue::Kind::Release, p, Stamp(false));
    m_last = p;
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    // A count below 1 becomes 1, so at least one move reaches `to`.
    frames = std::max(1, frames);
    const std::uint64_t first = Stamp(true);
    m_queue.Push(PointerQueue::Kind::Press, from, first);
    // For 4 frames starting at 11, the press is in 11, the moves in 12 to 15 (the second one
    // halfway) and the release in 16.
    for (int i = 1; i <= frames; ++i)
        m_queue.Push(PointerQueue::Kind::Move,
                     from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)),
                     first + static_cast<std::uint64_t>(i));
    // Set by hand because Stamp only recorded the first frame; without it a following gesture
    // would be stamped into the middle of this one.
    m_tail = first + static_cast<std::uint64_t>(frames) + 1;
    m_queue.Push(PointerQueue::Kind::Release, to, m_tail);
    m_last = to;
}

void ScriptedInput::Tap(glm::vec2 p) {
    const std::uint64_t first = Stamp(true);
    m_queue.Push(PointerQueue::Kind::Press, p, first);
    m_tail = first + 1;
    m_queue.Push(PointerQueue::Kind::Release, p, m_tail);
    m_last = p;
}

std::optional<glm::vec2> ScriptedInput::ScreenCentreOf(GameObject& object) {
    const ScreenLocator* locator = ScreenLocator::Installed();
    return locator ? locator->ScreenCentreOf(object) : std::nullopt;
}

bool ScriptedInput::Click(GameObject& object) {
    const std::optional<glm::vec2> centre = ScreenCentreOf(object);
    if (!centre) {
        Log::Warning("scripted click: '" + object.name() + "' has no rectangle");
        return false;
    }
    Tap(*centre);
    return true;
}

bool ScriptedInput::Click(std::string_view scenePath) {
    GameObject* go = m_world.Find(scenePath);
    if (!go) {
        Log::Warning("scripted click: no active object at '" + std::string(scenePath) + "'");
        return false;
    }
    return Click(*go);
}

Pointer ScriptedInput::ReadFrame(std::uint64_t frame) {
    return m_queue.Latch(frame);
}

}  // namespace engine
