/*
 * Exercises named files in a folder on a real temporary directory: a round trip of create, load,
 * replace and delete, then names that try to reach outside. Callers pass a bare name and the
 * manager adds the extension, .json for text and .png for images. Failure shows as an empty result
 * or false, not as an exception.
 */
#include "game/platform/FileManager.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/Harness.h"

namespace {

using game::FileManager;

TEST(FileManagerTest, WritesReadsAndDeletesJsonFilesInTheFolder) {
    testing_support::TempDir dir;
    const auto folder = dir.path() / "saves" / "slot";
    EXPECT_FALSE(FileManager::LoadFile(folder, "profile"));
    // The folder and its parent do not exist yet, so a successful create must make both levels.
    ASSERT_TRUE(FileManager::CreateFile(folder, "profile", R"({"gold": 200, "名": "勇者"})"));
    EXPECT_EQ(FileManager::LoadFile(folder, "profile"), R"({"gold": 200, "名": "勇者"})");
    ASSERT_TRUE(FileManager::CreateFile(folder, "profile", "{}"));
    EXPECT_EQ(FileManager::LoadFile(folder, "profile"), "{}") << "replaced whole";
    EXPECT_TRUE(FileManager::DeleteFile(folder, "profile"));
    EXPECT_FALSE(FileManager::LoadFile(folder, "profile"));
    EXPECT_TRUE(FileManager::DeleteFile(folder, "profile")) << "already gone";

    // The explicit length of 6 keeps the zero byte and the byte after it; a plain literal would
    // end after PNG.
    std::ofstream(dir.path() / "icon.png", std::ios::binary) << std::string("\x89PNG\0\x01", 6);
    const auto bytes = FileManager::LoadImageByte(dir.path(), "icon");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 6u);
    EXPECT_FALSE(FileManager::LoadImageByte(dir.path(), "absent"));

    std::filesystem::create_directory(folder / "folder.json");
    EXPECT_FALSE(FileManager::LoadFile(folder, "folder")) << "a folder is not a file";
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    EXPECT_FALSE(FileManager::LoadFile(folder, "pipe")) << "a FIFO would block for ever";
}

TEST(FileManagerTest, NamesThatLeaveTheFolderAreRefused) {
    testing_support::TempDir dir;
    const auto folder = dir.path() / "inside";
    std::filesystem::create_directories(folder);
    // This is the file that ../outside would resolve to, so its survival after the loop shows that
    // no delete got through.
    std::ofstream(dir.path() / "outside.json") << "secret";
    testing_support::LogCapture log;
    // Both slash kinds, the parent folder, an empty name and an embedded zero byte; the length 3
    // keeps that byte in the string.
    for (const std::string& name : {std::string("../outside"), std::string("a/b"), std::string("a\\b"),
                                    std::string(".."), std::string(""), std::string("x\0y", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FileManager::IsConfinedName(name));
        EXPECT_FALSE(FileManager::CreateFile(folder, name, "x"));
        EXPECT_FALSE(FileManager::LoadFile(folder, name));
        EXPECT_FALSE(FileManager::DeleteFile(folder, name));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "outside.json"));
    EXPECT_TRUE(log.Contains("may not leave its folder"));
    // Two leading dots alone do not leave the folder, so only the exact parent name is refused.
    EXPECT_TRUE(FileManager::IsConfinedName("..hidden"));
}

}  // namespace
