/*
 * Checks the text that goes into and comes out of autoplay: which argument lists the command line
 * accepts, the errors it gives for the others, and how a level's result is printed. The first test
 * feeds word lists to ParseCommandLine and reads either its options or its error. The second fills
 * one record by hand, compares both printed forms of it, and turns mode names into modes and back.
 */
#include "game/autoplay/AutoPlayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/CommandLine.h"

namespace game {
namespace {

TEST(AutoPlayerFlags, TheModeIsGivenOnlyAfterAnEqualsSign) {
    struct Case {
        std::vector<std::string> args;
        std::string mode;   // expected mode; empty when parsing fails
        std::string error;  // a fragment of the error
    };
    const Case cases[] = {
        {{"--autoplay"}, "play", ""},
        {{"--autoplay=idle"}, "idle", ""},
        {{"--autoplay=monkey", "--levels", "3"}, "monkey", ""},
        {{"--autoplay=play"}, "play", ""},
        // A separate word is not the mode: the flag keeps its default and the word is an argument.
        {{"--autoplay", "idle"}, "", "unexpected argument 'idle'"},
        {{"--autoplay="}, "", "needs a value after '='"},
        {{"--autoplay=fly"}, "", "needs =play, =idle or =monkey"},
        {{"--autoplay", "--levels", "0"}, "", "--levels needs a positive whole number"},
        {{"--autoplay", "--report"}, "", "--report needs a value"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        // An empty mode selects the failing branch, where the usage exit status is required as
        // well. Only a fragment of the error is searched for, so the rest of the message can
        // change freely.
        if (c.mode.empty()) {
            EXPECT_FALSE(r.Ok()) << c.args.front();
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            EXPECT_EQ(r.exitStatus, kUsageExitStatus);
        } else {
            ASSERT_TRUE(r.Ok()) << r.error;
            EXPECT_EQ(r.options.autoplay, c.mode);
        }
    }
    // The number after --levels may follow an equals sign, as here, or be the next word, as in the
    // monkey row above.
    const ParseResult full = ParseCommandLine({"--autoplay=idle", "--levels=2", "--report", "/tmp/r.jsonl"});
    ASSERT_TRUE(full.Ok()) << full.error;
    EXPECT_EQ(full.options.levels, 2);
    EXPECT_EQ(full.options.report, "/tmp/r.jsonl");
    EXPECT_NE(HelpText().find("--autoplay[=MODE]"), std::string::npos);
}

TEST(LevelReportLines, EachLevelIsOneJsonLineWithItsFieldsInOrder) {
    LevelReport::Record r;
    r.index = 3;
    r.chapter = 3;
    r.level = "City3";
    r.result = "win";
    r.shots = 5;
    r.hits = 2;
    r.kills = 3;
    r.seconds = 12.5;
    r.gold = 540;
    EXPECT_EQ(LevelReport::ReportLine(r),
              R"({"chapter":3,"level":"City3","result":"win","shots":5,"hits":2,"kills":3,"seconds":12.5,"gold":540})");
    EXPECT_EQ(LevelReport::LevelLine(r), "level 3 City3 win 5 shots 2 hits 3 kills 12.5 s +540 gold");
    for (const char* mode : {"play", "idle", "monkey"})
        EXPECT_STREQ(AutoPlayer::ModeName(*AutoPlayer::ParseMode(mode)), mode);
    // Mode names are case-sensitive: a capital letter gives an empty result, not the play mode.
    EXPECT_FALSE(AutoPlayer::ParseMode("Play"));
}

}  // namespace
}  // namespace game
