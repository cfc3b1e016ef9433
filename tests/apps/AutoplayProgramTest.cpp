#include <fstream>
#include <sstream>

#include "engine/prefs/PreferenceStore.h"
#include "support/Harness.h"
#include "support/Process.h"

namespace {

using testing_support::RunProcess;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SummaryLine(const std::string& out) {
    const std::size_t at = out.find("colossus: autoplay (");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// The same flags and seed give the same run: the report and the summary match byte for byte.
TEST(AutoplayProgramTest, AMonkeyOnAFixedSeedRunsWithoutFaultAndTheSame) {
    testing_support::TempDir dir;
    std::string reports[2], summaries[2];
    for (int i = 0; i < 2; ++i) {
        const std::string run = "run" + std::to_string(i);
        const auto report = dir.path() / (run + ".jsonl");
        auto r = RunProcess(COLOSSUS_BINARY,
                            {"--headless", "--autoplay=monkey", "--frames", "1200", "--seed", "11", "--clock",
                             "2026-05-01 12:00:00", "--data-dir", (dir.path() / run).string(), "--report",
                             report.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(report));
        reports[i] = ReadFile(report);
        summaries[i] = SummaryLine(r.out);
        EXPECT_FALSE(summaries[i].empty()) << r.out;
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(summaries[0], summaries[1]);
}

// Nobody fires: the giants walk in and complete their attacks, so each level is lost, the chapter
// stays, and the lose screen's restart plays the same level again. Two seeded runs are the same.
TEST(AutoplayProgramTest, AnIdlePlayerLosesTheFirstLevelTwiceAndTheSameEachRun) {
    testing_support::TempDir dir;
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        const std::string run = "idle" + std::to_string(i);
        const auto report = dir.path() / (run + ".jsonl");
        auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay=idle", "--levels", "2", "--frames", "20000",
                                              "--seed", "3", "--clock", "2026-05-01 12:00:00", "--data-dir",
                                              (dir.path() / run).string(), "--report", report.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("autoplay (idle): 2 levels, 0 won, 2 lost"), std::string::npos) << r.out;
        reports[i] = ReadFile(report);
    }
    std::istringstream lines(reports[0]);
    std::string line;
    int levels = 0;
    while (std::getline(lines, line)) {
        ++levels;
        EXPECT_NE(line.find(R"("chapter":1,"level":"City1","result":"lose","shots":0)"), std::string::npos) << line;
    }
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(reports[0], reports[1]);
}

// The player fires through the touch input: it wins the first three chapters by shooting their giants,
// passes the win screens and the second chapter's tutorial, and a seeded run (no --clock: a seeded
// headless run keeps no wall-clock time) is the same run again, down to the store and the analytics.
TEST(AutoplayProgramTest, ThePlayerWinsTheFirstThreeChaptersByShootingAndTheSameEachRun) {
    testing_support::TempDir dir;
    std::string reports[2], stores[2], analytics[2];
    for (int i = 0; i < 2; ++i) {
        const std::string run = "play" + std::to_string(i);
        const auto report = dir.path() / (run + ".jsonl");
        auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--levels", "3", "--frames", "20000", "--seed",
                                              "5", "--data-dir", (dir.path() / run).string(), "--report",
                                              report.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("autoplay (play): 3 levels, 3 won, 0 lost"), std::string::npos) << r.out;
        reports[i] = ReadFile(report);
        stores[i] = ReadFile(dir.path() / run / "prefs.sqlite3");
        analytics[i] = ReadFile(dir.path() / run / "analytics.jsonl");
        EXPECT_FALSE(stores[i].empty());
        EXPECT_NE(analytics[i].find("\"GameWin\""), std::string::npos);
    }
    EXPECT_EQ(stores[0], stores[1]);
    EXPECT_EQ(analytics[0], analytics[1]);
    EXPECT_NE(reports[0].find(R"({"chapter":1,"level":"City1","result":"win")"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(R"({"chapter":2,"level":"City2","result":"win")"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(R"({"chapter":3,"level":"City3","result":"win")"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[0], reports[1]);
}

// A script given with the player runs first: while it waits nobody starts a level; once it has
// started one itself, the player takes over and finishes it.
TEST(AutoplayProgramTest, AScriptRunsFirstThenThePlayerTakesOver) {
    testing_support::TempDir dir;
    {
        const auto script = dir.path() / "wait.txt";
        std::ofstream(script) << "wait 30\n";
        auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--frames", "1500", "--seed", "2",
                                              "--data-dir", (dir.path() / "a").string(), "--script", script.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(dir.path() / "a" / "analytics.jsonl").find("\"StartGame\""), std::string::npos);
    }
    const auto script = dir.path() / "start.txt";
    std::ofstream(script) << "wait 1\nclick btn_StartGame\nwait 1\n";
    auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--seed",
                                          "2", "--data-dir", (dir.path() / "b").string(), "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 1 City1 win"), std::string::npos) << r.out;
}

// Before a level the player goes through the armoury as a person would: it equips the strongest scoped
// rifle it owns or can have now (parts complete: the page's video), and puts the best ammunition it
// owns in use.
TEST(AutoplayProgramTest, ThePlayerEquipsItsStrongestRifleAndBestAmmunitionThroughTheArmoury) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> store;
        std::vector<std::string> expected;  // analytics events the run must send
        std::vector<std::string> absent;    // and must not
    };
    const Case cases[] = {
        {"barrett's parts complete", {{"WeaponDebris-barrett", 100}},
         {R"("key":"barrett","from":"WeaponPanel","action":"unlock")", R"("event":"Use_barrett")"}, {}},
        {"an owned awm beside the 98k", {{"Weapon-awm", 1}}, {R"("event":"Use_awm")"}, {R"("from":"WeaponPanel")"}},
        // Shown on the page the shelf opens at (the one of the next ammunition to be had at chapter 10).
        {"an owned ammunition", {{"Bullet-bullet_9", 1}}, {R"("event":"Use_bullet_9")"}, {}},
        {"the awm's parts complete", {}, {R"("key":"awm","from":"WeaponPanel","action":"unlock")"},
         {R"("event":"Use_barrett")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const auto data = dir.path() / "data";
        std::filesystem::create_directories(data);
        {
            auto store = engine::PreferenceStore::Open(data / "prefs.sqlite3");
            ASSERT_TRUE(store);
            for (const auto& [key, value] : c.store) store->SetInt(key, value);
            ASSERT_TRUE(store->Flush());
        }
        // Two levels: a visit that equips a rifle closes the armoury, and the ammunition comes at the next.
        auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--levels", "2", "--frames", "40000", "--seed",
                                              "3", "--chapter", "10", "--data-dir", data.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string analytics = ReadFile(data / "analytics.jsonl");
        for (const std::string& e : c.expected) EXPECT_NE(analytics.find(e), std::string::npos) << e;
        for (const std::string& e : c.absent) EXPECT_EQ(analytics.find(e), std::string::npos) << e;
    }
}

TEST(AutoplayProgramTest, AReportThatCannotBeWrittenStopsTheRunAtOnce) {
    testing_support::TempDir dir;
    auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--frames", "10", "--data-dir",
                                          (dir.path() / "d").string(), "--report",
                                          (dir.path() / "no" / "such" / "r.jsonl").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the report"), std::string::npos) << r.err;
}

}  // namespace

// Any level on demand: a boss row, a bonus row and the test level start straight from start-up, and
// a chapter puts the progress where unbroken wins would, so its own level is played.
TEST(AutoplayProgramTest, ALevelOrAChapterAskedForIsWhatThePlayerPlays) {
    struct Case {
        std::vector<std::string> flags;
        std::string expected;  // the start of the report line
    };
    const Case cases[] = {
        {{"--level", "HarborBoss"}, R"({"chapter":1,"level":"HarborBoss",)"},
        {{"--level", "CityAward"}, R"({"chapter":1,"level":"CityAward",)"},
        {{"--chapter", "40"}, R"({"chapter":40,"level":"Desert40",)"},
    };
    testing_support::TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[0] + " " + c.flags[1]);
        const std::string run = "case" + std::to_string(n++);
        const auto report = dir.path() / (run + ".jsonl");
        std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "1", "--frames", "20000", "--seed",
                                         "5", "--data-dir", (dir.path() / run).string(), "--report", report.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        auto r = RunProcess(COLOSSUS_BINARY, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(report).rfind(c.expected, 0), 0u) << ReadFile(report);
    }
}

// The editor's test level starts under its own name.
TEST(AutoplayProgramTest, TheTestLevelStartsOnDemand) {
    testing_support::TempDir dir;
    auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--autoplay", "--frames", "600", "--seed", "5", "--level",
                                          "level_test", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(dir.path() / "analytics.jsonl").find(R"("StartGame","params":{"map":"level_test")"),
              std::string::npos);
}

TEST(AutoplayProgramTest, AnUnknownLevelKeyListsTheNearestKeysAndExitsWithTwo) {
    testing_support::TempDir dir;
    auto r = RunProcess(COLOSSUS_BINARY, {"--headless", "--level", "Desert99", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no level 'Desert99'; nearest: "), std::string::npos) << r.err;
    const std::size_t nearest = r.err.find("nearest: ");
    ASSERT_NE(nearest, std::string::npos);
    EXPECT_EQ(r.err.compare(nearest + 9, 6, "Desert"), 0) << r.err;  // a desert row comes first
}
