/*
 * Follows the built game from start-up into the game scene and then reads back what it left on
 * disk. SetUp builds a resource folder for each test, Run starts the headless game on it with a
 * fixed seed, and Events and StoredInt look into the analytics log and the preference store once
 * the process has ended. The runs of one test share a data directory and the log is appended to,
 * so counts taken after a second run include the first. The test of the flags starts the binary
 * without Run, as it needs neither resources nor data.
 */
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "game/app/StartupContent.h"
#include "support/Harness.h"
#include "support/Process.h"

namespace {

// Runs the built game headless through its start-up, on resources the content builder makes.
class StartupTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // The builder answers with an error text, empty on success, so a failure shows its reason. A
    // fatal failure in SetUp also keeps GoogleTest from running the test's body.
    void SetUp() override { ASSERT_EQ(startup_test::BuildStartupResources(Resources()), ""); }
    std::filesystem::path Resources() const { return dir.path() / "Resources"; }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    testing_support::ProcessResult Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {
            "--headless", "--data-dir", Data().string(), "--resources", Resources().string(), "--seed", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing_support::RunProcess(COLOSSUS_BINARY, args);
    }
    // The log holds one JSON object per line, and the result keeps their order. A log that does
    // not exist gives an empty list; a line that is not JSON throws and so fails the test.
    std::vector<nlohmann::json> Events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(Data() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == event) out.push_back(std::move(j));
        }
        return out;
    }
    // The int stored under `key` in the preference store, or -1.
    int StoredInt(const std::string& key) const {
        sqlite3* db = nullptr;
        // Stays -1 when the store cannot be opened, the query fails or the key is absent, so a
        // stored -1 looks the same as none.
        int value = -1;
        if (sqlite3_open_v2((Data() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
                SQLITE_OK) {
                // SQLite counts parameters from 1 but result columns from 0, hence the 1 here and
                // the 0 below.
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
            }
            // Finalizing a null statement does nothing, so this also holds when the prepare
            // failed. It has to come before the close, which refuses while a statement is open.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return value;
    }
};

TEST_F(StartupTest, AHeadlessRunGoesThroughTheLoadingSceneIntoTheGameScene) {
    auto r = Run({"--frames", "900"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("stopped after 900 frames (headless, scene 'GameScene')"), std::string::npos)
        << r.out;

    std::vector<std::string> receivers;
    for (const auto& e : Events("GameLaunchTime"))
        receivers.push_back(e["receiver"]);
    // One event for each receiver, compared in the order in which they were written.
    EXPECT_EQ(receivers, (std::vector<std::string>{"engine", "host", "design", "strings"}));
    // Stops the test here when there are no events, because indexing an empty vector is undefined.
    ASSERT_FALSE(Events("GameLaunchTime").empty());
    EXPECT_EQ(Events("GameLaunchTime")[0]["params"]["time"], 0) << "ready a few frames after the start";

    // The desktop host's notification answer is stored once per installation.
    EXPECT_EQ(StoredInt("regRealNotifyResult"), 1);
    // One answer for each of the four receivers.
    EXPECT_EQ(Events("regRealNotifyResult").size(), 4u);
    r = Run({"--frames", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Events("regRealNotifyResult").size(), 4u) << "not sent again by a second run";
    // The launch time, unlike the answer, is sent by each run: four events from the first and four
    // from the second.
    EXPECT_EQ(Events("GameLaunchTime").size(), 8u);
}

TEST_F(StartupTest, WithoutThePublisherTheGameSceneComesAfterTenSecondsOfGameTime) {
    // At 60 frames a second 590 frames are about 9.8 seconds, just short of the ten, and the 700
    // below about 11.7. The two runs also try both spellings of the flag.
    auto r = Run({"--frames", "590", "--publisher", "never"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("scene 'Application'"), std::string::npos) << r.out;
    r = Run({"--frames", "700", "--publisher=never"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("scene 'GameScene'"), std::string::npos) << r.out;
    EXPECT_TRUE(Events("GameLaunchTime").empty());
}

TEST_F(StartupTest, PlatformFlagsAreCheckedAndExplained) {
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--ads", "maybe"},
                                               {"--publisher", "later"},
                                               {"--remote", "=C"},
                                               {"--ad-quality-key", "1234"}}) {
        // Started without --headless or --frames: the flags have to be refused before a game
        // begins.
        auto r = testing_support::RunProcess(COLOSSUS_BINARY, bad);
        EXPECT_EQ(r.status, 2) << bad[0];
        EXPECT_NE(r.err.find(bad[0]), std::string::npos) << r.err;
    }
    auto help = testing_support::RunProcess(COLOSSUS_BINARY, {"--help"});
    for (const char* flag : {"--ads", "--publisher", "--remote", "--ad-quality-key"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

}  // namespace
