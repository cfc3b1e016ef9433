/*
 * Writes the run's tape to each open replay file and keeps the text that a later file needs to
 * catch up. Add turns an entry into one line, sends it to the files, then stores it in m_kept if a
 * later Open may need it. Open writes the header and m_kept before the file joins m_files, so its
 * lines stay in tape order.
 */
#include "game/app/ReplayRecording.h"

#include <cerrno>
#include <cstring>

namespace game {

ReplayRecording::ReplayRecording(ReplayFile::Header header, std::function<std::string()> resources,
                                 bool keepAll)
    : m_header(std::move(header)), m_resources(std::move(resources)), m_keepAll(keepAll) {}

ReplayRecording::~ReplayRecording() {
    for (File& f : m_files)
        if (f.out) std::fclose(f.out);
}

// After a failure the handle is closed and nulled, so later calls return false at the first check
// and the message is not repeated. The entry stays in m_files until Close.
bool ReplayRecording::Write(File& file, const std::string& text) {
    if (!file.out) return false;
    if (std::fwrite(text.data(), 1, text.size(), file.out) == text.size() && std::fflush(file.out) == 0)
        return true;
    std::fprintf(stderr, "colossus: cannot write the replay %s: %s; the recording stops there\n",
                 file.path.string().c_str(), std::strerror(errno));
    std::fclose(file.out);
    file.out = nullptr;
    return false;
}

void ReplayRecording::Add(const engine::InputTapeEntry& entry) {
    if (entry.kind == engine::InputTapeEntry::Kind::Frame) ++m_frames;
    std::string line = ReplayFile::EntryLine(entry);
    line += '\n';
    for (File& f : m_files)
        Write(f, line);
    if (m_keepAll || !m_opened) m_kept += line;
}

int ReplayRecording::Open(const std::filesystem::path& file, std::string* error) {
    if (m_header.resources.empty() && m_resources) m_header.resources = m_resources();
    File f;
    f.path = file;
    f.out = std::fopen(file.string().c_str(), "wb");
    if (!f.out) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    f.id = m_nextId++;
    // Write has already closed the handle on failure, so returning here leaks nothing. m_opened
    // stays false if no file was opened before, so m_kept survives for another try.
    if (!Write(f, ReplayFile::HeaderLine(m_header) + "\n") || !Write(f, m_kept)) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    m_files.push_back(f);
    m_opened = true;
    if (!m_keepAll) m_kept = std::string();
    return f.id;
}

bool ReplayRecording::IsOpen(int id) const {
    for (const File& f : m_files)
        if (f.id == id && f.out) return true;
    return false;
}

std::filesystem::path ReplayRecording::Close(int id) {
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->id != id) continue;
        std::filesystem::path path;
        // A null handle means a write failed earlier: the entry is still erased, but the path goes
        // back empty.
        if (it->out) {
            std::fclose(it->out);
            path = it->path;
        }
        m_files.erase(it);
        return path;
    }
    return {};
}

}  // namespace game
