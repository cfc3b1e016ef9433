/*
 * Checks calendar arithmetic on DateTime and the two ways a Clock can run. The first tests treat
 * DateTime as a plain value: fields become seconds since 1970 and come back, days and seconds are
 * added with carries, and text is parsed strictly. The later ones drive a Clock built on a lambda
 * that stands in for the operating system's time, so a test decides how fast that source moves.
 * Set switches the clock to manual time, UseSystem returns it to the source, and Advance moves it
 * in either mode. The last test alone reads the machine's real time.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Fills the fields without checking them, and omitted time fields are zero, so At(2024, 3, 1) is
// midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime{y, mo, d, h, mi, s, ms};
}

struct CalendarCase {
    DateTime time;
    double seconds;  // since 1970-01-01 00:00:00
    Weekday weekday;
    const char* text;
};

TEST(ClockTest, DateTimeConvertsToSecondsWeekdayAndText) {
    // Rows are read in both directions, so seconds must match the fields to the millisecond. The
    // -1 row needs rounding down: cutting toward zero would put it on 1970-01-01. The .25 row
    // keeps 250 ms in the fields while its text stops at whole seconds.
    const CalendarCase cases[] = {
        {At(1970, 1, 1), 0, Weekday::Thursday, "1970-01-01 00:00:00"},
        {At(1969, 12, 31, 23, 59, 59), -1, Weekday::Wednesday, "1969-12-31 23:59:59"},
        {At(2000, 2, 29, 12), 951825600, Weekday::Tuesday, "2000-02-29 12:00:00"},
        {At(2024, 2, 29), 1709164800, Weekday::Thursday, "2024-02-29 00:00:00"},
        {At(2024, 3, 7, 8, 5, 9, 250), 1709798709.25, Weekday::Thursday, "2024-03-07 08:05:09"},
        {At(2023, 12, 31, 23, 59, 59), 1704067199, Weekday::Sunday, "2023-12-31 23:59:59"},
        {At(2100, 3, 1), 4107542400, Weekday::Monday, "2100-03-01 00:00:00"},
        {At(1, 1, 1), -62135596800, Weekday::Monday, "0001-01-01 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), 253402300799, Weekday::Friday, "9999-12-31 23:59:59"},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.time.ToSeconds(), c.seconds);
        EXPECT_EQ(DateTime::FromSeconds(c.seconds), c.time);
        EXPECT_EQ(c.time.DayOfWeek(), c.weekday);
        EXPECT_EQ(c.time.ToString(), c.text);
    }
}

TEST(ClockTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month outside 1 to 12 gives 0, so no day can be valid in it.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
}

TEST(ClockTest, AddDaysCrossesMonthAndYearEnds) {
    struct Case {
        DateTime from;
        int days;
        DateTime to;
    };
    const Case cases[] = {
        {At(2024, 2, 28, 10, 30), 1, At(2024, 2, 29, 10, 30)},
        {At(2023, 2, 28), 1, At(2023, 3, 1)},
        {At(2100, 2, 28), 1, At(2100, 3, 1)},
        {At(2024, 3, 1), -1, At(2024, 2, 29)},
        {At(2024, 12, 31, 23, 59, 59, 999), 1, At(2025, 1, 1, 23, 59, 59, 999)},
        {At(2024, 4, 30), 1, At(2024, 5, 1)},
        {At(1970, 1, 1), -1, At(1969, 12, 31)},
        {At(2024, 1, 1), 366, At(2025, 1, 1)},
        {At(2024, 5, 7), 0, At(2024, 5, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.AddDays(c.days), c.to);
        // The day count ignores the time of day: the 23:59:59.999 row still differs from its
        // result by exactly 1.
        EXPECT_EQ(c.to.DaysSinceEpoch() - c.from.DaysSinceEpoch(), c.days);
    }
}

TEST(ClockTest, AddSecondsCarriesIntoEveryField) {
    EXPECT_EQ(At(2024, 12, 31, 23, 59, 59, 500).AddSeconds(0.5), At(2025, 1, 1));
    EXPECT_EQ(At(2024, 3, 1).AddSeconds(-0.001), At(2024, 2, 29, 23, 59, 59, 999));
    // 90061.25 is 86400 + 3600 + 60 + 1 + 0.25, which adds one to the day, hour, minute and
    // second, plus 250 ms.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(90061.25), At(2024, 1, 2, 1, 1, 1, 250));
    EXPECT_EQ(At(1970, 1, 1).AddSeconds(-86400.0 * 365), At(1969, 1, 1));
}

TEST(ClockTest, ComparisonIsChronological) {
    EXPECT_LT(At(2023, 12, 31, 23, 59, 59, 999), At(2024, 1, 1));
    // An earlier field outranks a later one whatever their sizes: 1 ms is less than 1 s, and
    // below, February beats a later day and hour in January.
    EXPECT_LT(At(2024, 1, 1, 0, 0, 0, 1), At(2024, 1, 1, 0, 0, 1));
    EXPECT_GT(At(2024, 2, 1), At(2024, 1, 31, 23));
    EXPECT_EQ(At(2024, 2, 1, 5), At(2024, 2, 1, 5));
}

TEST(ClockTest, ParseAcceptsDateTimeAndDateOnly) {
    EXPECT_EQ(DateTime::Parse("2024-02-29 23:59:59"), At(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(DateTime::Parse("2000-02-29"), At(2000, 2, 29));
    EXPECT_EQ(DateTime::Parse("0001-01-01 00:00:00"), At(1, 1, 1));
    EXPECT_EQ(DateTime::Parse("9999-12-31 23:59:59"), At(9999, 12, 31, 23, 59, 59));
}

TEST(ClockTest, ParseRejectsMalformedAndOutOfRangeText) {
    // Fields have fixed widths and separators, and the whole text must be used up, so a stray
    // space, a sign or missing seconds gives no value, as does a number outside its range.
    const char* bad[] = {
        "",
        "2023-02-29",           // not a leap year
        "2100-02-29 00:00:00",  // century, not a leap year
        "2024-04-31",
        "2024-13-01",
        "2024-00-10",
        "2024-01-00",
        "0000-01-01",
        "2024-01-01 24:00:00",
        "2024-01-01 12:60:00",
        "2024-01-01 12:00:60",
        "2024-1-01",
        "2024-01-01T12:00:00",
        "2024-01-01 12:00",
        "2024-01-01 12:00:00 ",
        " 2024-01-01",
        "2024/01/01",
        "+024-01-01",
        "2024-01-0a",
        "2024-01-01 -1:00:00",
    };
    for (const char* text : bad)
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << "'" << text << "'";
}

TEST(ClockTest, ManualClockMovesOnlyByAdvance) {
    // The source stands at a moment in 2001, so a manual clock that still read it would fail the
    // checks below.
    Clock clock([] { return 1e9; });
    clock.Set(At(2024, 3, 7, 23, 59, 59));
    EXPECT_EQ(clock.GetMode(), Clock::Mode::Manual);
    EXPECT_EQ(clock.Now(), At(2024, 3, 7, 23, 59, 59));
    EXPECT_DOUBLE_EQ(clock.LocalSeconds(), At(2024, 3, 7, 23, 59, 59).ToSeconds());

    // Sixty 60 Hz frames make one second, despite the rounding of each delta.
    for (int i = 0; i < 60; ++i)
        clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.Now(), At(2024, 3, 8));

    clock.Advance(86400 * 2 + 0.5);
    EXPECT_EQ(clock.Now(), At(2024, 3, 10, 0, 0, 0, 500));
    // Infinity and NaN are ignored. Once added, either would leave the time unusable for good.
    clock.Advance(std::numeric_limits<double>::infinity());
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.Now(), At(2024, 3, 10, 0, 0, 0, 500));

    // No daylight-saving jump: 01:59:59 on a change-over night plus two seconds is 02:00:01.
    clock.Set(At(2024, 3, 31, 1, 59, 59));
    clock.Advance(2);
    EXPECT_EQ(clock.Now(), At(2024, 3, 31, 2, 0, 1));
}

TEST(ClockTest, SystemModeFollowsTheSourcePlusTheOffset) {
    double source = At(2024, 5, 7, 12).ToSeconds() + 0.75;
    Clock clock([&] { return source; });
    EXPECT_EQ(clock.GetMode(), Clock::Mode::System);
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 12, 0, 0, 750));

    // In system mode Advance adds to an offset kept on top of the source: 12:00:00.750 plus 3600 s
    // plus the source's own 10 s reads 13:00:10.750.
    clock.Advance(3600);
    source += 10;
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 13, 0, 10, 750));

    clock.Set(At(2030, 1, 1));
    source += 10;
    EXPECT_EQ(clock.Now(), At(2030, 1, 1));

    // The source has moved 20 s in total, so 12:00:20.750 shows that the earlier 3600 s offset was
    // dropped.
    clock.UseSystem();  // back to the source, offset gone
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 12, 0, 20, 750));
}

// The frame loop moves a manual clock only: a system clock already moves with the OS, and moving it
// by frames as well would run it at twice the speed. Only jumps reach the jump observer.
TEST(ClockTest, FramesMoveOnlyAManualClockAndOnlyJumpsAreTold) {
    double source = At(2024, 5, 7, 12).ToSeconds();
    Clock clock([&] { return source; });
    std::vector<double> jumps;
    clock.SetJumpObserver([&](double s) { jumps.push_back(s); });

    for (int i = 0; i < 60; ++i)
        clock.AdvanceFrame(1.0 / 60.0);
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 12)) << "a system clock follows its source alone";
    clock.Advance(30);
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 12, 0, 30));

    // Besides switching to manual mode, this moves the clock back 30 s, yet the list checked at
    // the end has no entry for it: Set is not reported as a jump.
    clock.Set(At(2024, 5, 7, 12));
    for (int i = 0; i < 60; ++i)
        clock.AdvanceFrame(1.0 / 60.0);
    clock.AdvanceFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 12, 0, 1));
    clock.Advance(3600);
    EXPECT_EQ(clock.Now(), At(2024, 5, 7, 13, 0, 1));
    EXPECT_EQ(jumps, (std::vector<double>{30, 3600}));
}

TEST(ClockTest, SystemLocalSecondsIsAValidLocalDate) {
    // The year check relies on the machine's clock being set to 2020 or later.
    const DateTime now = DateTime::FromSeconds(Clock::SystemLocalSeconds());
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now.year, 2020);
}

}  // namespace
}  // namespace engine
