#pragma once

#include <string>

namespace testing_support {

// A private X server (Xvfb) for window tests: started on a free display number, named in DISPLAY for
// the life of the object, stopped afterwards. `ok()` is false, with the reason, when it cannot start;
// tests then skip.
class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1280, int height = 1024);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return m_pid > 0 && !m_display.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& display() const { return m_display; }

private:
    int m_pid = -1;
    std::string m_display;
    std::string m_error;
    std::string m_savedDisplay;
    bool m_hadDisplay = false;
    std::string m_savedWayland;
    bool m_hadWayland = false;
};

}  // namespace testing_support
