#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputTapeEntry.h"
#include "game/app/ReplayFile.h"

namespace game {

// The replay files a run writes: each gets the header and then every entry of the run from its
// start, line by line, flushed as it goes, so a run killed at any moment leaves its replay up to the
// last whole line. A file opened while the run is under way (F9 in the window) starts with
// everything the run did so far, which the recording keeps in memory when asked to, so that every
// file replays from the run's start.
//
// A file that cannot be written is reported once on stderr and dropped; the game plays on.
class ReplayRecording {
public:
    // The header files get; complete it before the first Open.
    ReplayFile::Header& header() { return m_header; }

    // `keepAll`: remember every line, for files opened later (without it, only the lines before the
    // first file is opened are kept, for that file). `resources` computes the resources'
    // fingerprint when the first file is opened (it reads every resource file).
    ReplayRecording(ReplayFile::Header header, std::function<std::string()> resources, bool keepAll);
    ~ReplayRecording();
    ReplayRecording(const ReplayRecording&) = delete;
    ReplayRecording& operator=(const ReplayRecording&) = delete;

    void Add(const engine::InputTapeEntry& entry);
    // Opens `file` (replacing it) and writes what the run did so far; -1 with `error` set when it
    // cannot. The number closes it again.
    int Open(const std::filesystem::path& file, std::string* error);
    // Closes a file Open gave; its path, or empty when it was no longer open.
    std::filesystem::path Close(int id);
    bool IsOpen(int id) const;
    // Frames the run has stepped so far.
    std::uint64_t frames() const { return m_frames; }

private:
    struct File {
        int id = 0;
        std::filesystem::path path;
        std::FILE* out = nullptr;
    };
    bool Write(File& file, const std::string& text);

    ReplayFile::Header m_header;
    std::function<std::string()> m_resources;
    bool m_keepAll;
    std::string m_kept;
    bool m_opened = false;
    std::vector<File> m_files;
    int m_nextId = 1;
    std::uint64_t m_frames = 0;
};

}  // namespace game
