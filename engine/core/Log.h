#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's one log. Everything that reports goes through here; the game keeps no log of its own.
// The sink can be switched off (start-up does so for release runs) or replaced (tests capture lines).
// Errors that must reach a person even with the log off (a store set aside, a bad flag) use `Report`,
// which also prints to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logged and always printed on stderr, whether or not the log is enabled.
    static void Report(std::string_view message);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Replaces the sink; an empty sink restores the default (stderr with a level prefix).
    static void SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace engine
