/*
 * Holds an exclusive kernel lock on a file in the data directory through a descriptor that stays
 * open for the object's lifetime. The directory must exist beforehand, since only the file is
 * created.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& dir,
                                                              std::string* error) {
    const std::filesystem::path file = dir / "colossus.lock";
    // O_NOFOLLOW: a planted link must not make the game create or lock a file elsewhere.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int reason = errno;
        ::close(fd);
        if (error) {
            *error = reason == EWOULDBLOCK ? "another game is using " + dir.string()
                                           : "cannot lock " + file.string() + ": " + std::strerror(reason);
        }
        return nullptr;
    }
    // From here the object owns fd and closes it.
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

}  // namespace engine
