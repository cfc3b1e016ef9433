/*
 * Starts the game's binary as a child process with chosen flags and judges it from outside, by
 * exit status, standard output, standard error and the files in its data directory. The expected
 * statuses form a small contract: 0 for a run that played or printed its help, 1 for a start-up
 * that had to give up, 2 for a command line it could not accept. Tests of a damaged installation
 * first build an altered resource folder in the test's temporary directory and pass it with
 * --resources, so the built resources stay as they are. Files planted for a run must be complete
 * and closed before the process starts.
 */
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <functional>

#include <sqlite3.h>

#include "engine/platform/DataDirectoryLock.h"
#include "support/Harness.h"
#include "support/Process.h"

namespace {

using testing_support::RunProcess;

// GoogleTest builds a new fixture object for each test, so no test starts with another's store.
// Inside one test, runs that pass DataDir() share a store, and a later run sees what an earlier
// one left.
class ProgramTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Adds no flags of its own: a run that should keep its store inside the temporary directory
    // has to pass --data-dir itself. The help and bad-flag tests leave it out, as their runs end
    // without playing.
    testing_support::ProcessResult Run(std::vector<std::string> args) {
        return RunProcess(COLOSSUS_BINARY, std::move(args));
    }
    // Names the directory without creating it. Tests that plant a file or take the lock there
    // create it first; otherwise the game has to make it.
    std::string DataDir() const { return (dir.path() / "data").string(); }
};

TEST_F(ProgramTest, HelpExplainsEveryFlag) {
    auto r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--resources", "--seed", "--clock",
                             "--fixed-delta", "--help"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(ProgramTest, BadFlagsPrintOneLineAndExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--frames", "abc"}, {"--frames"}, {"--clock", "2026-13-01 00:00:00"}, {"--seed=-1"}};
    for (const auto& args : cases) {
        auto r = Run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The message has to name the flag without its value. For "--seed=-1" find returns 6 and
        // the substring is "--seed"; for "--bogus" find returns npos, and substr(0, npos) keeps
        // the whole word.
        EXPECT_NE(r.err.find(args[0].substr(0, args[0].find('='))), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(ProgramTest, HeadlessRunStepsTheFramesAndKeepsAStore) {
    auto r = Run({"--headless", "--frames", "600", "--data-dir", DataDir(), "--seed", "7"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("stopped after 600 frames"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "prefs.sqlite3"));
}

TEST_F(ProgramTest, FrameStatsAreOneLineAtExitAndOnlyWhenAsked) {
    auto asked = Run({"--headless", "--frames", "30", "--data-dir", DataDir(), "--frame-stats", "--quality", "0"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    // The position is kept because the next two checks are about order: the timings have to come
    // after this text, and the "stopped after" line later still.
    const std::size_t at = asked.out.find("colossus: frame stats: 30 frames, ");
    ASSERT_NE(at, std::string::npos) << asked.out;
    EXPECT_NE(asked.out.find(" fps, work p50 ", at), std::string::npos) << asked.out;
    EXPECT_LT(at, asked.out.find("stopped after 30 frames")) << "before the last line";
    auto quiet = Run({"--headless", "--frames", "5", "--data-dir", DataDir()});
    EXPECT_EQ(quiet.out.find("frame stats"), std::string::npos) << quiet.out;
}

TEST_F(ProgramTest, AGarbageStoreIsSetAsideAndTheGameStillStarts) {
    std::filesystem::create_directories(dir.path() / "data");
    const std::string garbage(4096, '\x5a');
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game opens the file. A SQLite file begins with a fixed header text, which 4096 repeats
    // of one byte cannot match.
    std::ofstream(dir.path() / "data" / "prefs.sqlite3", std::ios::binary) << garbage;

    auto r = Run({"--headless", "--frames", "30", "--data-dir", DataDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("not a valid store"), std::string::npos) << r.err;

    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data")) {
        const std::string name = entry.path().filename().string();
        // rfind with start position 0 can match only at index 0, which makes this a test for the
        // prefix; the rest of the name is left open.
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) {
            ++setAside;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, garbage) << "nothing that could be recovered is lost";
        }
    }
    EXPECT_EQ(setAside, 1);

    sqlite3* db = nullptr;
    // Opened read-only and without the create flag, so a store the game failed to make anew is an
    // error here instead of a new empty file.
    ASSERT_EQ(
        sqlite3_open_v2((dir.path() / "data" / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // SQLite puts off reading the file until a statement needs it, so this query, not the open
    // above, proves a valid database with the expected table and columns. It succeeds with no rows
    // too.
    EXPECT_EQ(sqlite3_exec(db, "SELECT key, kind, value FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(ProgramTest, ASecondGameOnTheSameDataDirectoryExitsWithOne) {
    std::filesystem::create_directories(DataDir());
    std::string error;
    // The test process plays the part of the first game by holding the lock itself, so no second
    // child process has to be kept alive and timed.
    auto running = engine::DataDirectoryLock::Acquire(DataDir(), &error);
    ASSERT_NE(running, nullptr) << error;
    auto r = Run({"--headless", "--frames", "5", "--data-dir", DataDir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("another game is using " + DataDir()), std::string::npos) << r.err;
    // Releases the lock. The next run must then succeed on the same directory, which also shows
    // that the refused attempt left nothing behind that blocks a later game.
    running.reset();
    EXPECT_EQ(Run({"--headless", "--frames", "5", "--data-dir", DataDir()}).status, 0);
}

// A resource folder the file system refuses is a message, never an uncaught exception; without the
// installation's scenes the run ends at once with status 1 instead of waiting in start-up for ever.
TEST_F(ProgramTest, AnUnusableResourceFolderIsReportedAndTheRunEndsWithStatusOne) {
    const auto loop = dir.path() / "loop";
    std::filesystem::create_symlink(loop, loop);
    const auto file = dir.path() / "plain-file";
    std::ofstream(file) << "not a folder";
    // The first two paths make the file system itself report an error: a link that points to
    // itself cannot be resolved, and a name of 300 characters is beyond the 255 bytes common Linux
    // file systems allow. The last two can be examined normally and are turned down for what they
    // are.
    const struct {
        std::string path;
        std::string says;
    } cases[] = {{loop.string(), "cannot be used"},
                 {(dir.path() / std::string(300, 'x')).string(), "cannot be used"},
                 {file.string(), "is not a folder"},
                 {(dir.path() / "absent").string(), "does not exist"}};
    for (const auto& c : cases) {
        auto r = Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--resources", c.path});
        EXPECT_EQ(r.status, 1) << c.path << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.path << ": " << r.err;
        EXPECT_NE(r.err.find("the scene 'Application' is missing"), std::string::npos) << c.path << ": " << r.err;
    }
}

TEST_F(ProgramTest, AMissingEmptyOrUnreadableInstallationSceneEndsTheRunWithStatusOne) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(COLOSSUS_DEFAULT_RESOURCES) / "Scenes";
    // The brackets balance, so the text is well formed; what the reader has to refuse, without
    // running out of stack, is 20000 arrays nested in one another.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // The loading scene with its controller's type renamed: without the mend the start-up stayed in
    // "Application" for ever and the run ended with status 0.
    std::ifstream loading(built / "LoadingScene.scene", std::ios::binary);
    std::string renamed((std::istreambuf_iterator<char>(loading)), {});
    // The search text includes both quotes and is 18 characters long. The new text does not
    // contain it, because its opening quote stands before "Fuzz", so a replaced place is not found
    // again and the loop ends.
    for (std::size_t at = renamed.find("\"LoadingSceneFade\""); at != std::string::npos;
         at = renamed.find("\"LoadingSceneFade\"", at + 8))
        renamed.replace(at, 18, "\"FuzzLoadingSceneFade\"");
    const struct {
        const char* scene;
        std::string text;  // written in its place; left out when empty
        const char* says;
    } cases[] = {{"LoadingScene", "", "the scene 'LoadingScene' is missing"},
                 {"LoadingBlankScene", "", "the scene 'LoadingBlankScene' is missing"},
                 {"GameScene", "", "the scene 'GameScene' is missing"},
                 {"GameScene", R"({"objects": []})", "the scene 'GameScene' is empty"},
                 {"LoadingBlankScene", R"({"objects": [{"name": "Fade")", "the scene 'LoadingBlankScene' cannot be read"},
                 {"LoadingScene", "{\"objects\": " + deep + "}", "the scene 'LoadingScene' cannot be read"},
                 {"LoadingScene", renamed, "the scene 'LoadingScene' has no LoadingSceneFade component"}};
    int n = 0;
    for (const auto& c : cases) {
        const fs::path resources = dir.path() / ("res-" + std::to_string(n++));
        fs::create_directories(resources / "Scenes");
        // Copies the scenes other than the one under test, so that one is the sole difference from
        // a complete set. Wrapping name in std::string makes the test compare text; two char
        // pointers would compare addresses.
        for (const char* name : {"Application", "LoadingScene", "LoadingBlankScene", "GameScene"}) {
            if (std::string(name) != c.scene)
                fs::copy_file(built / (std::string(name) + ".scene"), resources / "Scenes" / (std::string(name) + ".scene"));
        }
        if (!c.text.empty()) std::ofstream(resources / "Scenes" / (std::string(c.scene) + ".scene")) << c.text;
        auto r = Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--resources", resources.string()});
        EXPECT_EQ(r.status, 1) << c.scene << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.scene << ": " << r.err;
    }
}

// The installation's settings are its own: a malformed asset ends the run at once with one line
// naming the file and the field, instead of playing on defaults the designer never chose.
// A level table with no row, every level template gone, or the camera's intro controller unreadable:
// no level can ever end, so the run ends at once with one line naming the file, status 1.
TEST_F(ProgramTest, AnInstallationWithNoLevelThatCanBeBuiltEndsTheRunWithStatusOne) {
    namespace fs = std::filesystem;
    const fs::path built = COLOSSUS_DEFAULT_RESOURCES;
    const struct {
        const char* name;
        const char* removed;  // then written empty when `emptied`
        bool emptied;
        const char* says;
    } cases[] = {{"table emptied", "MapTemplate.txt", true, "MapTemplate: no level row to play"},
                 {"templates removed", "Entities/Prefabs/Map_1", false, "MapTemplate: no level can be built"},
                 {"camera controller removed", "Entities/Animation/CameraControl.controller", false,
                  "Entities/Animation/CameraControl: the camera's animator controller cannot be read"}};
    int n = 0;
    for (const auto& c : cases) {
        const fs::path resources = dir.path() / ("res-" + std::to_string(n++));
        fs::copy(built, resources, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        // remove_all takes the path whether it is a file or a directory. It must come before the
        // write: it removes this folder's link alone, so the empty table made next is a new file
        // and the built one keeps its rows.
        fs::remove_all(resources / c.removed);
        if (c.emptied) std::ofstream(resources / c.removed);
        // n has already moved on, so the first case pairs "res-0" with "data1" and the second
        // "res-1" with "data2"; no case starts from the progress of another. The 3000 frames bound
        // a run that would otherwise not stop.
        auto r = Run({"--headless", "--autoplay", "--levels", "1", "--frames", "3000", "--data-dir",
                      DataDir() + std::to_string(n), "--resources", resources.string()});
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(std::string("colossus: ") + c.says), std::string::npos) << c.name << ": " << r.err;
    }
}

// A win screen the installation cannot make does not hold the run on the finished level: the next level
// starts with one warning naming the template, and the built-in player counts each level that ended.
TEST_F(ProgramTest, AWinScreenThatCannotBeMadeLetsTheCampaignGoOn) {
    namespace fs = std::filesystem;
    const fs::path resources = dir.path() / "res";
    fs::copy(COLOSSUS_DEFAULT_RESOURCES, resources, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path win = resources / "UI/Prefabs/WinPanel_B.prefab";
    fs::remove(win);  // a hard link: writing through it would spoil the build's own file
    std::ofstream(win) << "{\"name\": \"WinPanel_B\", \xff";
    auto r = Run({"--headless", "--autoplay", "--levels", "2", "--frames", "20000", "--seed", "1", "--data-dir",
                  DataDir(), "--resources", resources.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Level 2 in the output shows that play went on past the first win; the trailing space keeps a
    // text such as "level 20" from matching.
    EXPECT_NE(r.out.find("level 2 "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("the win screen UI/Prefabs/WinPanel_B cannot be made"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, AMalformedSettingsAssetEndsTheRunWithStatusOne) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(COLOSSUS_DEFAULT_RESOURCES) / "Scenes";
    // A message gives the whole way to the bad value: "lis_SceneStyle[0].Kill" is the field Kill
    // in list element 0, which holds a list where a number belongs. 1e30 is a valid JSON number
    // but larger than any 64-bit integer, so its message asks for one in range.
    const struct {
        const char* json;
        const char* says;
    } cases[] = {{R"({"f_force": "strong"})", "field 'f_force' should be a number"},
                 {R"({"i_BulletUnlockTime": 1e30})", "field 'i_BulletUnlockTime' should be a number in range"},
                 {R"({"lis_SceneStyle": [{"SceneStyleName": "City", "Kill": [3]}]})",
                  "field 'lis_SceneStyle[0].Kill' should be a number"},
                 {R"({"lis_SceneStyle": {"City": 1}})", "field 'lis_SceneStyle' should be a list of scene styles"},
                 {R"({"v2_OfflineEarningsTime": [300]})", "field 'v2_OfflineEarningsTime' should be 2 numbers"},
                 {R"([1, 2])", "not a JSON object"},
                 {R"({"f_force": 0.5)", "GameSetting.json"},
                 {"", "GameSetting.json are missing or not a file"}};
    int n = 0;
    for (const auto& c : cases) {
        const fs::path resources = dir.path() / ("res-" + std::to_string(n++));
        fs::create_directories(resources / "Scenes");
        // With the four scenes in place, a missing scene cannot add a message of its own, and the
        // check below for exactly one line on stderr depends on that.
        for (const char* name : {"Application", "LoadingScene", "LoadingBlankScene", "GameScene"})
            fs::copy_file(built / (std::string(name) + ".scene"), resources / "Scenes" / (std::string(name) + ".scene"));
        // The last case: no asset at all, whose defaults leave levels that never end.
        if (*c.json) std::ofstream(resources / "GameSetting.json") << c.json;
        auto r = Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--resources", resources.string()});
        EXPECT_EQ(r.status, 1) << c.json << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.json << ": " << r.err;
        EXPECT_NE(r.err.find((resources / "GameSetting.json").string()), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.json << ": " << r.err;
    }
}

// A table record one column short is the data error of its table: the run names table and record on
// stderr once, even with the engine's chatter switched off, and goes on with the sound records.
TEST_F(ProgramTest, ATableDataErrorReachesStderrOnceAndTheRunGoesOn) {
    namespace fs = std::filesystem;
    const fs::path built = COLOSSUS_DEFAULT_RESOURCES;
    const fs::path resources = dir.path() / "res";
    fs::create_directories(resources / "Scenes");
    for (const char* name : {"Application", "LoadingScene", "LoadingBlankScene", "GameScene"})
        fs::copy_file(built / "Scenes" / (std::string(name) + ".scene"), resources / "Scenes" / (std::string(name) + ".scene"));
    // The tables are real copies, not hard links, so WeaponTemplate.txt can be rewritten below
    // without changing the built one.
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), resources / entry.path().filename());
    fs::copy_file(built / "GameSetting.json", resources / "GameSetting.json");
    // The object templates, the levels among them (hard links: the resources refuse links leading out).
    fs::copy(built / "Entities", resources / "Entities", fs::copy_options::recursive | fs::copy_options::create_hard_links);
    std::ifstream in(built / "WeaponTemplate.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Drops the fourth field of the second record.
    const std::size_t second = text.find("%-%") + 3;
    // Records are separated by "%-%" and fields by "%^%", three characters each, hence the + 3.
    // For a record "a%^%b%^%c%^%d%^%e" the loop moves from offset 0 to 4, 8 and 12, the start of
    // "d"; the erase then takes the 4 characters "d%^%", which leaves the record one field short
    // and its other fields whole.
    std::size_t at = second;
    for (int i = 0; i < 3; ++i)
        at = text.find("%^%", at) + 3;
    text.erase(at, text.find("%^%", at) + 3 - at);
    std::ofstream(resources / "WeaponTemplate.txt", std::ios::binary | std::ios::trunc) << text;

    auto r = Run({"--headless", "--frames", "60", "--data-dir", DataDir(), "--resources", resources.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "WeaponTemplate: record 2: 32 fields, expected 33";
    const std::size_t first = r.err.find(line);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "once: " << r.err;
}

// Start-up switches chatter off; faults a player must hear of still reach stderr, once each.
TEST_F(ProgramTest, AnalyticsThatCannotBeWrittenReachStderrOnce) {
    namespace fs = std::filesystem;
    // The log a folder or a device (only a regular file is written), each reported once.
    const struct {
        const char* name;
        // Puts something other than a regular file at the log's path before the run. Writes to
        // /dev/full fail for lack of space, and a plain open of a pipe for writing waits for a
        // reader, so a run that opened the pipe that way would hang instead of ending.
        std::function<void(const fs::path&)> spoil;
        const char* says;
    } cases[] = {{"folder", [](const fs::path& log) { fs::create_directories(log); }, "analytics: cannot open"},
                 {"device", [](const fs::path& log) { fs::create_symlink("/dev/full", log); },
                  "not a regular file"},
                 {"fifo", [](const fs::path& log) { mkfifo(log.c_str(), 0644); }, "not a regular file"}};
    for (const auto& c : cases) {
        const fs::path data = dir.path() / c.name;
        fs::create_directories(data);
        c.spoil(data / "analytics.jsonl");
        auto r = Run({"--headless", "--frames", "300", "--data-dir", data.string()});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        std::size_t n = 0;
        // Counts the message over the whole of stderr; 300 frames give a fault that is reported at
        // each attempt room to show up more than once.
        for (auto at = r.err.find(c.says); at != std::string::npos; at = r.err.find(c.says, at + 1))
            ++n;
        EXPECT_EQ(n, 1u) << c.name << ": " << r.err;
    }
}

}  // namespace
