#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput;
class World;

// The world's pointer input (a World service). It asks its source once per frame, at the first look
// in that frame, so every reader of a frame (components in Update, the UI event system) sees the same
// pointer; between frames `pointer()` is the last frame's. Frames nobody looked at are read at their
// end, so input never piles up. Without a source set, a ScriptedInput is
// used, so headless runs and tests need no set-up.
class Input {
public:
    // A LateUpdate hook reads the pointer in every frame nobody else did.
    static constexpr int kLatchHookOrder = 10000;

    explicit Input(World& world);
    ~Input();
    static Input& Get();  // of the current world

    const Pointer& pointer();
    // Shorthands of the primary pointer, as the game reads them.
    glm::vec2 mousePosition() { return pointer().position; }
    bool GetMouseButtonDown() { return pointer().pressedThisFrame; }
    bool GetMouseButton() { return pointer().held; }
    bool GetMouseButtonUp() { return pointer().releasedThisFrame; }

    // Told of each frame's pointer as it is read from the source (once per stepped frame), so a
    // recorder sees exactly what the frame's readers see; empty to stop.
    using FrameObserver = std::function<void(std::uint64_t frame, const Pointer& pointer)>;
    void SetFrameObserver(FrameObserver observer) { m_observer = std::move(observer); }

    void SetSource(std::shared_ptr<InputSource> source);
    InputSource& source();
    // The scripted source, installed in place of any other when the current source is not one.
    ScriptedInput& Scripted();

private:
    World& m_world;
    std::shared_ptr<InputSource> m_source;
    Pointer m_pointer;
    std::uint64_t m_frame = 0;
    FrameObserver m_observer;
};

}  // namespace engine
