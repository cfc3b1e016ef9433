/*
 * Carries out a parsed script frame by frame against a running world. A LateUpdate hook calls
 * Tick, which marks the start of the current step, asks RunStep whether it is done and moves to
 * the next one when it is. Steps that take time are polled again each frame against the start
 * marks. Pointer steps go to the scripted input and share one remembered pointer position, so a
 * drag starts where the last pointer step left off. A failure or a quit sets the finished flag,
 * after which Tick does nothing.
 */
#include "game/autoplay/ScriptRunner.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/InputPlayback.h"
#include "engine/ui/Screen.h"
#include "game/autoplay/UiFinder.h"

namespace game {

namespace {
// After the last LateUpdate work of the frame (tweens, layout), so clicks see what is drawn. A replay
// delivers the clock steps' focus, pause and jumps at this same point of the frame.
constexpr int kHookOrder = engine::InputPlayback::kInFrameHookOrder;
// Kinds after which Tick ends the frame's work. Click belongs here too, as it queues a tap of its
// own.
bool TouchesPointer(ScriptStep::Kind kind) {
    using K = ScriptStep::Kind;
    return kind == K::Tap || kind == K::Press || kind == K::Drag || kind == K::Release || kind == K::Click;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, Script script) : m_world(world), m_script(std::move(script)) {
    m_world.Service<engine::Input>().Scripted();
    m_hook = m_world.AddHook(engine::FramePhase::LateUpdate, kHookOrder, [this] { Tick(); });
    // Tick indexes the step list without a bounds check, so an empty script has to count as
    // finished from the start.
    if (m_script.steps.empty()) m_finished = true;
}

ScriptRunner::~ScriptRunner() {
    // The hook holds a pointer to this runner and must not be called once it is gone.
    m_world.RemoveHook(m_hook);
}

glm::vec2 ScriptRunner::ToPixels(double x, double y) const {
    const auto& screen = m_world.Service<engine::Screen>();
    // Script points count y down from the top, while the input wants it up from the bottom: on a
    // screen 1000 pixels high, y 0.25 becomes 750. The size is read on each call.
    return {static_cast<float>(x * screen.width()), static_cast<float>((1.0 - y) * screen.height())};
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& reason) {
    m_error = m_script.file + ":" + std::to_string(step.line) + ": " + reason;
    m_finished = true;
}

// Resets only what belongs to one step. The pointer position and the time of the last click carry
// over, because drags and the gap between clicks depend on earlier steps.
void ScriptRunner::BeginStep() {
    m_started = true;
    m_stepGameStart = m_world.time().time();
    m_stepRealStart = m_world.time().unscaledTime();
    m_stepFrame = m_world.time().frameCount();
    m_tapped = false;
    m_dragLeft = 0;
}

void ScriptRunner::Tick() {
    // Several instant steps (press, release, clock) may run in one frame; a step that waits ends the
    // frame's work.
    for (int guard = 0; guard < 64 && !m_finished; ++guard) {
        if (!m_started) BeginStep();
        const ScriptStep& step = m_script.steps[m_index];
        if (!RunStep(step)) return;
        // Fail and quit also report the step as done. Leaving here keeps the index on that step,
        // so stepIndex still names it.
        if (m_finished) return;
        m_started = false;
        if (++m_index >= m_script.steps.size()) m_finished = true;
        // One pointer change a frame, as a finger: a press and the first move of a drag queued
        // together would land in the same frame.
        if (TouchesPointer(step.kind)) return;
    }
}

bool ScriptRunner::RunStep(const ScriptStep& step) {
    engine::ScriptedInput& input = m_world.Service<engine::Input>().Scripted();
    const engine::Time& time = m_world.time();
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            // Frame times add up with rounding: ten frames of 0.1 sum to just under 1.0, and
            // without the tolerance "wait 1" would take an extra frame.
            return time.time() - m_stepGameStart >= step.seconds - 1e-9;
        case ScriptStep::Kind::Frames:
            // The count is 0 in the frame the step begins, so "frames 1" ends in the next one.
            return time.frameCount() - m_stepFrame >= static_cast<std::uint64_t>(step.frames);
        case ScriptStep::Kind::Click: {
            // The tap is already queued; the step lasts until the input has delivered it. This
            // comes before the time limits, so a queued tap cannot time out.
            if (m_tapped) return !input.busy();
            const double gameWaited = time.time() - m_stepGameStart;
            const double realWaited = time.unscaledTime() - m_stepRealStart;
            if (gameWaited > kClickTimeout || realWaited > kClickRealTimeout) {
                const bool exists = !UiFinder::FindControls(m_world, step.text).empty();
                Fail(step, exists ? "'" + step.text + "' stayed covered for 5 s; nothing to click"
                                  : "no active, interactable UI object named '" + step.text + "'");
                return true;
            }
            if (input.busy() || time.unscaledTime() - m_lastClickReal < kClickGap) return false;
            engine::GameObject* target = UiFinder::FindClickable(m_world, step.text);
            if (!target) return false;
            // FindClickable returns only objects that have a centre, so the result can be used
            // without a check.
            const auto centre = UiFinder::CentreOf(*target);
            input.Tap(*centre);
            m_pointer = *centre;
            m_lastClickReal = time.unscaledTime();
            m_tapped = true;
            return false;
        }
        case ScriptStep::Kind::Tap:
            m_pointer = ToPixels(step.x, step.y);
            input.Tap(m_pointer);
            return true;
        case ScriptStep::Kind::Press:
            m_pointer = ToPixels(step.x, step.y);
            input.PressAt(m_pointer);
            return true;
        case ScriptStep::Kind::Drag: {
            // m_tapped marks the drag as begun, so the start point is taken once and not again on
            // later frames.
            if (m_dragLeft == 0 && !m_tapped) {
                m_dragFrom = m_pointer;
                m_dragLeft = kDragFrames;
                m_tapped = true;  // the drag has begun
            }
            const glm::vec2 to = ToPixels(step.x, step.y);
            // With 6 frames, m_dragLeft runs from 6 to 1 and t from 1/6 to 1, so the first frame
            // already moves and the last lands on the target.
            const float t = 1.0f - static_cast<float>(m_dragLeft - 1) / static_cast<float>(kDragFrames);
            m_pointer = m_dragFrom + (to - m_dragFrom) * t;
            input.MoveTo(m_pointer);
            return --m_dragLeft <= 0;
        }
        case ScriptStep::Kind::Release:
            input.Release();
            return true;
        case ScriptStep::Kind::Clock:
            // A phone that sleeps sends the game to the background first and brings it back after.
            m_world.SetApplicationFocused(false);
            m_world.SetApplicationPaused(true);
            // The jump happens while the game is paused, so it returns to the foreground with the
            // clock already moved.
            m_world.clock().Advance(step.seconds);
            m_world.SetApplicationPaused(false);
            m_world.SetApplicationFocused(true);
            return true;
        case ScriptStep::Kind::Screenshot: {
            if (!m_screenshot) {
                if (note)
                    note(m_script.file + ":" + std::to_string(step.line) +
                         ": screenshot skipped (a headless run draws nothing)");
                return true;
            }
            std::string error;
            if (!m_screenshot(step.text, &error)) Fail(step, "cannot write the screenshot " + step.text + ": " + error);
            return true;
        }
        case ScriptStep::Kind::Play: {
            const bool timeUp = time.time() - m_stepGameStart >= step.seconds - 1e-9;
            bool appeared = false;
            if (!step.text.empty())
                for (const engine::Transform* t : m_world.FindObjectsOfType<engine::Transform>(false))
                    if (t->gameObject()->name() == step.text) {
                        appeared = true;
                        break;
                    }
            // Worked out on each poll, so it drops to false in the frame the step ends. "play 0",
            // or a name already present, never hands over.
            m_handingOver = !(timeUp || appeared);
            return !m_handingOver;
        }
        case ScriptStep::Kind::Quit:
            m_quit = true;
            m_finished = true;
            return true;
    }
    return true;
}

}  // namespace game
