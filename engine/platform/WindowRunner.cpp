/*
 * Runs one window's frame as a fixed sequence: poll, react to keys, step, draw, present, then
 * sleep. Init has to succeed before the first Frame, because drawing goes through the renderer it
 * sets up. SetPaused is the single place where pause state changes, so the world, the sound, the
 * pointer and the clock switch together. Draw serves both the live frame and the screenshots,
 * which is why a saved image carries the same overlays.
 */
#include "engine/platform/WindowRunner.h"

#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatcher.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
// While paused nothing moves, so the loop idles at this rate.
constexpr int kPausedFrameRate = 30;
}  // namespace

// Both references must outlive the runner. The clock starts here, so the first frame's delta also
// covers the time between construction and that frame.
WindowRunner::WindowRunner(World& world, Window& window, EffectsCollector effects)
    : m_world(world), m_window(window), m_renderer(std::make_unique<Renderer>()), m_effects(std::move(effects)),
      m_last(std::chrono::steady_clock::now()) {}

// Defined here because the header only forward-declares Renderer, and unique_ptr needs the
// complete type to delete it.
WindowRunner::~WindowRunner() = default;

bool WindowRunner::Init(std::string* error) {
    if (!m_renderer->Init(error)) return false;
    m_renderer->SetEffectsCollector(m_effects);
    return true;
}

void WindowRunner::SetPaused(bool paused) {
    // Repeated calls with the same state do nothing, so the world's hooks run once per change.
    if (paused == m_paused) return;
    m_paused = paused;
    m_window.HoldPointer(paused);
    if (paused) {
        m_world.SetApplicationFocused(false);
        m_world.SetApplicationPaused(true);
        AudioSystem::Get().SetPaused(true);
    } else {
        // Resuming undoes the steps of pausing in reverse order: sound, pause, then focus.
        AudioSystem::Get().SetPaused(false);
        m_world.SetApplicationPaused(false);
        m_world.SetApplicationFocused(true);
        // The time spent paused is not game time.
        m_last = std::chrono::steady_clock::now();
    }
}

void WindowRunner::Draw() {
    const int w = m_window.width(), h = m_window.height();
    m_renderer->Render(m_world, w, h);
    // The scene is rendered in window pixels, but the overlay is laid out in Screen units, which
    // can differ from pixels.
    const Screen& screen = m_world.Service<Screen>();
    const float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
    std::vector<UiBatch> overlay;
    UiBatcher& b = m_renderer->overlayBatcher();
    if (m_paused) {
        UiBatcher::AppendRect({{0, 0}, {sw, sh}}, {0, 0, 0, 0.55f}, overlay);
        // The title scales with the screen height but not below 18: a height of 720 gives 32.4,
        // while 300 would give 13.5 and so uses 18.
        const float size = std::max(18.0f, sh * 0.045f);
        const char* title = "Paused";
        b.AppendLabel(title, {sw * 0.5f - UiBatcher::LabelWidth(title, size) * 0.5f, sh * 0.5f + size * 0.3f}, size,
                      {1, 1, 1, 1}, overlay);
        const float small = size * 0.45f;
        const char* hint = "Esc or click to resume";
        b.AppendLabel(hint, {sw * 0.5f - UiBatcher::LabelWidth(hint, small) * 0.5f, sh * 0.5f - size * 0.8f}, small,
                      {0.85f, 0.88f, 0.92f, 1}, overlay);
    }
    if (m_stats) {
        char line[64];
        // These figures come from earlier frames, since Frame updates them after drawing.
        std::snprintf(line, sizeof line, "%.1f fps  %.2f ms", m_fps, m_frameSeconds * 1000.0);
        // Bottom left, clear of the gold counter; the box is as wide as the line it holds.
        const float size = 16.0f, pad = 6.0f;
        const float width = UiBatcher::LabelWidth(line, size);
        UiBatcher::AppendRect({{4, 4}, {4 + width + 2 * pad, 4 + size * 1.6f}}, {0, 0, 0, 0.6f}, overlay);
        b.AppendLabel(line, {4 + pad, 4 + size * 0.45f}, size, {1, 1, 0.6f, 1}, overlay);
    }
    if (!overlay.empty()) m_renderer->DrawOverlay(overlay, sw, sh);
}

bool WindowRunner::Frame() {
    const auto frameStart = std::chrono::steady_clock::now();
    const WindowEvents ev = m_window.Poll();
    if (ev.quit) return false;
    auto told = [this](const char* key) {
        if (onKey) onKey(key);
    };
    const bool driven = static_cast<bool>(stepper);
    if (!driven) {
        // Focus changes are ignored while paused: SetPaused has already taken focus from the world
        // and gives it back on resuming.
        if (ev.focusChanged && !m_paused) m_world.SetApplicationFocused(ev.focused);
        if (ev.minimizedChanged && ev.minimized != m_minimized) {
            m_minimized = ev.minimized;
            SetPaused(m_minimized);
        }
        if (ev.escape) {
            told("escape");
            SetPaused(!m_paused);
        } else if (ev.clicked && m_paused && !m_minimized) {
            told("click");
            SetPaused(false);
        }
        if (ev.fullscreenKey) {
            told("fullscreen");
            m_window.SetFullscreen(!m_window.fullscreen());
        }
    }
    if (ev.statsKey) {
        told("stats");
        m_stats = !m_stats;
    }
    if (ev.recordKey && onRecordKey) onRecordKey();

    const auto now = std::chrono::steady_clock::now();
    const double delta = std::chrono::duration<double>(now - m_last).count();
    // Advanced even when the world is not stepped, so a delta spans one frame rather than piling
    // up.
    m_last = now;
    using Seconds = std::chrono::duration<double>;
    m_phases = {};
    if (driven) {
        // A stepper that ends the run skips drawing and presenting for this frame.
        if (!stepper()) return false;
        ++m_stepped;
    } else if (!m_paused) {
        // The listener gets the very delta passed to Step, before the world changes.
        if (onStep) onStep(delta);
        m_world.Step(delta);
        ++m_stepped;
    }
    const auto stepped = std::chrono::steady_clock::now();
    m_phases.step = Seconds(stepped - now).count();
    Draw();
    // Taken before Present; the second draw and the file writing count towards the draw phase.
    if (ev.screenshotKey) {
        told("screenshot");
        std::string error;
        const std::filesystem::path file = SaveScreenshotInDataDirectory(&error);
        if (file.empty())
            std::fprintf(stderr, "colossus: cannot save a screenshot: %s\n", error.c_str());
        else
            std::printf("colossus: screenshot saved to %s\n", file.string().c_str());
        std::fflush(stdout);
    }
    const auto drawn = std::chrono::steady_clock::now();
    m_phases.draw = Seconds(drawn - stepped).count();
    m_window.Present();
    const auto presented = std::chrono::steady_clock::now();
    m_phases.present = Seconds(presented - drawn).count();
    m_frameSeconds = Seconds(presented - frameStart).count();

    m_clock += delta;
    ++m_fpsFrames;
    // The rate is averaged over at least half a second to keep the number steady: 31 frames in
    // 0.52 s show as 59.6 fps.
    if (m_clock - m_fpsWindowStart >= 0.5) {
        m_fps = m_fpsFrames / (m_clock - m_fpsWindowStart);
        m_fpsWindowStart = m_clock;
        m_fpsFrames = 0;
    }
    if (!driven) Cap(frameStart);
    return true;
}

void WindowRunner::Cap(std::chrono::steady_clock::time_point frameStart) {
    const int target = m_paused ? kPausedFrameRate : m_world.time().targetFrameRate();
    if (target <= 0) return;
    // With vsync at a display rate no faster than the target, the swap already waited.
    if (!m_paused && m_window.vsync() && m_window.refreshRate() > 0 && m_window.refreshRate() <= target) return;
    // Measured from the frame's start, so work already done counts: at a target of 60, a frame
    // that took 10 ms sleeps about 6.7 ms, and one that overran does not sleep.
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(1.0 / target)));
}

bool WindowRunner::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    // Redraws first so that the pixels read back show the current state.
    Draw();
    std::shared_ptr<Texture> image = m_renderer->ReadPixels(m_window.width(), m_window.height());
    if (!image) {
        if (error) *error = "the window has no pixels";
        return false;
    }
    return image->SavePng(file, error);
}

std::filesystem::path WindowRunner::SaveScreenshotInDataDirectory(std::string* error) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir = m_world.dataDirectory().empty() ? std::filesystem::path(".") : m_world.dataDirectory();
    std::filesystem::path file = dir / (std::string("screenshot-") + stamp + ".png");
    // Screenshots within the same second get a suffix starting at -2, so an existing file is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    if (!SaveScreenshot(file, error)) return {};
    return file;
}

}  // namespace engine
