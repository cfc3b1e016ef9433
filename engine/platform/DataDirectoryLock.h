#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An advisory lock that one running game holds on its data directory for as long as it lives, so a
// second game on the same directory is told so instead of fighting over the preference store. The
// lock is the kernel's (flock on a file "colossus.lock" in the directory): it goes with the process,
// so a game that was killed never leaves a stale lock behind.
class DataDirectoryLock {
public:
    // The lock, or null with the reason in `*error`: "another game is using DIR" when another
    // process holds it, or why the lock file cannot be opened.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& dir, std::string* error);

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : m_fd(fd) {}
    int m_fd;
};

}  // namespace engine
