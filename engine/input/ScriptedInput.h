#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/PointerQueue.h"

namespace engine {

class GameObject;
class World;

// A pointer driven by code: tests, the headless autoplay, tools. Calls between frames (or during a
// frame) take effect in the next frame, and never before what is already queued; the helpers that span
// frames (Drag, Tap, Click) queue their steps ahead and start after anything queued, so a test only has
// to step the world. The rules of PointerQueue hold: one pointer, a release never in the
// frame of its press.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(World& world) : m_world(world) {}

    void PressAt(glm::vec2 screenPoint);
    void MoveTo(glm::vec2 screenPoint);
    // At the current position.
    void Release();
    void ReleaseAt(glm::vec2 screenPoint);

    // Press at `from`, move in `frames` equal steps (one per frame) to `to`, release there in the
    // frame after the last step. Frames are counted from the next one.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    // Press and release at a point: press in the next frame, release in the one after.
    void Tap(glm::vec2 screenPoint);

    // Taps the centre of a UI object's rectangle on screen, found by its scene path (active objects;
    // the first segment names a root object, "UICanva/Canvas/HomePanel/btn_Start"). False, with a
    // warning, when there is no such active object or it has no rectangle.
    bool Click(std::string_view scenePath);
    bool Click(GameObject& object);
    // Where `Click` would tap, or nothing (the installed ScreenLocator finds it: the UI's rectangles).
    static std::optional<glm::vec2> ScreenCentreOf(GameObject& object);

    const Pointer& current() const { return m_queue.current(); }
    bool busy() const { return m_queue.pending(); }

    Pointer ReadFrame(std::uint64_t frame) override;

private:
    // The frame a new event belongs to: the next frame, and never before what is queued already
    // (after it, for a new gesture).
    std::uint64_t Stamp(bool afterQueued);

    World& m_world;
    PointerQueue m_queue;
    glm::vec2 m_last{0.0f};    // where the last queued event puts the pointer
    std::uint64_t m_tail = 0;  // the latest frame stamped so far
};

}  // namespace engine
