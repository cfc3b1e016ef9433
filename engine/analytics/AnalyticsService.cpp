/*
 * Turns analytics events into JSON lines and appends them to one capped file in the world's data
 * directory. Deliver and DeliverArgs differ only in the formatter they use; both hand the text to
 * WriteLine, which opens the file on demand, rotates it when the line would pass the cap, and then
 * writes. The descriptor, its byte count and its path are set together by EnsureOpen and reset
 * together by Close. Failures come back as false, and one flag shared by these paths limits the
 * service to a single warning.
 */
#include "engine/analytics/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AnalyticsService::AnalyticsService(World& world) : m_world(world) {}

AnalyticsService::~AnalyticsService() {
    Close();
}

void AnalyticsService::CustomEvent(std::string_view eventName, const AnalyticsParameters* parameters) {
    Deliver(kEngineReceiver, eventName, parameters);
}

std::string AnalyticsService::FormatLine(std::string_view receiver, std::string_view eventName,
                                         const AnalyticsParameters* parameters) {
    // The ordered JSON type keeps keys in insertion order, so the assignments below fix the layout
    // of the line.
    nlohmann::ordered_json line;
    line["receiver"] = std::string(receiver);
    line["event"] = std::string(eventName);
    if (parameters) {
        // Made an object explicitly because a default JSON value is null: an empty parameter map
        // gives {}, a null pointer gives null.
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
    return dir.empty() ? std::filesystem::path() : dir / kFileName;
}

void AnalyticsService::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_openPath.clear();
}

bool AnalyticsService::EnsureOpen() {
    // The path is worked out again for each line, so a changed data directory closes the old file
    // and opens one in the new place.
    const auto path = LogPath();
    if (path.empty()) return false;
    if (m_fd >= 0 && path == m_openPath) return true;
    Close();
    std::error_code ec;
    // The error code is not checked here, since a directory that could not be made shows up as a
    // failing open below.
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto fail = [&](const std::string& why) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning("analytics: cannot open " + path.string() + " (" + why + "); events are dropped");
        }
        return false;
    };
    // Anything but a regular file is left alone; O_NONBLOCK besides, so that a FIFO put there between
    // the look and the open still cannot make the open wait for a reader.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) return fail("not a regular file");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    // Checks the descriptor itself, because the name may have come to point at something else
    // since the stat above.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    m_fd = fd;
    // Starts from the existing length, so content left by an earlier run counts towards the cap.
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_openPath = path;
    return true;
}

bool AnalyticsService::Rotate() {
    // Copied first because Close clears m_openPath.
    const std::filesystem::path path = m_openPath;
    Close();
    std::error_code ec;
    const std::filesystem::path old = path.parent_path() / kOldFileName;
    // Only a regular file is replaced: whatever else sits under the old name is left alone.
    const auto oldType = std::filesystem::symlink_status(old, ec).type();
    // symlink_status does not follow links, so a symbolic link under the old name also stops the
    // rotation, as does a type that cannot be determined.
    if (oldType != std::filesystem::file_type::not_found && oldType != std::filesystem::file_type::regular) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning("analytics: cannot rotate " + path.string() + " (" + old.string() +
                         " is not a regular file); events are dropped");
        }
        return false;
    }
    std::filesystem::rename(path, old, ec);
    if (ec) {
        if (!m_failureReported) {
            m_failureReported = true;
            Log::Warning("analytics: cannot rotate " + path.string() + " (" + ec.message() + "); events are dropped");
        }
        return false;
    }
    // The rename freed the name, so this creates an empty file and the size count restarts from
    // it.
    return EnsureOpen();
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
    // A null pointer is written as null, while an empty string stays "".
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
    std::string text = line;
    // Added before the size check so that the newline counts: with a cap of 100 and 90 bytes
    // stored, a 9-character line fits exactly and a 10-character one rotates.
    text += '\n';
    // A file that already holds something and would pass the cap is rotated first; a single line
    // larger than the cap still goes into a fresh file whole.
    if (m_size > 0 && m_size + text.size() > m_rotationBytes && !Rotate()) return false;
    // write may accept only part of the text, so the loop carries on from the first byte not yet
    // taken.
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is read before Close, which could overwrite errno.
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            const std::filesystem::path path = m_openPath;
            // With the descriptor reset, the next event tries to open the file afresh.
            Close();
            if (!m_failureReported) {
                m_failureReported = true;
                Log::Warning("analytics: cannot write " + path.string() + " (" + why + "); events are dropped");
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    m_size += text.size();
    return true;
}

}  // namespace engine
