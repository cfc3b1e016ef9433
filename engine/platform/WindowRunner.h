#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameStats.h"

namespace engine {

class Renderer;
class Window;
class World;
struct FrameEffects;

// The desktop frame loop around one window: polls the host, steps the world on the wall clock, draws
// it, and keeps the frame rate at the world's target (vsync where the driver gives it, otherwise a
// sleep until the frame's time is up; a target of zero or less runs as fast as the swap allows).
//
// Keys: Esc pauses and resumes; while paused the world is not stepped and its pause and focus hooks
// ran as when a phone sends the game to the background (time and sound stop), a dim overlay says so,
// and a click also resumes. Minimising the window pauses the same way. F3 shows frames per second
// and frame time; F11 switches full screen; F12 saves a screenshot into the data directory; F9 is the
// host's (onRecordKey).
//
// A host that records the run hears each step's real delta (onStep) and each key acted on (onKey). A
// host that drives the world itself (a replay) sets `stepper`: frames then call it instead of stepping
// on the wall clock, pause, focus and full-screen changes of the window do not reach the world, and
// frames are not capped.
class WindowRunner {
public:
    using EffectsCollector = std::function<void(World&, FrameEffects&)>;
    // `effects` gathers what a frame's objects ask of the renderer beyond drawing them (outlines,
    // screen effects); the host passes the collector of the layer whose components ask it (for the
    // game, RigEffects::Collect), so the runner stays below that layer.
    WindowRunner(World& world, Window& window, EffectsCollector effects);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Told just before the world is stepped, with the frame's real delta.
    std::function<void(double realDelta)> onStep;
    // Told of each key or click the runner acted on: "escape", "click" (a click that resumed),
    // "stats", "fullscreen", "screenshot".
    std::function<void(const char* key)> onKey;
    // F9 was pressed.
    std::function<void()> onRecordKey;
    // Steps the world in place of the wall clock; false ends the run (as a closed window does).
    std::function<bool()> stepper;

    // Makes the renderer; false with the reason when the context cannot run it.
    bool Init(std::string* error);
    // One frame; false once the window was asked to close (nothing is stepped then).
    bool Frame();

    bool paused() const { return m_paused; }
    void SetPaused(bool paused);
    bool statsShown() const { return m_stats; }
    void SetStatsShown(bool on) { m_stats = on; }

    // Draws the world as it is now (with any overlays) and writes it as a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error);
    // The same into the data directory as "screenshot-YYYYMMDD-HHMMSS[-n].png"; the file, or empty.
    std::filesystem::path SaveScreenshotInDataDirectory(std::string* error);

    Renderer& renderer() { return *m_renderer; }
    // Frames the world was stepped.
    std::int64_t framesStepped() const { return m_stepped; }
    double lastFrameSeconds() const { return m_frameSeconds; }
    // The last frame's work by phase (its step, draw and present; no flush: the host flushes).
    const FrameStats::Phases& lastFramePhases() const { return m_phases; }

private:
    void Draw();
    void Cap(std::chrono::steady_clock::time_point frameStart);

    World& m_world;
    Window& m_window;
    std::unique_ptr<Renderer> m_renderer;
    EffectsCollector m_effects;
    bool m_paused = false;
    bool m_minimized = false;
    bool m_stats = false;
    std::int64_t m_stepped = 0;
    std::chrono::steady_clock::time_point m_last;
    double m_frameSeconds = 0;  // step + draw of the last frame
    FrameStats::Phases m_phases;
    double m_fps = 0;
    double m_fpsWindowStart = 0;
    int m_fpsFrames = 0;
    double m_clock = 0;
};

}  // namespace engine
