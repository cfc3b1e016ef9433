/*
 * Takes the directory lock in the test process and again in forked children, since the rule under
 * test holds between processes. A child makes no gtest assertions: it reports through its exit
 * code or the signal that ends it, which the parent reads with waitpid.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>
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

TEST(DataDirectoryLockTest, AMissingDirectoryIsAnErrorNotALock) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_EQ(DataDirectoryLock::Acquire(dir.path() / "absent", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
