#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analytics/AnalyticsParameters.h"

namespace engine {

class World;

// The engine's analytics receiver, and the one local log every receiver of a run writes into: the file
// "analytics.jsonl" in the world's data directory, one JSON object per delivered event and line,
//   {"receiver": "engine", "event": "GameWin", "params": {"map": "city", "time": 42.0}}
// with the parameters in the order they were given and typed as given, or `"params": null` for an
// event without parameters. Other receivers (stand-ins for outside services) write through Deliver with
// their own receiver name.
//
// Writing never fails towards the caller: with no data directory the event is dropped, and a file that
// cannot be opened or written is reported once in the log and the event dropped. Each line is written
// through at once, so a process that dies keeps every event delivered before. Main thread only.
//
// Only a regular file is written (as with remote.json and the store): a FIFO, a folder or a device
// under the name is reported and left alone, and opening never blocks. The file is capped: a line
// that would take it past the rotation size first moves it to "analytics.jsonl.1" (replacing the
// older one), so at most twice the size is kept and seeded runs still give identical files.
class AnalyticsService {
public:
    explicit AnalyticsService(World& world);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kEngineReceiver = "engine";
    static constexpr const char* kOldFileName = "analytics.jsonl.1";
    static constexpr std::uint64_t kDefaultRotationBytes = 1024 * 1024;

    // The size at which the file is rotated (tests use a small one).
    void SetRotationBytes(std::uint64_t bytes) { m_rotationBytes = bytes; }

    // The engine's own receiver: a custom event with its parameters unchanged (null for none).
    void CustomEvent(std::string_view eventName, const AnalyticsParameters* parameters);
    // One line for `receiver`; true when it was written.
    bool Deliver(std::string_view receiver, std::string_view eventName,
                 const AnalyticsParameters* parameters);

    // One line for a receiver that takes its parameters as one flat text:
    //   {"receiver": "host", "event": "GameWin", "args": "map,city,time,42"}   ("args": null for none).
    bool DeliverArgs(std::string_view receiver, std::string_view eventName, const std::string* args);

    // The JSON line (without the newline) that Deliver writes.
    static std::string FormatLine(std::string_view receiver, std::string_view eventName,
                                  const AnalyticsParameters* parameters);
    // The JSON line that DeliverArgs writes.
    static std::string FormatArgsLine(std::string_view receiver, std::string_view eventName,
                                      const std::string* args);

    // The file events go to now; empty without a data directory.
    std::filesystem::path LogPath() const;

private:
    bool EnsureOpen();
    // Appends one formatted line; false (reported once) when it cannot be written.
    bool WriteLine(const std::string& line);

    void Close();
    // Moves the full file aside as kOldFileName and opens a fresh one.
    bool Rotate();

    World& m_world;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_rotationBytes = kDefaultRotationBytes;
    std::filesystem::path m_openPath;
    bool m_failureReported = false;
};

}  // namespace engine
