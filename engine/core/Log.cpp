#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    Log::Sink sink;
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

void DefaultSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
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
    if (s.enabled && s.sink) s.sink(LogLevel::Error, message);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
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
    if (!s.enabled) return;
    if (s.sink)
        s.sink(level, message);
    else
        DefaultSink(level, message);
}

}  // namespace engine
