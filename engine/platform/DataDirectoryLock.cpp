#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr int kMissing = -2;  // no file to lock, and none may be made

std::string Busy(const std::filesystem::path& dir) {
    return "another game is using " + dir.string();
}

// Opens and flocks `file`, making sure the locked file is still the one the path names (it may be
// replaced between the open and the lock). The descriptor, kMissing, or -1 with `*error` set.
int LockStoreFile(const std::filesystem::path& file, const std::filesystem::path& dir, std::string* error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        // O_NONBLOCK: a FIFO planted under the store's name must not hang the start; the store
        // itself refuses anything but a regular file.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
            fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return kMissing;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return kMissing;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            ::close(fd);
            if (error)
                *error = reason == EWOULDBLOCK ? Busy(dir) : "cannot lock " + file.string() + ": " + std::strerror(reason);
            return -1;
        }
        struct stat named {};
        if (::stat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);  // replaced meanwhile: lock the file that is there now
    }
    if (error) *error = "cannot lock " + file.string() + ": it keeps being replaced";
    return -1;
}

}  // namespace

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& dir,
                                                              std::string* error,
                                                              const std::filesystem::path& storeFile) {
    const std::filesystem::path file = dir / "colossus.lock";
    // O_NOFOLLOW: a planted link must not make the game create or lock a file elsewhere.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (error) *error = reason == EWOULDBLOCK ? Busy(dir) : "cannot lock " + file.string() + ": " + std::strerror(reason);
        return nullptr;
    }
    int storeFd = kMissing;
    if (!storeFile.empty()) {
        storeFd = LockStoreFile(storeFile, dir, error);
        if (storeFd == -1) {
            ::close(fd);
            return nullptr;
        }
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd, storeFd, dir, storeFile));
}

bool DataDirectoryLock::RelockStore(std::string* error) {
    if (m_storeFile.empty()) return true;
    const int fd = LockStoreFile(m_storeFile, m_dir, error);
    if (fd == -1) return false;
    if (m_storeFd >= 0) ::close(m_storeFd);
    m_storeFd = fd;
    return true;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (m_storeFd >= 0) ::close(m_storeFd);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

}  // namespace engine
