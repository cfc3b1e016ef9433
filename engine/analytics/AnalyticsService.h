#pragma once

#include <filesystem>
#include <fstream>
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
// cannot be opened or written is reported once in the log and the event dropped. Each line is flushed
// as it is written, so a process that dies keeps every event delivered before. Main thread only.
class AnalyticsService {
public:
    explicit AnalyticsService(World& world);

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kEngineReceiver = "engine";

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

    World& m_world;
    std::ofstream m_out;
    std::filesystem::path m_openPath;
    bool m_failureReported = false;
};

}  // namespace engine
