#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/autoplay/Script.h"

namespace game {

// Plays a Script in a world through the touch input and the UI, as a person would: it installs the
// scripted pointer as the world's input and advances one step at a time from a LateUpdate hook (what
// it queues lands in the next frame). The runner outlives scene loads; it removes its hook when
// destroyed.
//
// Steps: `wait` counts game seconds from the step's start; `frames` counts frames; `click` waits (up
// to kClickTimeout of game time, and at least kClickMinFrames frames) for an active, interactable
// control of that name that a press at its centre would reach and that holds still for a frame, leaves
// kClickGap of real time after the previous click (buttons debounce on real time), taps it, waits for
// the tap to be delivered and taps again when the click did not reach it; points are screen fractions
// with y down;
// `drag` moves the held pointer there over kDragFrames frames; `clock` jumps the local clock forward
// with the game sent to the background and back, as a phone that slept; `screenshot` asks the host
// (nothing headless: the step is skipped with a note); `quit` ends the run.
class ScriptRunner {
public:
    static constexpr double kClickTimeout = 5.0;
    // A backstop in real seconds for clicks waited out while game time stands still.
    static constexpr double kClickRealTimeout = 60.0;
    static constexpr double kClickGap = 0.55;
    // Frames a click is tried for before it may time out, however long they take.
    static constexpr std::uint64_t kClickMinFrames = 60;
    // Frames after which a control that never holds still is tapped where it is.
    static constexpr int kClickSettleFrames = 10;
    static constexpr int kDragFrames = 6;

    // Writes a screenshot; false with `error` set when it cannot. Unset in headless runs.
    using ScreenshotFn = std::function<bool(const std::string& file, std::string* error)>;

    ScriptRunner(engine::World& world, Script script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void SetScreenshot(ScreenshotFn fn) { m_screenshot = std::move(fn); }
    // Called with each line's note (the skipped screenshot of a headless run).
    std::function<void(const std::string&)> note;

    // Every step is done (or a step failed, or `quit` ran).
    bool finished() const { return m_finished; }
    // A `play` step runs: the built-in player may act.
    bool handingOver() const { return m_handingOver; }
    // `quit` ran: the program should stop.
    bool quitRequested() const { return m_quit; }
    // A step failed: "FILE:LINE: reason"; the program should stop with status 1.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // The number of the step being played (0-based), for reports.
    std::size_t stepIndex() const { return m_index; }

    // One frame's work; the hook calls it.
    void Tick();

private:
    void BeginStep();
    bool RunStep(const ScriptStep& step);  // true when the step is done
    void Fail(const ScriptStep& step, const std::string& reason);
    glm::vec2 ToPixels(double x, double y) const;

    engine::World& m_world;
    Script m_script;
    bool m_handingOver = false;
    engine::World::HookId m_hook = 0;
    ScreenshotFn m_screenshot;
    std::size_t m_index = 0;
    bool m_started = false;  // the current step has begun
    bool m_finished = false;
    bool m_quit = false;
    std::string m_error;

    // State of the current step.
    double m_stepGameStart = 0;
    double m_stepRealStart = 0;
    std::uint64_t m_stepFrame = 0;
    bool m_tapped = false;
    std::optional<glm::vec2> m_clickCentre;   // where the control was in the last frame tried
    int m_clickUnsettled = 0;                 // frames the control has been seen moving
    engine::Ref<engine::GameObject> m_clickTarget;
    std::uint64_t m_clicksBeforeTap = 0;
    int m_dragLeft = 0;
    glm::vec2 m_dragFrom{0.0f};
    glm::vec2 m_pointer{0.0f};          // where the scripted pointer is
    double m_lastClickReal = -1e9;      // real time of the last click tapped
};

}  // namespace game
