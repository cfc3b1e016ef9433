/*
 * Feeds the publisher's remote file reader a series of unusable files and checks both the empty
 * result and the single log line for each. Every case builds its own obstacle at the same path,
 * and the end of the test covers the two forms that must not be reported as such: no file, and
 * nesting exactly at the limit.
 */
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "game/platform/LocalPublisher.h"
#include "support/Harness.h"

namespace {

// remote.json is written by hand: every hostile form gives one warning naming the file and no values,
// and never blocks, throws or overflows the stack.
TEST(RemoteFileTest, HostileRemoteFilesAreIgnoredWithOneLine) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "remote.json";
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char* says;
    } cases[] = {
        {"Nested", [](const std::filesystem::path& f) {
             std::ofstream(f) << std::string(100000, '[') << std::string(100000, ']');
         }, "nested deeper than 64"},
        {"NumberOutOfRange", [](const std::filesystem::path& f) { std::ofstream(f) << R"({"newlevel": 1e999})"; },
         "remote.json"},
        {"Directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "folder"},
        {"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a folder or a pipe at this path, which the next one
        // could not write over.
        std::filesystem::remove_all(file);
        c.make(file);
        // Created after the file is made and anew for each case, so the count of one covers this
        // read alone.
        testing_support::LogCapture capture;
        EXPECT_TRUE(game::LocalPublisher::ReadRemoteFile(file).empty());
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_TRUE(capture.Contains(file.string())) << capture.lines[0];
        EXPECT_TRUE(capture.Contains(c.says)) << capture.lines[0];
    }
    std::filesystem::remove_all(file);
    testing_support::LogCapture capture;
    EXPECT_TRUE(game::LocalPublisher::ReadRemoteFile(file).empty());
    EXPECT_TRUE(capture.lines.empty()) << "an absent file is the normal case";
    std::ofstream(file) << std::string(64, '[') << std::string(64, ']');
    game::LocalPublisher::ReadRemoteFile(file);
    // Only the nesting message is ruled out, since an array at the top level may still be reported
    // for another reason.
    EXPECT_FALSE(capture.Contains("nested")) << "64 levels are allowed";
}

}  // namespace
