/*
 * Records runs of the game with --record, plays them back with --replay and checks that the replay
 * leaves the same files as the run did. A replay meant to succeed starts on an unused data
 * directory, because a recording is tied to the store it began with. The second test edits a good
 * recording as text and relies on its layout: a header on the first line, then a line for each
 * frame. ReadFile and StoreDump give empty text when there is nothing to read, so the first test
 * looks for known content besides comparing.
 */
#include <fstream>
#include <sstream>

#include "engine/prefs/PreferenceStore.h"
#include "support/Harness.h"
#include "support/Process.h"
#include "support/XvfbDisplay.h"

namespace {

using testing_support::RunProcess;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Turns the store into text for comparison, because two SQLite files with the same rows can still
// differ byte for byte.
std::string StoreDump(const fs::path& dataDir) {
    const auto store = engine::PreferenceStore::Open(dataDir / "prefs.sqlite3");
    return store ? store->Dump() : std::string();
}

// What a run leaves behind that a replay must leave the same.
struct RunFiles {
    std::string report, store, analytics;
};

// The braces fill RunFiles in the order its fields are declared: report, store, analytics. All
// three are strings, so a swapped order would still compile.
RunFiles FilesOf(const fs::path& dataDir, const fs::path& report) {
    return {ReadFile(report), StoreDump(dataDir), ReadFile(dataDir / "analytics.jsonl")};
}

// A person's level by script (start, a shot, a phone that sleeps an hour, the lose screen and its
// offers, restart), and a level of the built-in player: each replays headless, without its script or
// player, to the same report, store and analytics.
TEST(ReplayProgramTest, ARecordedRunReplaysToTheSameReportStoreAndAnalytics) {
    testing_support::TempDir dir;
    const fs::path script = dir.path() / "level.script";
    WriteFile(
        script,
        "wait 1\nclick btn_StartGame\nwait 1.5\npress 0.5 0.65\nwait 0.3\ndrag 0.55 0.6\nwait 1\nrelease\n"
        "wait 2\nclock +3600\nwait 50\nclick btn_close\nwait 2\nclick btn_Get\nwait 2\nclick btn_Reset\n"
        "wait 3\nquit\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* level;  // what the report says of the level
    };
    // The cases end in different ways: the script loses its level and stops with quit, while the
    // built-in player wins and stops after one level, with 20000 frames as its upper bound.
    const Case cases[] = {
        {"scripted", {"--seed", "7", "--script", script.string()}, R"("level":"City1","result":"lose")"},
        {"autoplayed",
         {"--seed", "5", "--autoplay", "--levels", "1", "--frames", "20000"},
         R"("level":"City1","result":"win")"},
    };
    for (const Case& c : cases) {
        const fs::path replay = dir.path() / (std::string(c.name) + ".replay");
        const fs::path recorded = dir.path() / (std::string(c.name) + "-run");
        const fs::path replayed = dir.path() / (std::string(c.name) + "-replay");
        std::vector<std::string> args = {
            "--headless", "--data-dir",   recorded.string(), "--report", (recorded.string() + ".jsonl"),
            "--record",   replay.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProcess(COLOSSUS_BINARY, args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        // No seed, script, level count or frame limit is passed, so the replay has to take its
        // input and its end from the recording.
        const auto again =
            RunProcess(COLOSSUS_BINARY, {"--headless", "--replay", replay.string(), "--data-dir",
                                         replayed.string(), "--report", replayed.string() + ".jsonl"});
        ASSERT_EQ(again.status, 0) << c.name << ": " << again.err;
        EXPECT_NE(again.out.find("colossus: replayed "), std::string::npos) << again.out;

        const RunFiles a = FilesOf(recorded, recorded.string() + ".jsonl");
        const RunFiles b = FilesOf(replayed, replayed.string() + ".jsonl");
        EXPECT_NE(a.report.find(c.level), std::string::npos) << c.name << ": " << a.report;
        EXPECT_FALSE(a.store.empty());
        EXPECT_NE(a.analytics.find("\"StartGame\""), std::string::npos) << c.name;
        EXPECT_EQ(a.report, b.report) << c.name;
        EXPECT_EQ(a.store, b.store) << c.name;
        EXPECT_EQ(a.analytics, b.analytics) << c.name;
    }
}

// A replay that cannot be the recorded run is refused before it plays: another version, resources or
// starting store with one line and status 2; a malformed line by FILE:LINE and status 1. A killed
// run's unfinished last line is left out and the rest plays.
TEST(ReplayProgramTest, TamperedAndMalformedReplaysAreRefused) {
    testing_support::TempDir dir;
    const fs::path good = dir.path() / "good.replay";
    const auto run = RunProcess(COLOSSUS_BINARY, {"--headless", "--frames", "40", "--seed", "1", "--data-dir",
                                                  (dir.path() / "run").string(), "--record", good.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(good);
    // The newline stays with the header, so body begins with frame 1, and frame N stands on line N
    // + 1 of the file. Damage to frame 3 is therefore reported at ".replay:4".
    const std::size_t headerEnd = text.find('\n') + 1;
    const std::string header = text.substr(0, headerEnd);
    const std::string body = text.substr(headerEnd);
    // Changes the first match and returns the text as it was when there is none. A case whose
    // pattern no longer matched would then play normally and fail its status check.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        const std::size_t at = s.find(from);
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    auto field = [&](const std::string& name) {
        // Steps over the name and four more characters: its two quotes, the colon and the value's
        // opening quote. For "game":"1.2.3" that is 8 characters, and the text up to the next
        // quote is 1.2.3. This works for string values; the format number has no quotes, so its
        // case spells out the whole pair.
        const std::size_t at = header.find("\"" + name + "\":\"") + name.size() + 4;
        return header.substr(at, header.find('"', at) - at);
    };
    // A data directory whose store is not the one the run started from.
    const fs::path played = dir.path() / "played";
    // Five frames are enough to leave a store behind. The unchanged recording must then be refused
    // on this directory, though nothing in its text is wrong.
    ASSERT_EQ(
        RunProcess(COLOSSUS_BINARY, {"--headless", "--frames", "5", "--data-dir", played.string()}).status,
        0);

    struct Case {
        const char* name;
        std::string file;  // the replay's text
        std::string dataDir;
        int status;
        std::string says;
    };
    const std::string fresh = (dir.path() / "fresh").string();
    // The order matters. The cases before the last are refused and must leave fresh unused, so the
    // last one, which does play, can start there; placed earlier, it would write analytics and
    // spoil the checks after it. It drops just the final character of the text, which makes the
    // last line unfinished. That line is ignored, and the run reports a recording that ends
    // without a quit.
    const Case cases[] = {
        {"format", replace(header, "\"replay\":1", "\"replay\":7") + body, fresh, 2,
         "is a replay of format 7"},
        {"game version", replace(header, "\"game\":\"" + field("game"), "\"game\":\"9.9.9") + body, fresh, 2,
         "was recorded with game version 9.9.9"},
        {"resources", replace(header, field("resources"), "0000000000000000") + body, fresh, 2,
         "was recorded with other resources (0000000000000000"},
        {"starting store", text, played.string(), 2, "was recorded with another starting store"},
        {"malformed line", header + replace(body, "{\"f\":3,\"dt\"", "{\"f\":3,dt"), fresh, 1,
         ".replay:4: not a line of JSON"},
        {"missing frame", header + replace(body, "{\"f\":3,\"dt\"", "{\"f\":4,\"dt\""), fresh, 1,
         ".replay:4: frame 4 follows frame 2"},
        {"killed mid-line", text.substr(0, text.size() - 1), fresh, 0, ""},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / (std::string(c.name) + ".replay");
        WriteFile(file, c.file);
        const auto r =
            RunProcess(COLOSSUS_BINARY, {"--headless", "--replay", file.string(), "--data-dir", c.dataDir});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        if (c.status == 0) {
            EXPECT_NE(r.out.find("ends without a quit"), std::string::npos) << c.name << ": " << r.out;
            continue;
        }
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": one line: " << r.err;
        // Refused before the game started: nothing was written for it.
        EXPECT_FALSE(fs::exists(fs::path(c.dataDir) / "analytics.jsonl") && c.dataDir == fresh) << c.name;
    }
    const auto missing =
        RunProcess(COLOSSUS_BINARY, {"--headless", "--replay", (dir.path() / "none").string()});
    EXPECT_EQ(missing.status, 2) << missing.err;
}

// A window run, with its real frame deltas and its system clock, recorded and replayed headless.
TEST(ReplayProgramTest, AWindowRecordingReplaysHeadlessToTheSameFiles) {
    testing_support::XvfbDisplay display(1280, 1024);
    if (!display.ok()) GTEST_SKIP() << "no private X server: " << display.error();
    testing_support::TempDir dir;
    const fs::path script = dir.path() / "window.script";
    WriteFile(script,
              "wait 1\nclick btn_StartGame\nwait 1.5\npress 0.5 0.65\nwait 0.3\ndrag 0.55 0.6\nwait 0.5\n"
              "release\nwait 1\nclock +600\nwait 1\nquit\n");
    const fs::path replay = dir.path() / "window.replay";
    const fs::path recorded = dir.path() / "window-run";
    const fs::path replayed = dir.path() / "window-replay";
    const auto run = RunProcess(COLOSSUS_BINARY, {"--window", "540x960", "--data-dir", recorded.string(),
                                                  "--script", script.string(), "--record", replay.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Neither --clock nor --seed is given, so the replay can learn the time of the run from the
    // recording alone; it has to hold the clock's mode and a text for it.
    EXPECT_NE(ReadFile(replay).find("\"clock\":{\"mode\":\"system\",\"text\":"), std::string::npos);
    const auto again = RunProcess(
        COLOSSUS_BINARY, {"--headless", "--replay", replay.string(), "--data-dir", replayed.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("(headless"), std::string::npos) << again.out;
    // The replay opens no window and is given no script, so equal stores mean that the recorded
    // frame steps, input and clock change were enough to rebuild the run.
    EXPECT_EQ(StoreDump(recorded), StoreDump(replayed));
    EXPECT_EQ(ReadFile(recorded / "analytics.jsonl"), ReadFile(replayed / "analytics.jsonl"));
    EXPECT_NE(ReadFile(replayed / "analytics.jsonl").find("\"StartGame\""), std::string::npos);
}

}  // namespace
