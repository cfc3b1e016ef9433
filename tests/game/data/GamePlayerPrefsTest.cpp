/*
 * Pins the number text, rounding, typed access, clock-based timers and saturating addition of the
 * preference helpers. The format and arithmetic tests call static functions without a fixture,
 * while the others run on DataTest, where prefs() reaches the raw store and world.clock() gives
 * the time. Several tests write through one layer and read through the other, which fixes the
 * stored form as well as the value read back. A countdown is kept as the moment it ends, in local
 * seconds written as text, so the timer tests also lean on the number format.
 */
#include "game/data/GamePlayerPrefs.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/data/DataTest.h"

using game::GamePlayerPrefs;

namespace {

using GamePlayerPrefsTest = data_test::DataTest;

TEST(GamePlayerPrefsFormat, DoubleToStringIsTheShortestRoundTripInvariantText) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain digits are used up to 15 integer digits, or as many as the value has significant
    // digits. So 1E14 is written out and 1E15 is not, yet 12345678901234568 stays plain because
    // its 17 digits are all significant. One more integer digit, as in 123456789012345680, turns
    // to an exponent, which has at least two digits.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1709812800.25, "1709812800.25"},
        {100000000000000.0, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e308, "1E+308"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {12345678901234568.0, "12345678901234568"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GamePlayerPrefs::DoubleToString(c.value), c.text) << c.text;
        // -0.0 compares equal to 0.0, so the sign of zero is pinned by the text comparison alone.
        EXPECT_EQ(GamePlayerPrefs::StringToDouble(c.text), c.value) << c.text;
    }
    // These need up to 17 significant digits or sit at the ends of the range: 5e-324 is the
    // smallest subnormal and 1.797...e308 the largest finite double. The comparison is exact, so a
    // single lost digit fails.
    for (double d : {0.1 + 0.2, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 1709812800.123456})
        EXPECT_EQ(GamePlayerPrefs::StringToDouble(GamePlayerPrefs::DoubleToString(d)), d) << d;
    EXPECT_TRUE(std::isnan(GamePlayerPrefs::StringToDouble("NaN")));
}

TEST(GamePlayerPrefsFormat, RoundingGoesHalfToEven) {
    EXPECT_EQ(GamePlayerPrefs::Round(2.5, 0), 2);
    EXPECT_EQ(GamePlayerPrefs::Round(3.5, 0), 4);
    EXPECT_EQ(GamePlayerPrefs::Round(-2.5, 0), -2);
    EXPECT_EQ(GamePlayerPrefs::Round(2.51, 0), 3);
    // 1.25 and 1.75 are exact in binary and therefore true ties: the even last digit wins, giving
    // 1.2 and 1.8.
    EXPECT_EQ(GamePlayerPrefs::Round(1.25, 1), 1.2);
    EXPECT_EQ(GamePlayerPrefs::Round(1.75, 1), 1.8);
}

TEST_F(GamePlayerPrefsTest, TypedAccessWithDefaults) {
    EXPECT_EQ(GamePlayerPrefs::GetInt("n"), 0);
    EXPECT_EQ(GamePlayerPrefs::GetInt("n", 7), 7);
    GamePlayerPrefs::SetInt("n", 3);
    EXPECT_EQ(GamePlayerPrefs::GetInt("n", 7), 3);
    EXPECT_FALSE(GamePlayerPrefs::GetBool("flag"));
    GamePlayerPrefs::SetBool("flag", true);
    EXPECT_TRUE(GamePlayerPrefs::GetBool("flag"));
    // A bool shares its key with the int form, so an int written here is what GetBool reads next.
    GamePlayerPrefs::SetInt("flag", 2);
    EXPECT_FALSE(GamePlayerPrefs::GetBool("flag")) << "only the int 1 is true";
    EXPECT_EQ(GamePlayerPrefs::GetString("s", "dflt"), "dflt");
    // An empty stored string is a value, not an absent key, so the default must not replace it.
    GamePlayerPrefs::SetString("s", "");
    EXPECT_EQ(GamePlayerPrefs::GetString("s", "dflt"), "");
    GamePlayerPrefs::SetDouble("d", 0.1);
    EXPECT_EQ(prefs().GetString("d"), "0.1");
    EXPECT_EQ(GamePlayerPrefs::GetDouble("d"), 0.1);
    EXPECT_EQ(GamePlayerPrefs::GetDouble("absent", 2.5), 2.5);
    // This is 2^53 + 1, which a double cannot hold; the text has to be read as an integer directly
    // or the last digit would change.
    GamePlayerPrefs::SetString("long", "9007199254740993");
    EXPECT_EQ(GamePlayerPrefs::GetLong("long"), 9007199254740993LL);
}

TEST_F(GamePlayerPrefsTest, StoredTextThatDoesNotParseGivesTheCallersDefault) {
    prefs().SetString("d", "garbage");
    // A number followed by other characters is refused whole; it is not read as 12.
    prefs().SetString("l", "12abc");
    EXPECT_EQ(GamePlayerPrefs::GetDouble("d", 4.5), 4.5);
    EXPECT_EQ(GamePlayerPrefs::GetLong("l", 9), 9);
    EXPECT_EQ(GamePlayerPrefs::StringToDouble("garbage"), 0);
    prefs().SetString("i", "12");
    EXPECT_EQ(GamePlayerPrefs::GetInt("i", 5), 5) << "an int read of a string value gives the default";
    // A countdown over damaged text counts as expired rather than failing.
    prefs().SetString("countdown", "???");
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("countdown", 0), 0);
}

TEST_F(GamePlayerPrefsTest, CountdownsAndActionTimersFollowTheClock) {
    const double start = world.clock().LocalSeconds();
    GamePlayerPrefs::SetCountdown("gift", 10);
    // Compared exactly, so the clock must stand still between reading `start` and setting the
    // countdown.
    EXPECT_EQ(GamePlayerPrefs::GetDouble("gift"), start + 10);
    world.clock().Advance(7.5);
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 0), 2) << "2.5 s left reads 2: halves to even";
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 1), 2.5);
    EXPECT_TRUE(GamePlayerPrefs::IsCountdown("gift", 1));
    // Now 10.5 s have passed on a 10 s countdown, half a second beyond its end.
    world.clock().Advance(3);
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 3), 0) << "never negative";
    EXPECT_FALSE(GamePlayerPrefs::IsCountdown("gift", 3));
    EXPECT_FALSE(GamePlayerPrefs::IsCountdown("absent", 3));

    GamePlayerPrefs::SetCountdown("row", 120);
    // A running countdown is extended from its end, 120 + 600 = 720, while an absent one, as with
    // "fresh" below, starts from now.
    GamePlayerPrefs::AddCountdown("row", 600);
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("row", 0), 720);
    GamePlayerPrefs::AddCountdown("fresh", 600);
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("fresh", 0), 600);

    GamePlayerPrefs::SetActionTimer("GameStartTime", 0);
    world.clock().Advance(42.4);
    EXPECT_EQ(GamePlayerPrefs::GetActionTimer("GameStartTime", 0), 42);
    // The second argument shifts the start against now: -30 puts it 30 s in the past, so the timer
    // reads 30 at once.
    GamePlayerPrefs::SetActionTimer("OnlineEarnings", -30);
    EXPECT_EQ(GamePlayerPrefs::GetActionTimer("OnlineEarnings", 0), 30);
    EXPECT_EQ(GamePlayerPrefs::GetActionTimer("unset", 0), std::nearbyint(world.clock().LocalSeconds()))
        << "an unset timer counts from the epoch";
}

}  // namespace

namespace {

// Hand-edited or damaged moments: due now, never never-due, never the whole epoch.
TEST_F(GamePlayerPrefsTest, UnusableStoredMomentsAreDueNow) {
    // 1e308 and -1E+308 parse as finite numbers and must still be rejected as moments, so a test
    // for infinity or NaN alone would not do.
    const char* texts[] = {"Infinity", "-Infinity", "NaN", "garbage", "", "1e308", "-1E+308", "1e999"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        prefs().SetString("gift", text);
        EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 0), 0);
        EXPECT_FALSE(GamePlayerPrefs::IsCountdown("gift", 0));
        // This overwrites the damaged text with a good moment, which is why each round stores its
        // own text first.
        GamePlayerPrefs::AddCountdown("gift", 600);
        EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 0), 600) << "extending starts afresh";

        prefs().SetString("OnlineEarnings", text);
        EXPECT_EQ(GamePlayerPrefs::GetActionTimer("OnlineEarnings", 0), 0);
    }
    prefs().SetInt("gift", 5);  // a moment stored with the wrong kind
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime("gift", 0), 0);
    EXPECT_EQ(GamePlayerPrefs::GetActionTimer("gift", 0), 0);
}

}  // namespace

namespace {

TEST(GamePlayerPrefsFormat, CountersSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(GamePlayerPrefs::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(GamePlayerPrefs::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(GamePlayerPrefs::SaturatingAdd(5, -7), -2);
    // The amount is 64-bit. Narrowed to int, the largest one would become -1 and the smallest 0,
    // and neither would saturate.
    EXPECT_EQ(GamePlayerPrefs::SaturatingAdd(0, std::numeric_limits<std::int64_t>::max()), kMax);
    EXPECT_EQ(GamePlayerPrefs::SaturatingAdd(0, std::numeric_limits<std::int64_t>::min()), kMin);
}

}  // namespace
