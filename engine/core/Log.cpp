#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Long enough that a message repeated every frame prints once a second, short enough that a person
// reading stderr sees a fault that keeps happening.
constexpr auto kRepeatWindow = std::chrono::seconds(1);
// Distinct messages remembered for throttling; a run producing more than this many different lines
// starts afresh rather than growing without bound.
constexpr std::size_t kMaxRemembered = 4096;

struct Throttle {
    SteadyClock::time_point lastPrinted;
    long suppressed = 0;
};

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    Log::Sink sink;
    std::map<std::string, Throttle, std::less<>> throttles;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

// Called with the state locked. `prefix` null prints the message bare.
void PrintThrottled(LogState& s, const char* prefix, std::string_view message) {
    const auto now = SteadyClock::now();
    std::string key = prefix ? std::string(prefix) + ":" : std::string(":");
    key += message;
    auto it = s.throttles.find(key);
    long repeats = 0;
    if (it != s.throttles.end()) {
        if (now - it->second.lastPrinted < kRepeatWindow) {
            ++it->second.suppressed;
            return;
        }
        repeats = it->second.suppressed;
        it->second = Throttle{now, 0};
    } else {
        if (s.throttles.size() >= kMaxRemembered) s.throttles.clear();
        s.throttles.emplace(std::move(key), Throttle{now, 0});
    }
    const int size = static_cast<int>(message.size());
    if (prefix)
        std::fprintf(stderr, "[%s] %.*s", prefix, size, message.data());
    else
        std::fprintf(stderr, "%.*s", size, message.data());
    if (repeats > 0) std::fprintf(stderr, " (repeated %ld times)", repeats);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Report(std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sink) s.sink(LogLevel::Error, message);
    PrintThrottled(s, nullptr, message);
}

void Log::SetEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
}

bool Log::IsEnabled() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

void Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Info && !s.enabled) return;
    if (s.sink)
        s.sink(level, message);
    else
        PrintThrottled(s, Prefix(level), message);
}

}  // namespace engine
