#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Harness.h"

namespace engine {
namespace {

// The lock is the kernel's: held by one process, refused to another, free again once the holder
// is gone, even when it was killed.
TEST(DataDirectoryLockTest, ASecondProcessIsToldAnotherGameIsUsingTheDirectory) {
    testing_support::TempDir dir;
    std::string error;
    auto held = DataDirectoryLock::Acquire(dir.path(), &error);
    ASSERT_NE(held, nullptr) << error;

    const pid_t child = fork();
    if (child == 0) {
        std::string childError;
        auto second = DataDirectoryLock::Acquire(dir.path(), &childError);
        // _exit runs no destructors, so the child's copies of held and dir are not torn down.
        _exit(!second && childError == "another game is using " + dir.path().string() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Released first, or the next child would be refused and exit with 1 instead of dying by
    // signal.
    held.reset();
    const pid_t killed = fork();
    if (killed == 0) {
        auto mine = DataDirectoryLock::Acquire(dir.path(), nullptr);
        if (!mine) _exit(1);
        kill(getpid(), SIGKILL);
    }
    waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(DataDirectoryLock::Acquire(dir.path(), &error), nullptr) << "no stale lock: " << error;
}

// The lock that counts is on the file both games would write: moving the lock file away, or naming
// the directory another way, still finds the store taken.
TEST(DataDirectoryLockTest, TheStoreFileItselfStaysLockedWhateverHappensToTheLockFile) {
    testing_support::TempDir dir;
    const std::filesystem::path store = dir.path() / "prefs.sqlite3";
    std::string error;
    auto held = DataDirectoryLock::Acquire(dir.path(), &error, store);
    ASSERT_NE(held, nullptr) << error;
    ASSERT_TRUE(std::filesystem::is_regular_file(store));

    struct Case {
        const char* name;
        std::filesystem::path dir;
    };
    const Case cases[] = {
        {"lock file moved away", dir.path()},
        {"another spelling of the directory", dir.path() / "." / ".." / dir.path().filename()},
    };
    std::filesystem::rename(dir.path() / "colossus.lock", dir.path() / "moved.lock");
    for (const Case& c : cases) {
        const pid_t child = fork();
        if (child == 0) {
            std::string childError;
            auto second = DataDirectoryLock::Acquire(c.dir, &childError, c.dir / "prefs.sqlite3");
            _exit(!second && childError.rfind("another game is using", 0) == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    }

    // A store file replaced by a fresh one (a damaged file set aside) is locked again.
    std::filesystem::rename(store, dir.path() / "prefs.sqlite3.corrupt");
    std::ofstream(store).put('\0');
    ASSERT_TRUE(held->RelockStore(&error)) << error;
    const pid_t child = fork();
    if (child == 0) {
        std::filesystem::remove(dir.path() / "moved.lock");
        auto second = DataDirectoryLock::Acquire(dir.path(), nullptr, store);
        _exit(second ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DataDirectoryLockTest, AMissingDirectoryIsAnErrorNotALock) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_EQ(DataDirectoryLock::Acquire(dir.path() / "absent", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
