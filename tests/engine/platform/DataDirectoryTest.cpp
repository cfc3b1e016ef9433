/*
 * Checks which data directory is picked from an override, XDG_DATA_HOME, HOME and the current
 * directory, and how that directory is created on disk. The first test runs a table of cases, each
 * under its own temporary environment. The second works in a fresh directory under the system's
 * temporary path.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) an environment variable and restores the old value on exit.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string, because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // An empty string sets the variable to empty, while nullopt removes it; the table below tests
    // both.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, ResolvesOverrideThenXdgThenHomeThenCurrentDirectory) {
    const fs::path cwd = fs::current_path();
    const struct {
        const char* name;
        std::optional<fs::path> overrideDir;
        std::optional<std::string> xdg, home;
        fs::path expected;
    } cases[] = {
        {"override wins", fs::path("relative/dir"), "/xdg", "/home/u", "relative/dir"},
        {"absolute xdg", std::nullopt, "/xdg/data", "/home/u", "/xdg/data/colossus"},
        {"relative xdg ignored", std::nullopt, "xdg/data", "/home/u", "/home/u/.local/share/colossus"},
        {"empty xdg ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/colossus"},
        {"no xdg", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/colossus"},
        {"empty home", std::nullopt, std::nullopt, "", cwd / "colossus-data"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, cwd / "colossus-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with the iteration, so each case starts from the original environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDirectory::Resolve(c.overrideDir), c.expected);
    }
}

TEST(DataDirectoryTest, EnsureCreatesNestedDirectoriesAndRefusesAFileInTheWay) {
    // mkdtemp fills in the X's in place, so the pattern must be writable and root can be taken
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "colossus-datadir-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;

    std::string error;
    EXPECT_TRUE(DataDirectory::Ensure(root / "a" / "b", &error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(DataDirectory::Ensure(root / "a" / "b", nullptr));  // already there

    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(DataDirectory::Ensure(root / "file", &error));
    EXPECT_NE(error.find((root / "file").string()), std::string::npos) << error;
    // "file" is a regular file, so nothing can be created below it.
    EXPECT_FALSE(DataDirectory::Ensure(root / "file" / "below", nullptr));

    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
