/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and translates SDL's event queue into
 * flags for the host loop. Open comes first, then AttachTo to connect a world's pointer and screen
 * size, then Poll and Present as the loop runs. Poll hands events to the input source as well as
 * filling the flags it returns. Size changes go through Impl::Resized, which keeps the input
 * source and the world's Screen on the same numbers.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/ui/Screen.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    World* world = nullptr;
    std::shared_ptr<SdlInputSource> input;

    // Passes on the window size in SDL's window units, not in drawable pixels, so pointer
    // positions and the screen share one scale. Before AttachTo there is no world and nothing
    // happens.
    void Resized() {
        if (!world) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (input) input->SetWindowSize(w, h);
        world->Service<Screen>().SetSize(w, h);
    }
};

// Also cleans up after an Open that failed halfway, hence the null checks. The context goes before
// its window, and the video subsystem last, balancing the SDL_InitSubSystem in Open.
Window::~Window() {
    if (!m_impl) return;
    if (m_impl->context) SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Looks at the environment without starting SDL. A variable that is set but empty counts as no
// display.
bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Shrinks the size to fit the area, keeping its proportions, and never enlarges it. For 2560x1080
// in an area of 1296x784, 1280x720 is available; the factor is the smaller of 0.5 and 0.667,
// giving 1280x540.
void Window::FitToArea(int& width, int& height, int areaW, int areaH) {
    // Room for the title bar and borders the window manager adds.
    constexpr int kFrameW = 16, kFrameH = 64;
    // At least 1, because both are divisors below.
    width = std::max(1, width);
    height = std::max(1, height);
    const int availW = std::max(1, areaW - kFrameW);
    const int availH = std::max(1, areaH - kFrameH);
    if (width <= availW && height <= availH) return;
    const double s = std::min(static_cast<double>(availW) / width, static_cast<double>(availH) / height);
    // Rounding down keeps the result inside the area; the lower bound of 1 saves a very flat or
    // narrow window from a side of 0.
    width = std::max(1, static_cast<int>(std::floor(width * s)));
    height = std::max(1, static_cast<int>(std::floor(height * s)));
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error,
                                     GlApi api) {
    // If this fails no Window exists yet, so the destructor does not quit a subsystem that was not
    // started. Later failures return null and let the destructor undo what was made; the SDL error
    // text is copied before that happens.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->m_impl = std::make_unique<Impl>();
    w->m_api = api;
    const bool es = api == GlApi::Es3;
    // SDL wants these before the window is created, since the window's pixel format depends on
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Rect area{0, 0, 0, 0};
    // When the bounds of display 0 cannot be read, the requested size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0)
        FitToArea(width, height, area.w, area.h);
    w->m_impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_impl->window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_impl->context = SDL_GL_CreateContext(w->m_impl->window);
    if (!w->m_impl->context) {
        if (error)
            *error = std::string("cannot create an ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                     " context: " + SDL_GetError();
        return nullptr;
    }
    // A driver may answer a request with another kind of context; the renderer would then pick the
    // other shader dialect, and the run would not be what was asked for.
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // Rejects a mismatch in both directions. A driver that reports no profile at all passes as
    // desktop OpenGL.
    if (es != (profile == SDL_GL_CONTEXT_PROFILE_ES)) {
        if (error) *error = std::string("the driver gave another kind of context than ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3");
        return nullptr;
    }
    // Refused vsync is not an error; it is just remembered in m_vsync. The call acts on the
    // current context, which SDL_GL_CreateContext has just set.
    w->m_vsync = SDL_GL_SetSwapInterval(1) == 0;
    return w;
}

// Needs this window's context to be current. Gives an empty string when the entry point or its
// answer is null.
std::string Window::glVersion() const {
    // The version query is the same entry point in both APIs; SDL hands it out for the current context.
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kVersion = 0x1F02;  // GL_VERSION
    const unsigned char* text = get ? get(kVersion) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// The world is kept as a plain pointer and used at each later resize, so it must outlive the calls
// to Poll and SetFullscreen.
void Window::AttachTo(World& world) {
    m_impl->world = &world;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    m_impl->input = std::make_shared<SdlInputSource>(w, h);
    world.Service<Input>().SetSource(m_impl->input);
    m_impl->Resized();
}

// Drains the whole queue, so one result can cover several events. The flags add up, while for
// focus and minimizing the last event wins: lost and then gained reports a change with focused
// true.
WindowEvents Window::Poll() {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                             e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
                             e.type == SDL_FINGERMOTION;
        // While m_pointerHeld is set, mouse and finger events are kept from the input source;
        // other events still reach it. A left button release is then reported as `clicked`
        // instead.
        if (m_impl->input && (!pointer || !m_pointerHeld)) m_impl->input->Handle(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m_impl->Resized();
            out.resized = true;
        }
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_KEYDOWN:
                // Key repeat is skipped, so holding F11 down reports one press and not a stream of
                // them.
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                        out.escape = true;
                        break;
                    case SDLK_F3:
                        out.statsKey = true;
                        break;
                    case SDLK_F11:
                        out.fullscreenKey = true;
                        break;
                    case SDLK_F12:
                        out.screenshotKey = true;
                        break;
                    case SDLK_F9:
                        out.recordKey = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (m_pointerHeld && e.button.button == SDL_BUTTON_LEFT) out.clicked = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.focusChanged = true;
                        out.focused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.focusChanged = true;
                        out.focused = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.minimizedChanged = true;
                        out.minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.minimizedChanged = true;
                        out.minimized = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return out;
}

// With a swap interval of 1 this may wait for the display's refresh.
void Window::Present() {
    SDL_GL_SwapWindow(m_impl->window);
}

// Drawable pixels, which can exceed the window units of logicalWidth: on a display scaled by two,
// a window 1280 wide can have 2560 pixels here.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    return h;
}

int Window::logicalWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return w;
}

int Window::logicalHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return h;
}

bool Window::fullscreen() const {
    // This SDL constant contains the plain fullscreen bit too, so the test is true for either kind
    // of fullscreen.
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(m_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Updates the world at once instead of waiting for the size event in a later Poll.
    m_impl->Resized();
}

// Returns 0 when the display or its mode cannot be found; SDL itself uses 0 for an unspecified
// rate, so callers must not divide by it unchecked.
int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_impl->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace engine
