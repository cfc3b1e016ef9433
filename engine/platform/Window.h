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
};

// The desktop window with its OpenGL 3.3 core context (SDL2). One per process.
class World;
class SdlInputSource;

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether the environment names a display to open a window on.
    static bool DisplayAvailable();
    // Null, with the reason in `error`, when no window or context can be made.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);

    // Makes the window the world's pointer (mouse and first finger) and screen: input goes through an
    // SDL input source, and the screen size follows the window (in the units of mouse positions).
    void AttachTo(World& world);
    // Drains the host's events; pointer events reach the attached world's input.
    WindowEvents Poll();
    void Present();
    int width() const;
    int height() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
