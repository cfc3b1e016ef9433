#pragma once

#include <memory>
#include <string>

namespace engine {

// What the host told the program during one poll.
struct WindowEvents {
    bool quit = false;
    bool focusChanged = false;
    bool focused = true;
    bool minimizedChanged = false;
    bool minimized = false;
    bool resized = false;
    // Keys pressed (not repeats): Esc, F3, F11, F12, F9.
    bool escape = false;
    bool statsKey = false;
    bool fullscreenKey = false;
    bool screenshotKey = false;
    bool recordKey = false;
    // The left mouse button went up (a click) while the pointer was held back from the world.
    bool clicked = false;
};

class World;
class SdlInputSource;

// Which OpenGL the window's context speaks: the desktop's 3.3 core profile, or OpenGL ES 3.0 (what
// phones offer; the renderer picks its shader header from the context it finds).
enum class GlApi { Desktop, Es3 };

// The desktop window with its OpenGL context (SDL2). One per process.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether the environment names a display to open a window on.
    static bool DisplayAvailable();
    // Null, with the reason in `error`, when no window or context can be made. The window is always
    // whole on the screen: when the display's usable area is smaller than the size asked for, the
    // size is scaled down (keeping its aspect) to fit, and the window is centred.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error,
                                        GlApi api = GlApi::Desktop);
    // The size Open gives a window of `width` × `height` on a usable area of `areaW` × `areaH`
    // (leaving room for the window's frame).
    static void FitToArea(int& width, int& height, int areaW, int areaH);

    // Makes the window the world's pointer (mouse and first finger) and screen: input goes through an
    // SDL input source, and the screen size follows the window (in the units of mouse positions).
    void AttachTo(World& world);
    // Drains the host's events; pointer events reach the attached world's input unless held back.
    WindowEvents Poll();
    // While held back (a paused game), pointer events do not reach the world; a click is reported.
    void HoldPointer(bool held) { m_pointerHeld = held; }
    void Present();
    int width() const;
    int height() const;
    // The size in screen coordinates (the units of the world's Screen and of mouse positions).
    int logicalWidth() const;
    int logicalHeight() const;
    bool fullscreen() const;
    void SetFullscreen(bool on);
    GlApi api() const { return m_api; }
    // The context's own version text (GL_VERSION), e.g. "OpenGL ES 3.0 Mesa ...".
    std::string glVersion() const;
    // Whether buffer swaps wait for the display's refresh.
    bool vsync() const { return m_vsync; }
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_pointerHeld = false;
    bool m_vsync = false;
    GlApi m_api = GlApi::Desktop;
};

}  // namespace engine
