/*
 * Turns argument lists into game options and checks the result the parser hands back: the options,
 * the error text and the exit status. Two tests are tables run by a loop each, one for lines that
 * must parse with status 0, one for lines that must fail with an exact message and status 2, so a
 * new flag is covered mostly by adding rows. The other tests pin the defaults, the argc/argv form,
 * the help text and the language flag.
 */
#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const ParseResult r = ParseCommandLine(Args{});
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_FALSE(r.options.help);
    EXPECT_FALSE(r.options.headless);
    // Tests whether the five fields were set at all, not their values. They share one expression,
    // so a failure does not tell which one was set.
    EXPECT_FALSE(r.options.frames || r.options.dataDir || r.options.resources || r.options.seed ||
                 r.options.clock);
    // The step has a default instead of an unset state: 1/60 is about 0.0167, inside the range
    // from 0.0001 to 1 that the flag accepts.
    EXPECT_DOUBLE_EQ(r.options.fixedDelta, 1.0 / 60.0);
}

TEST(CommandLineTest, GoodCommandLines) {
    // A row pairs the arguments with a check of just the options those arguments concern.
    struct Case {
        Args args;
        std::function<void(const GameOptions&)> check;
    };
    // Rows mix the two spellings, "--flag value" and "--flag=value". A repeated flag keeps its
    // last value: 5 then 9 gives 9, and 2 then 1 gives 1 even across spellings. Only the first '='
    // separates, so "--data-dir=x=y" yields "x=y". The seed row uses the largest unsigned 64-bit
    // value, which a signed conversion could not hold.
    const Case cases[] = {
        {{"--help"}, [](const GameOptions& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, [](const GameOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--headless", "--frames", "600"},
         [](const GameOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 600);
         }},
        {{"--frames=1"}, [](const GameOptions& o) { EXPECT_EQ(o.frames, 1); }},
        {{"--frames", "5", "--frames", "9"}, [](const GameOptions& o) { EXPECT_EQ(o.frames, 9); }},
        {{"--data-dir", "/tmp/a b", "--resources=build/Resources"},
         [](const GameOptions& o) {
             // The arguments arrive already split, so the space is part of the path.
             EXPECT_EQ(o.dataDir, "/tmp/a b");
             EXPECT_EQ(o.resources, "build/Resources");
         }},
        {{"--data-dir=x=y"}, [](const GameOptions& o) { EXPECT_EQ(o.dataDir, "x=y"); }},
        {{"--seed", "0"}, [](const GameOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--seed=18446744073709551615"},
         [](const GameOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
        {{"--clock", "2024-02-29 23:59:58"},
         [](const GameOptions& o) {
             // 2024 is a leap year, so 29 February is a real day; the table of bad lines refuses
             // the same day in 2023.
             EXPECT_EQ(o.clock, (engine::DateTime{2024, 2, 29, 23, 59, 58, 0}));
         }},
        {{"--clock=2024-03-07"},
         [](const GameOptions& o) {
             // A date without a time means midnight.
             EXPECT_EQ(o.clock, (engine::DateTime{2024, 3, 7, 0, 0, 0, 0}));
         }},
        {{"--fixed-delta", "0.02"}, [](const GameOptions& o) { EXPECT_DOUBLE_EQ(o.fixedDelta, 0.02); }},
        {{"--fixed-delta=1"}, [](const GameOptions& o) { EXPECT_DOUBLE_EQ(o.fixedDelta, 1.0); }},
        {{"--fixed-delta=5e-3"}, [](const GameOptions& o) { EXPECT_DOUBLE_EQ(o.fixedDelta, 0.005); }},
        {{"--fixed-delta=0.0001"}, [](const GameOptions& o) { EXPECT_DOUBLE_EQ(o.fixedDelta, 0.0001); }},
        {{"--level", "HarborBoss", "--chapter", "40"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.level, "HarborBoss");
             EXPECT_EQ(o.chapter, 40);
         }},
        {{"--level=level_test"}, [](const GameOptions& o) { EXPECT_EQ(o.level, "level_test"); }},
        {{"--quality", "0"}, [](const GameOptions& o) { EXPECT_EQ(o.platform.quality, 0); }},
        {{"--quality=2", "--quality", "1"}, [](const GameOptions& o) { EXPECT_EQ(o.platform.quality, 1); }},
        {{"--frame-stats"},
         [](const GameOptions& o) {
             EXPECT_TRUE(o.frameStats);
             // Level 0 is a valid choice, so "not given" has to stay distinct from it; this looks
             // for presence, not for zero.
             EXPECT_FALSE(o.platform.quality) << "no quality given: the device class decides";
         }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        // The rows share the same source lines, so the joined arguments are what identifies a
        // failing row.
        SCOPED_TRACE(line);
        const ParseResult r = ParseCommandLine(c.args);
        // Stops here on a failed parse, because checking its options would only add misleading
        // failures; the remaining rows are then not run.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.exitStatus, 0);
        c.check(r.options);
    }
}

// Messages are compared whole, so any change to the parser's wording, quoting or limits has to be
// made in these rows too.
TEST(CommandLineTest, BadCommandLinesGiveOneLineAndStatusTwo) {
    struct Case {
        Args args;
        std::string error;
    };
    // After "--frames", a following "--headless" counts as a missing value, while "-5" is taken as
    // the value and refused for its range. The seed 18446744073709551616 is one above the maximum
    // and must not wrap to 0. "nan" compares false with both limits, so a plain "below or above"
    // test would let it pass. "0,5" must fail as a whole instead of being read as 0 up to the
    // comma, and "01" is refused although its number would be 1.
    const Case cases[] = {
        {{"--bogus"}, "colossus: unknown flag '--bogus' (see --help)"},
        {{"--bogus=1"}, "colossus: unknown flag '--bogus' (see --help)"},
        {{"-x"}, "colossus: unknown flag '-x' (see --help)"},
        {{"level1"}, "colossus: unexpected argument 'level1' (see --help)"},
        {{"--frames", "abc"}, "colossus: --frames needs a positive whole number, got 'abc'"},
        {{"--frames=0"}, "colossus: --frames needs a positive whole number, got '0'"},
        {{"--frames", "-5"}, "colossus: --frames needs a positive whole number, got '-5'"},
        {{"--frames", "1.5"}, "colossus: --frames needs a positive whole number, got '1.5'"},
        {{"--frames", "99999999999999999999"},
         "colossus: --frames needs a positive whole number, got '99999999999999999999'"},
        {{"--frames"}, "colossus: --frames needs a value N"},
        {{"--frames", "--headless"}, "colossus: --frames needs a value N"},
        {{"--headless=yes"}, "colossus: --headless takes no value, got 'yes'"},
        {{"--data-dir="}, "colossus: --data-dir needs a directory, got ''"},
        {{"--seed", "-1"}, "colossus: --seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"},
         "colossus: --seed needs a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {{"--clock", "2023-02-29 00:00:00"},
         "colossus: --clock needs a date and time \"YYYY-MM-DD HH:MM:SS\", got '2023-02-29 00:00:00'"},
        {{"--clock", "tomorrow"},
         "colossus: --clock needs a date and time \"YYYY-MM-DD HH:MM:SS\", got 'tomorrow'"},
        {{"--fixed-delta", "0"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got '0'"},
        {{"--fixed-delta", "1e-300"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got '1e-300'"},
        {{"--fixed-delta", "0.00009"},
         "colossus: --fixed-delta needs seconds from 0.0001 to 1, got '0.00009'"},
        {{"--fixed-delta", "1.01"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got '1.01'"},
        {{"--fixed-delta", "inf"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got 'inf'"},
        {{"--fixed-delta", "nan"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got 'nan'"},
        {{"--fixed-delta", "0,5"}, "colossus: --fixed-delta needs seconds from 0.0001 to 1, got '0,5'"},
        {{"--level="}, "colossus: --level needs a level key, got ''"},
        {{"--chapter", "0"}, "colossus: --chapter needs a whole number from 1 to 100000, got '0'"},
        {{"--chapter", "100001"}, "colossus: --chapter needs a whole number from 1 to 100000, got '100001'"},
        {{"--quality", "3"}, "colossus: --quality needs 0, 1 or 2, got '3'"},
        {{"--quality", "-1"}, "colossus: --quality needs 0, 1 or 2, got '-1'"},
        {{"--quality=01"}, "colossus: --quality needs 0, 1 or 2, got '01'"},
        {{"--quality", "best"}, "colossus: --quality needs 0, 1 or 2, got 'best'"},
        {{"--quality"}, "colossus: --quality needs a value 0|1|2"},
        {{"--frame-stats=1"}, "colossus: --frame-stats takes no value, got '1'"},
        // The first bad argument is the one reported.
        {{"--headless", "--frames", "x", "--bogus"},
         "colossus: --frames needs a positive whole number, got 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.error, c.error);
        // Status 2 is the usual one for wrong usage and lets a script tell a refused command line
        // from a status of 0.
        EXPECT_EQ(r.exitStatus, 2);
    }
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
    // Writable arrays are used because argv holds pointers to non-const char, which string
    // literals do not convert to.
    char prog[] = "colossus", headless[] = "--headless", seed[] = "--seed=12";
    // The closing null mirrors what main receives; the count of 3 leaves it out but includes the
    // program name, which would otherwise be refused as an unexpected argument, like "level1"
    // above.
    char* argv[] = {prog, headless, seed, nullptr};
    const ParseResult r = ParseCommandLine(3, argv);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seed, 12u);
}

TEST(CommandLineTest, HelpStartsWithUsageAndExplainsEveryFlag) {
    const std::string help = HelpText();
    // Searching backwards from position 0 can match only at position 0, so this is a "starts with"
    // test.
    EXPECT_EQ(help.rfind("usage: colossus", 0), 0u);
    // The entries include the value placeholders, so renaming N or DIR in the help text fails here
    // as well.
    for (const char* flag : {"-h, --help", "--headless", "--frames N", "--data-dir DIR", "--resources DIR",
                             "--seed N", "--clock \"YYYY-MM-DD HH:MM:SS\"", "--fixed-delta S", "--quality 0|1|2",
                             "--frame-stats"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    // The same limits appear in the error message for this flag; the two texts have to change
    // together.
    EXPECT_NE(help.find("from 0.0001 to 1"), std::string::npos) << "the range of --fixed-delta";
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLineLanguageTest, LangChoosesThePlatformLanguageOrIsRefused) {
    struct Case {
        const char* value;
        std::optional<std::string> language;
    };
    // The flag takes a short code, but the option stores the full language name.
    const Case cases[] = {{"en", "english"}, {"zh", "chinese"}};
    for (const Case& c : cases) {
        const ParseResult r = ParseCommandLine({"--lang", c.value});
        ASSERT_TRUE(r.Ok()) << r.error;
        // Both sides are optional, so a language left unset fails the comparison instead of being
        // read.
        EXPECT_EQ(r.options.language, c.language) << c.value;
    }
    EXPECT_FALSE(ParseCommandLine({}).options.language) << "unset: the environment decides";
    // Only parts of this message are compared, unlike the whole lines in the table of bad
    // arguments.
    const ParseResult bad = ParseCommandLine({"--lang=fr"});
    EXPECT_FALSE(bad.Ok());
    EXPECT_NE(bad.error.find("--lang"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("needs en or zh"), std::string::npos) << bad.error;
    EXPECT_NE(HelpText().find("--lang en|zh"), std::string::npos);
}

}  // namespace
}  // namespace game
