#pragma once

namespace engine {

class World;

// The size of the surface the UI is laid out on, in pixels: the window's drawable size on the
// desktop, a chosen size in headless runs. A World service; canvases read it every layout pass, so
// changing it (a window resize, a test switching between 16:9 and 9:16) re-lays every canvas.
class Screen {
public:
    explicit Screen(World&) {}
    static Screen& Get();  // of the current world

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Sizes below one pixel are taken as one.
    void SetSize(int width, int height);
    float dpi() const { return m_dpi; }
    void SetDpi(float dpi) { m_dpi = dpi > 0 ? dpi : m_dpi; }

private:
    // A portrait phone until the host says otherwise.
    int m_width = 1080;
    int m_height = 1920;
    float m_dpi = 96;
};

}  // namespace engine
