#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An advisory lock that one running game holds on its data directory for as long as it lives, so a
// second game on the same directory is told so instead of fighting over the preference store. The
// locks are the kernel's (flock), so they go with the process and a game that was killed never leaves
// a stale lock behind. Two are held: one on a file "colossus.lock" in the directory, and one on the
// store file itself, the file both games would write. Moving the lock file away, or reaching the
// directory by another spelling of its path, therefore never lets a second game in.
//
// flock locks belong to the open file, not to the process as SQLite's fcntl locks do, so the
// descriptor kept here neither disturbs SQLite's locks nor is disturbed by them; it must stay open
// until the store has closed (close it earlier and nothing breaks but the guard).
class DataDirectoryLock {
public:
    // The lock, or null with the reason in `*error`: "another game is using DIR" when another
    // process holds either lock, or why the lock file cannot be opened. `storeFile` (optional) is
    // created empty when missing and the directory allows it; a store file that cannot be opened
    // at all (a read-only directory without one) is simply not locked.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& dir, std::string* error,
                                                      const std::filesystem::path& storeFile = {});

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Locks the store file again after it was replaced (a damaged file set aside and a fresh one
    // made): the old lock is on the file that was moved away. False with the reason when another
    // process holds the new file.
    bool RelockStore(std::string* error);

private:
    DataDirectoryLock(int fd, int storeFd, std::filesystem::path dir, std::filesystem::path storeFile)
        : m_fd(fd), m_storeFd(storeFd), m_dir(std::move(dir)), m_storeFile(std::move(storeFile)) {}
    int m_fd;
    int m_storeFd;
    std::filesystem::path m_dir;
    std::filesystem::path m_storeFile;
};

}  // namespace engine
