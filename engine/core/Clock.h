#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Weekday : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A wall-clock date and time in the proleptic Gregorian calendar, without time zone. Arithmetic treats
// the fields as if they were UTC: every day has 86400 seconds, so a local time read from the OS and
// advanced across a daylight-saving change moves by exactly the seconds added.
//
// Operations other than IsValid and Parse expect valid fields (IsValid() true); results are valid.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..DaysInMonth
    int hour = 0;
    int minute = 0;
    int second = 0;  // 0..59, no leap seconds
    int millisecond = 0;

    // Field order makes the member-wise comparison chronological.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

    bool IsValid() const;
    Weekday DayOfWeek() const;

    // Whole days since 1970-01-01 (negative before it); the difference of two dates in days.
    std::int64_t DaysSinceEpoch() const;
    // Seconds since 1970-01-01 00:00:00, with the milliseconds as the fraction.
    double ToSeconds() const;
    // The inverse of ToSeconds, rounded to the nearest millisecond.
    static DateTime FromSeconds(double seconds);

    // Same time of day, `days` calendar days later (earlier when negative).
    DateTime AddDays(int days) const;
    // Rounded to the nearest millisecond.
    DateTime AddSeconds(double seconds) const;

    // "YYYY-MM-DD HH:MM:SS" (milliseconds are not shown).
    std::string ToString() const;
    // Accepts exactly "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight), year 0001..9999, and checks
    // every field against the calendar (the 29th of February only in leap years).
    static std::optional<DateTime> Parse(std::string_view text);
};

// The local wall-clock date and time the game reads for day-based rewards and countdowns.
//
// System mode (the default) follows the OS local time (its source); Advance adds an offset to it. Manual
// mode starts at the DateTime given to Set and then moves by AdvanceFrame, which the frame loop calls
// once per frame with the real frame delta, so a headless run with a fixed delta sees the same clock
// every time, and by Advance. A system clock is not moved by frames: the OS time already moves.
//
// Advance is a jump (a phone that slept, a script's clock step) and is told to the jump observer; the
// frame loop's advance is not. A recorder wraps the source to log every read and listens for jumps; a
// replay puts the recorded reads in the source's place.
//
// Main thread only.
class Clock {
public:
    enum class Mode { System, Manual };
    // Local wall-clock seconds since 1970-01-01 00:00:00, as LocalSeconds reports them.
    using Source = std::function<double()>;

    Clock();
    // A system-mode clock reading `source` instead of the OS (tests).
    explicit Clock(Source source);

    // The clock the game reads and the frame loop advances.
    static Clock& Shared();

    Mode GetMode() const { return m_mode; }

    // Switches to manual mode at `now` (its fields should be valid).
    void Set(const DateTime& now);
    // Back to following the system source, with no offset.
    void UseSystem();
    // Moves the clock by `seconds` (negative moves it back); a non-finite value is ignored. Told to the
    // jump observer.
    void Advance(double seconds);
    // The frame loop's share: moves a manual clock by a frame's real delta; a system clock stays with
    // its source. A non-finite value is ignored.
    void AdvanceFrame(double seconds);

    // What system mode reads; a recorder wraps it, a replay replaces it.
    const Source& source() const { return m_source; }
    void SetSource(Source source) { m_source = std::move(source); }
    // Called after each Advance with the seconds moved; empty to stop.
    void SetJumpObserver(std::function<void(double)> observer) { m_jumpObserver = std::move(observer); }

    DateTime Now() const;
    // Seconds from 1970-01-01 00:00:00 to now, both taken as local wall-clock time, with a fraction.
    double LocalSeconds() const;

    // The OS local time in the same measure, read with the user's time zone.
    static double SystemLocalSeconds();

private:
    Mode m_mode = Mode::System;
    Source m_source;
    std::function<void(double)> m_jumpObserver;
    double m_base = 0;    // manual mode: the seconds of the DateTime given to Set
    double m_offset = 0;  // kept apart from m_base so that small frame deltas add up without loss
};

}  // namespace engine
