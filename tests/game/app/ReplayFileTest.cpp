/*
 * Checks the replay format from both ends: entries and headers are written as lines of text and
 * parsed back, and damaged text must give an exact error naming file and line. Further cases
 * follow a header through its use, first compared with the running game by Mismatch, then turned
 * into options by ApplyHeader. The rest cover which command-line flags may accompany a replay, and
 * the copying of a run's starting store into a new data directory. Most cases build on one sample
 * header, which also plays the part of the running game.
 */
#include "game/app/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "support/Harness.h"

namespace game {
namespace {

using Kind = engine::InputTapeEntry::Kind;

// The format number is left at its default, which the mismatch cases below show to be 1. Tests
// that need a variation change their own copy.
ReplayFile::Header SomeHeader() {
    ReplayFile::Header h;
    h.game = ReplayFile::GameVersion();
    h.resources = "00112233aabbccdd";
    h.store = "ffeeddcc00112233";
    // The largest 64-bit value: a reader that passed it through a double would round it up to 2^64
    // and lose the seed.
    h.seed = 18446744073709551615ull;
    h.manualClock = true;
    h.clockStart = 1767268800.5;
    // The same instant as clockStart in UTC, without the half second.
    h.clockText = "2026-01-01 12:00:00";
    h.screenWidth = 1080;
    h.screenHeight = 1920;
    h.windowWidth = 540;
    h.windowHeight = 960;
    return h;
}

// The line break matters: a header without it is refused as incomplete.
std::string HeaderText() {
    return ReplayFile::HeaderLine(SomeHeader()) + "\n";
}

// Every kind of entry goes out as a line and comes back the same, to the last bit of its numbers.
TEST(ReplayFileTest, EntriesAndTheHeaderComeBackAsTheyWereWritten) {
    std::vector<engine::InputTapeEntry> entries;
    // The returned reference points into the vector, and the next add may reallocate it, so each
    // entry must be filled in before another is added.
    auto add = [&](Kind kind, std::uint64_t frame) -> engine::InputTapeEntry& {
        engine::InputTapeEntry& e = entries.emplace_back();
        e.kind = kind;
        e.frame = frame;
        return e;
    };
    // A double cannot hold all these digits; the nearest double is what has to come back
    // unchanged.
    add(Kind::ClockRead, 0).seconds = 1767268800.123456789;
    add(Kind::Screen, 0).width = 540;
    // Completes the Screen entry just added, since both sizes belong to one line.
    entries.back().height = 960;
    add(Kind::Focus, 0).on = true;
    // A Frame entry opens its frame, and the entries after it carry the same number until the next
    // one. Those before the first Frame belong to frame 0. The value 1/60 has no exact binary
    // form, so a writer that shortened it would fail the comparison.
    add(Kind::Frame, 1).seconds = 1.0 / 60.0;
    engine::InputTapeEntry& press = add(Kind::Pointer, 1);
    press.inFrame = true;
    press.pointer.position = {270.33333f, 336.1f};
    press.pointer.delta = {0.1f, -3.0f};
    press.pointer.pressedThisFrame = press.pointer.held = press.pointer.hovering = true;
    add(Kind::Frame, 2).seconds = 0.0137;
    engine::InputTapeEntry& jump = add(Kind::ClockJump, 2);
    jump.inFrame = true;
    jump.seconds = 3600;
    add(Kind::Pause, 2).on = true;
    add(Kind::Key, 2).key = "escape";
    add(Kind::Quit, 2);
    // Clock reads are the one kind of entry the reader accepts after a quit.
    add(Kind::ClockRead, 2).seconds = 1767272400.75;

    std::string text = HeaderText();
    for (const auto& e : entries)
        text += ReplayFile::EntryLine(e) + "\n";
    std::string error;
    const auto loaded = ReplayFile::Parse(text, "run.jsonl", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->quit);
    EXPECT_FALSE(loaded->truncated);
    EXPECT_EQ(loaded->entries, entries);
    // Headers are compared through their written lines, so a difference in a field that is written
    // shows up here.
    EXPECT_EQ(ReplayFile::HeaderLine(loaded->header), ReplayFile::HeaderLine(SomeHeader()));
    EXPECT_EQ(loaded->header.seed, 18446744073709551615ull);
}

// A killed run leaves a last line without its line break: it is left out, and the rest plays.
TEST(ReplayFileTest, AnUnfinishedLastLineIsLeftOut) {
    // The text stops inside the second frame's number, so only frame 1 survives. Leaving a line
    // out is reserved for this case: a bad line that does have its line break is an error, as is
    // an unfinished header.
    const std::string text = HeaderText() + "{\"f\":1,\"dt\":0.016}\n{\"f\":2,\"dt\":0.0";
    std::string error;
    const auto loaded = ReplayFile::Parse(text, "killed.jsonl", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->truncated);
    // The quit flag comes from a quit entry, so a run that was cut off does not count as ended.
    EXPECT_FALSE(loaded->quit);
    ASSERT_EQ(loaded->entries.size(), 1u);
    EXPECT_EQ(loaded->entries[0].frame, 1u);
}

struct MalformedCase {
    const char* name;
    std::string text;
    std::string error;  // the whole line the reader gives
};

TEST(ReplayFileTest, AMalformedLineIsNamedByFileAndLine) {
    const std::string h = HeaderText();
    const std::string f1 = "{\"f\":1,\"dt\":0.016}\n";
    // Frames must follow one another without gaps, and other entries must carry the current
    // frame's number, which is 0 before the first frame. A pointer event's name is also checked
    // against its fields: "drag" with the button held but dx and dy both 0 is really "still", so
    // it is refused.
    const MalformedCase cases[] = {
        {"empty file", "", "r.jsonl:1: the file is empty"},
        {"unfinished header", h.substr(0, h.size() - 1), "r.jsonl:1: the header line is not complete"},
        {"no header", f1, "r.jsonl:1: not a replay: the first line is no replay header"},
        {"header without seed", "{\"replay\":1,\"game\":\"x\",\"resources\":\"a\",\"store\":\"b\"}\n",
         "r.jsonl:1: the header needs \"seed\", a whole number"},
        {"not JSON", h + f1 + "{\"f\":2,\"dt\"\n", "r.jsonl:3: not a line of JSON"},
        {"empty line", h + "\n", "r.jsonl:2: an empty line"},
        {"not an object", h + "[1,2]\n", "r.jsonl:2: each line after the header is a JSON object"},
        {"no frame number", h + "{\"dt\":0.016}\n", "r.jsonl:2: needs \"f\", a frame number from 0"},
        {"negative delta", h + "{\"f\":1,\"dt\":-1}\n", "r.jsonl:2: \"dt\" is negative"},
        {"a frame skipped", h + f1 + "{\"f\":3,\"dt\":0.016}\n", "r.jsonl:3: frame 3 follows frame 1"},
        {"an entry of another frame", h + f1 + "{\"f\":2,\"focus\":true}\n",
         "r.jsonl:3: an entry of frame 2 among those of frame 1"},
        {"unknown entry", h + "{\"f\":0,\"jump2\":1}\n",
         "r.jsonl:2: no known entry (dt, ptr, clock, jump, focus, pause, screen, key or quit)"},
        {"unknown pointer event",
         h + f1 +
             "{\"f\":1,\"ptr\":\"tap\",\"x\":1,\"y\":1,\"dx\":0,\"dy\":0,\"held\":false,\"hover\":false}\n",
         "r.jsonl:3: \"ptr\" should be press, release, drag, move, leave or still"},
        {"pointer fields that say otherwise",
         h + f1 +
             "{\"f\":1,\"ptr\":\"drag\",\"x\":1,\"y\":1,\"dx\":0,\"dy\":0,\"held\":true,\"hover\":true}\n",
         "r.jsonl:3: \"ptr\" is drag but the fields say still"},
        {"pointer without hover",
         h + f1 + "{\"f\":1,\"ptr\":\"still\",\"x\":1,\"y\":1,\"dx\":0,\"dy\":0,\"held\":true}\n",
         "r.jsonl:3: needs \"hover\", true or false"},
        {"a screen of no size", h + "{\"f\":0,\"screen\":[0,960]}\n",
         "r.jsonl:2: needs \"screen\", [width, height] in pixels from 1 to 16384"},
        {"focus not a flag", h + "{\"f\":0,\"focus\":1}\n", "r.jsonl:2: needs \"focus\", true or false"},
        {"a frame after the quit", h + f1 + "{\"f\":1,\"quit\":true}\n{\"f\":2,\"dt\":0.016}\n",
         "r.jsonl:4: a line after the quit other than a clock read"},
    };
    for (const MalformedCase& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, "r.jsonl", &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// A replay made by another build, from other resources or from another starting store is refused with
// one line naming every difference; one of another format is not read past its header.
TEST(ReplayFileTest, AnotherVersionResourcesOrStoreIsNamed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*tamper)(ReplayFile::Header&);
        std::string says;
    };
    // Each message gives the recorded value first and this game's value second. Several
    // differences are joined by a semicolon, resources before store, and an empty result means the
    // replay can be played.
    const Case cases[] = {
        {"same", [](ReplayFile::Header&) {}, ""},
        {"format", [](ReplayFile::Header& h) { h.format = 2; },
         "r.jsonl is a replay of format 2; this game plays format 1"},
        {"game", [](ReplayFile::Header& h) { h.game = "0.0.1"; },
         "r.jsonl was recorded with game version 0.0.1 (this is " + ReplayFile::GameVersion() + ")"},
        {"resources", [](ReplayFile::Header& h) { h.resources = "1111111111111111"; },
         "r.jsonl was recorded with other resources (1111111111111111, these are 00112233aabbccdd)"},
        {"store and resources",
         [](ReplayFile::Header& h) {
             h.store = "2222222222222222";
             h.resources = "1111111111111111";
         },
         "r.jsonl was recorded with other resources (1111111111111111, these are 00112233aabbccdd); another "
         "starting store (2222222222222222, this one is ffeeddcc00112233)"},
    };
    for (const Case& c : cases) {
        // A fresh header for each case keeps one case's changes out of the next.
        ReplayFile::Header recorded = SomeHeader();
        c.tamper(recorded);
        EXPECT_EQ(ReplayFile::Mismatch("r.jsonl", recorded, SomeHeader()), c.says) << c.name;
    }
    // Another format's header is taken as far as its number, whatever else it holds.
    std::string error;
    // This header lacks the seed that format 1 demands, and the line after it has no frame number,
    // yet parsing succeeds. That lets the caller report the format rather than a missing field.
    const auto other = ReplayFile::Parse("{\"replay\":2,\"frames\":\"elsewhere\"}\n{}\n", "r.jsonl", &error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->header.format, 2);
}

// The header carries the flags that change play; a replay takes them in place of its own.
TEST(ReplayFileTest, TheRecordedFlagsSeedAndClockBecomeTheReplaysOptions) {
    const ParseResult recorded =
        ParseCommandLine({"--ads", "decline", "--publisher", "never", "--remote", "newlevel=C", "--quality",
                          "2", "--lang", "zh", "--level", "City3", "--chapter", "4", "--window", "300x400"});
    ASSERT_TRUE(recorded.Ok()) << recorded.error;
    ReplayFile::Header h = SomeHeader();
    // The language is passed in already resolved, so the replay gets "chinese" and not the "zh" of
    // the command line.
    h.flags = ReplayFile::PlayFlags(recorded.options, "chinese");
    // The window size travels in header fields of its own, not among the flags. It differs from
    // the sample's 540 by 960, so the 300 expected below can only come from here.
    h.windowWidth = 300;
    h.windowHeight = 400;
    std::string error;
    const auto back = ReplayFile::Parse(ReplayFile::HeaderLine(h) + "\n", "r.jsonl", &error);
    ASSERT_TRUE(back) << error;

    GameOptions replay;
    ASSERT_TRUE(ReplayFile::ApplyHeader(back->header, replay, &error)) << error;
    EXPECT_EQ(replay.platform.ads, AdsMode::Decline);
    EXPECT_EQ(replay.platform.publisher, PublisherMode::Never);
    EXPECT_EQ(replay.platform.remote, recorded.options.platform.remote);
    EXPECT_EQ(replay.platform.quality, 2);
    EXPECT_EQ(replay.language, "chinese");
    EXPECT_EQ(replay.level, "City3");
    EXPECT_EQ(replay.chapter, 4);
    EXPECT_EQ(replay.seed, h.seed);
    // The clock is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(replay.clock);
    EXPECT_DOUBLE_EQ(replay.clock->ToSeconds(), 1767268800.5);
    EXPECT_EQ(replay.windowWidth, 300);

    // The flags are kept as text and interpreted by ApplyHeader: "2" was accepted above, while
    // "best" is no quality number and the error names the flag.
    h.flags["quality"] = "best";
    EXPECT_FALSE(ReplayFile::ApplyHeader(h, replay, &error));
    EXPECT_EQ(error, "the header's flag \"quality\" cannot be used");
}

// A replay plays the recorded run: what would make it another run is refused with the flag named.
TEST(ReplayFileTest, FlagsThatWouldChangeAReplayAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    // Flags such as --headless, --data-dir and --report may accompany a replay, while those that
    // shape play may not. The order of the arguments makes no difference, as the --autoplay case
    // shows. Recording takes --autoplay and --seed freely.
    const Case cases[] = {
        {{"--replay", "r.jsonl", "--headless", "--data-dir", "d", "--report", "x.jsonl"}, ""},
        {{"--record", "r.jsonl", "--autoplay", "--seed", "3"}, ""},
        {{"--replay", "r.jsonl", "--record", "s.jsonl"},
         "colossus: --record and --replay cannot go together"},
        {{"--replay", "r.jsonl", "--seed", "3"},
         "colossus: --replay plays the recorded run with its own flags; leave out --seed"},
        {{"--autoplay", "--replay", "r.jsonl"},
         "colossus: --replay plays the recorded run with its own flags; leave out --autoplay"},
        {{"--replay", "r.jsonl", "--script", "s.txt"},
         "colossus: --replay plays the recorded run with its own flags; leave out --script"},
        {{"--replay", "r.jsonl", "--window", "300x400"},
         "colossus: --replay plays the recorded run with its own flags; leave out --window"},
        {{"--replay"}, "colossus: --replay needs a value FILE"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.error, c.error) << c.args[0];
        // A refused command line exits with status 2, an accepted one with 0.
        EXPECT_EQ(r.exitStatus, c.error.empty() ? 0 : 2);
    }
}

// An F9 recording is made after the store has moved on: the store the run started from is written
// out as a data directory of its own, which then starts a replay as the run started.
TEST(ReplayFileTest, TheStartingStoreIsWrittenBackAsADataDirectoryThatReadsTheSame) {
    testing_support::TempDir dir;
    // Declared outside the block because it must outlive the store it is read from.
    ReplayFile::StartingStore start;
    {
        auto store = engine::PreferenceStore::Open(dir.path() / "run" / "prefs.sqlite3");
        store->SetInt("Chapter", 12);
        store->SetFloat("f_Volume", 0.35f);
        // The starting store is held as text, one row per line with tabs between key, kind and
        // value. A tab or backslash in a key and a line break in a value therefore have to be
        // escaped to survive.
        store->SetString("name\twith\\bytes", "line\nbreak");
        ASSERT_TRUE(store->Flush());
        // The temporary stream is closed by the end of this statement, so the next one reads a
        // complete file.
        std::ofstream(dir.path() / "run" / "remote.json") << R"({"newlevel":"C"})";
        start = ReplayFile::ReadStartingStore(store.get(), dir.path() / "run");
    }
    ASSERT_TRUE(start.remote);
    std::string error;
    ASSERT_TRUE(ReplayFile::WriteStartingStore(start, dir.path() / "copy", &error)) << error;
    {
        auto copy = engine::PreferenceStore::Open(dir.path() / "copy" / "prefs.sqlite3");
        // Equal fingerprints are what let a replay started from the copy pass the store check.
        EXPECT_EQ(
            ReplayFile::StoreFingerprint(ReplayFile::ReadStartingStore(copy.get(), dir.path() / "copy")),
            ReplayFile::StoreFingerprint(start));
        // Reads the awkward key directly, since matching fingerprints alone would not show that
        // the escapes were undone in the database.
        EXPECT_EQ(copy->GetString("name\twith\\bytes"), "line\nbreak");
    }
    // The directory now holds the copy made above, so a second write must fail and leave it alone.
    EXPECT_FALSE(ReplayFile::WriteStartingStore(start, dir.path() / "copy", &error))
        << "a store is never replaced";
    EXPECT_NE(error.find("already holds a store"), std::string::npos) << error;

    // A hand-written row of key, kind and value, with no remote settings beside it.
    ReplayFile::StartingStore foreign{"key\tblob\tx\n", std::nullopt};
    EXPECT_FALSE(ReplayFile::WriteStartingStore(foreign, dir.path() / "foreign", &error));
    EXPECT_EQ(error, "the starting store holds a row of kind 'blob', which the game does not write");
    // The float nearest to 0.1 is about 0.100000001, so the row would read back differently from
    // how it was recorded. The 0.35f stored earlier was a float to begin with and survives.
    ReplayFile::StartingStore precise{"f\tfloat\t0.1\n", std::nullopt};  // a double no float holds
    EXPECT_FALSE(ReplayFile::WriteStartingStore(precise, dir.path() / "precise", &error));
    EXPECT_EQ(error, "the starting store holds values the game cannot write back as they were");
}

}  // namespace
}  // namespace game
