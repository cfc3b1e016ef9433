/*
 * Latches one pointer reading per world frame, taken from a replaceable source that is created on
 * demand, and returns it until the frame count changes.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

Input::Input(World& world) : m_world(world) {
    // Every frame is read, looked at or not, so queued input plays out frame by frame.
    m_world.AddHook(FramePhase::LateUpdate, kLatchHookOrder, [this] { pointer(); });
}
Input::~Input() = default;

Input& Input::Get() {
    return World::Current().Service<Input>();
}

const Pointer& Input::pointer() {
    const std::uint64_t frame = m_world.time().frameCount();
    if (frame != m_frame && frame > 0) {
        // Set before the read, so a source or observer that calls pointer() gets the stored value
        // instead of recursing.
        m_frame = frame;
        m_pointer = source().ReadFrame(frame);
        if (m_observer) m_observer(frame, m_pointer);
    }
    return m_pointer;
}

// Swapped in after this frame's read, a source is first asked next frame; null makes source()
// create a ScriptedInput.
void Input::SetSource(std::shared_ptr<InputSource> source) {
    m_source = std::move(source);
}

InputSource& Input::source() {
    if (!m_source) m_source = std::make_shared<ScriptedInput>(m_world);
    return *m_source;
}

ScriptedInput& Input::Scripted() {
    // The cast also yields null when no source is set.
    if (auto* s = dynamic_cast<ScriptedInput*>(m_source.get())) return *s;
    auto made = std::make_shared<ScriptedInput>(m_world);
    ScriptedInput& ref = *made;
    m_source = std::move(made);
    return ref;
}

}  // namespace engine
