/*
 * Starts an Xvfb child, learns its display number through a pipe and points the process
 * environment at it; the destructor stops the server and puts the environment back. A failed start
 * leaves the display name empty and the environment untouched, and the destructor relies on that.
 * The environment belongs to the whole process, so objects whose lives overlap must end in reverse
 * order.
 */
#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace testing_support {

XvfbDisplay::XvfbDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "cannot make a pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end stays open across exec under the same number, so the server can be told it as
    // text.
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        m_error = "cannot fork for Xvfb";
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a server that dies early gives end of file at once instead of
    // a 10 s wait.
    close(fds[1]);
    m_pid = pid;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits in slices of 100 ms, so the deadline is checked again even when nothing arrives.
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        // The number may come in pieces: "9" and then "9\n" become display ":99".
        number.append(buf, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty()) {
        m_error = "Xvfb did not start (is it installed? scripts/setup installs it)";
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        // Already reaped, so the destructor must not signal this process id again.
        m_pid = -1;
        return;
    }
    m_display = ":" + number;
    if (const char* d = std::getenv("DISPLAY")) {
        // The flag tells a variable that was set but empty from one that was not set.
        m_hadDisplay = true;
        m_savedDisplay = d;
    }
    if (const char* w = std::getenv("WAYLAND_DISPLAY")) {
        m_hadWayland = true;
        m_savedWayland = w;
    }
    setenv("DISPLAY", m_display.c_str(), 1);
    // Programs that prefer Wayland would otherwise bypass the private X server.
    unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Reaps the server so that no zombie process is left behind.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_display.empty()) return;
    if (m_hadDisplay)
        setenv("DISPLAY", m_savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    // No else branch is needed: the constructor already left the variable unset.
    if (m_hadWayland) setenv("WAYLAND_DISPLAY", m_savedWayland.c_str(), 1);
}

}  // namespace testing_support
