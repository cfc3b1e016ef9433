#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's one log. Everything that reports goes through here; the game keeps no log of its own.
//
// Warnings and errors always reach a person: they are never switched off. Only chatter (Info) follows
// SetEnabled, which start-up turns off for release runs. On stderr each distinct message is printed at
// most once a second; repeats inside that second are counted and the count rides on the next print of
// the same message ("... (repeated N times)"). A replaced sink (tests capture lines) receives every
// warning and error unthrottled, and chatter only while enabled.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An error that also reaches stderr when a sink is installed (a store set aside, a bad flag).
    static void Report(std::string_view message);

    // Switches chatter only.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Replaces the sink; an empty sink restores the default (stderr with a level prefix, throttled).
    static void SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
