/*
 * Converts between calendar dates and a count of milliseconds since 1970-01-01, and runs a clock
 * on top of that count. Date arithmetic goes through a pair of helpers, one turning a date into a
 * day number and one turning it back, so adding days or seconds needs no carrying between fields.
 * The clock takes a base, either the value fixed by Set or a fresh read of its source, adds its
 * offset and converts the sum to fields. Set and UseSystem both clear the offset, so earlier
 * advances are dropped.
 */
#include "engine/core/Clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date; eras of 400 years keep it exact for any year.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last:
    // 2000-02-29 belongs to 1999.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so a negative year is shifted first to get the
    // floor: -1 gives -400 / 400 = -1, leaving yoe at 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                          // [0, 399]
    const std::int64_t mp = (m + 9) % 12;                            // March = 0
    // The fraction gives the days before each month counted from March: April (mp 1) gives 155 / 5
    // = 31, May (mp 2) gives 308 / 5 = 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;             // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    // Moves day 0 from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and doe 135080 give
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year, so it needs the month already computed.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t ToMilliseconds(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
           ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} + t.millisecond;
}

DateTime FromMilliseconds(std::int64_t ms) {
    // Flooring keeps the remainder non-negative before 1970: -1 ms is day -1 with 86399999 ms
    // left, which reads as 1969-12-31 23:59:59.999.
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - days * kMsPerDay;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

std::int64_t RoundToMs(double seconds) {
    // Halves round away from zero: 0.0625 s becomes 63 ms, and -0.0625 s becomes -63 ms.
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

// Exactly `width` decimal digits at `pos`, no sign.
std::optional<int> FixedDigits(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void AppendPadded(std::string& out, int value, int width) {
    char buffer[16];
    const bool negative = value < 0;
    // Widened before negating, because the smallest int has no positive counterpart in int.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, negative ? -static_cast<long long>(value) : value);
    (void)ec;
    // The sign is not counted in the width: -5 at width 4 gives "-0005".
    if (negative) out += '-';
    for (int n = static_cast<int>(end - buffer); n < width; ++n)
        out += '0';
    out.append(buffer, end);
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

// The added 7 lifts a negative remainder: 1969-12-31 is day -1, so (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
Weekday DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t w = (DaysSinceEpoch() % 7 + 7 + 4) % 7;
    return static_cast<Weekday>(w);
}

std::int64_t DateTime::DaysSinceEpoch() const {
    return DaysFromCivil(year, month, day);
}

double DateTime::ToSeconds() const {
    return static_cast<double>(ToMilliseconds(*this)) / 1000.0;
}

DateTime DateTime::FromSeconds(double seconds) {
    return FromMilliseconds(RoundToMs(seconds));
}

DateTime DateTime::AddDays(int days) const {
    DateTime t = *this;
    CivilFromDays(DaysSinceEpoch() + days, t.year, t.month, t.day);
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    return FromMilliseconds(ToMilliseconds(*this) + RoundToMs(seconds));
}

std::string DateTime::ToString() const {
    std::string out;
    out.reserve(19);
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
    out += ' ';
    AppendPadded(out, hour, 2);
    out += ':';
    AppendPadded(out, minute, 2);
    out += ':';
    AppendPadded(out, second, 2);
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // Checked first, since the separator tests below index fixed positions.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = FixedDigits(text, 0, 4);
    const auto mo = FixedDigits(text, 5, 2);
    const auto d = FixedDigits(text, 8, 2);
    if (!y || !mo || !d || *y < 1) return std::nullopt;
    DateTime t;
    t.year = *y;
    t.month = *mo;
    t.day = *d;
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        const auto h = FixedDigits(text, 11, 2);
        const auto mi = FixedDigits(text, 14, 2);
        const auto s = FixedDigits(text, 17, 2);
        if (!h || !mi || !s) return std::nullopt;
        t.hour = *h;
        t.minute = *mi;
        t.second = *s;
    }
    // The digit checks accept values such as 2023-02-29 or hour 24; they are rejected here.
    if (!t.IsValid()) return std::nullopt;
    return t;
}

Clock::Clock() : Clock(Source(&Clock::SystemLocalSeconds)) {}

Clock::Clock(Source source) : m_source(std::move(source)) {}

Clock& Clock::Shared() {
    static Clock clock;
    return clock;
}

// The source is left in place, so UseSystem can return to it, and the jump observer is not called.
void Clock::Set(const DateTime& now) {
    m_mode = Mode::Manual;
    m_base = now.ToSeconds();
    m_offset = 0;
}

void Clock::UseSystem() {
    m_mode = Mode::System;
    m_base = 0;
    m_offset = 0;
}

void Clock::Advance(double seconds) {
    // A NaN or infinity would stay in the offset and spoil later reads.
    if (!std::isfinite(seconds)) return;
    m_offset += seconds;
    // Called after the offset has moved, so an observer that reads the clock sees the new time.
    if (m_jumpObserver) m_jumpObserver(seconds);
}

void Clock::AdvanceFrame(double seconds) {
    if (m_mode == Mode::Manual && std::isfinite(seconds)) m_offset += seconds;
}

DateTime Clock::Now() const {
    return DateTime::FromSeconds(LocalSeconds());
}

double Clock::LocalSeconds() const {
    // The source is read only in system mode, once per call.
    const double base = m_mode == Mode::Manual ? m_base : m_source();
    return base + m_offset;
}

double Clock::SystemLocalSeconds() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &whole);
#else
    localtime_r(&whole, &local);
#endif
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as the one before it
    // to_time_t may round or truncate; the fraction is whatever `now` holds past that whole second.
    const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    // The milliseconds in t are still 0, so the fraction is counted once; if the whole second was
    // rounded up, it is negative and the sum still matches `now`.
    return t.ToSeconds() + fraction;
}

}  // namespace engine
