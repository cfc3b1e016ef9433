/*
 * Turns analytics events into JSON lines and appends them to one log file. Deliver and DeliverArgs
 * format the event first and hand the text to WriteLine, which asks EnsureOpen for a usable stream
 * before it writes. The failure paths share m_failureReported, which is not reset here, so the log
 * gets one warning per service object, whichever kind of failure comes first.
 */
#include "engine/analytics/AnalyticsService.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AnalyticsService::AnalyticsService(World& world) : m_world(world) {}

void AnalyticsService::CustomEvent(std::string_view eventName, const AnalyticsParameters* parameters) {
    Deliver(kEngineReceiver, eventName, parameters);
}

std::string AnalyticsService::FormatLine(std::string_view receiver, std::string_view eventName,
                                         const AnalyticsParameters* parameters) {
    // ordered_json keeps keys in insertion order, where the plain json type would sort them by
    // name.
    nlohmann::ordered_json line;
    line["receiver"] = std::string(receiver);
    line["event"] = std::string(eventName);
    if (parameters) {
        // Made an object explicitly so that an empty but non-null parameter set is written as {}
        // and not as null.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [name, value] : *parameters)
            std::visit([&](const auto& v) { params[name] = v; }, value);
        line["params"] = std::move(params);
    } else {
        line["params"] = nullptr;
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path AnalyticsService::LogPath() const {
    const auto& dir = m_world.dataDirectory();
    // The empty path is the signal on which EnsureOpen gives up without a warning.
    return dir.empty() ? std::filesystem::path() : dir / kFileName;
}

bool AnalyticsService::EnsureOpen() {
    const auto path = LogPath();
    if (path.empty()) return false;
    // The path is worked out anew for each line, so a changed data directory moves the log to the
    // new place.
    if (m_out.is_open() && path == m_openPath) return true;
    // close() sets the fail bit when no file was open, hence the clear() after it.
    m_out.close();
    m_out.clear();
    std::error_code ec;
    // The error code keeps this call from throwing; a directory that could not be made shows up as
    // a failed open.
    std::filesystem::create_directories(path.parent_path(), ec);
    m_out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_out.is_open()) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning("analytics: cannot open " + path.string() + "; events are dropped");
        }
        return false;
    }
    m_openPath = path;
    return true;
}

bool AnalyticsService::Deliver(std::string_view receiver, std::string_view eventName,
                               const AnalyticsParameters* parameters) {
    try {
        return WriteLine(FormatLine(receiver, eventName, parameters));
    } catch (const std::exception& e) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning(std::string("analytics: event dropped: ") + e.what());
        }
        return false;
    }
}

std::string AnalyticsService::FormatArgsLine(std::string_view receiver, std::string_view eventName,
                                             const std::string* args) {
    nlohmann::ordered_json line;
    line["receiver"] = std::string(receiver);
    line["event"] = std::string(eventName);
    // A null pointer becomes null and an empty text becomes "", so a reader can tell the two
    // apart.
    if (args)
        line["args"] = *args;
    else
        line["args"] = nullptr;
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsService::DeliverArgs(std::string_view receiver, std::string_view eventName,
                                   const std::string* args) {
    try {
        return WriteLine(FormatArgsLine(receiver, eventName, args));
    } catch (const std::exception& e) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning(std::string("analytics: event dropped: ") + e.what());
        }
        return false;
    }
}

bool AnalyticsService::WriteLine(const std::string& line) {
    if (!EnsureOpen()) return false;
    m_out << line << '\n';
    m_out.flush();
    // Tested after the flush, since buffering can hide a write error until then. Closing the
    // stream makes the next event open the file again, so a passing failure does not end the log.
    if (!m_out) {
        m_out.close();
        m_out.clear();
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning("analytics: cannot write " + m_openPath.string() + "; events are dropped");
        }
        return false;
    }
    return true;
}

}  // namespace engine
