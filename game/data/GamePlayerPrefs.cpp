/*
 * Reads and writes typed preferences through the current world's store, turning doubles, moments
 * and counters into stored text or ints and back. The time helpers build on the basic accessors:
 * countdowns and timers write now plus an offset through SetDouble and DoubleToString, and read it
 * back through GetMoment, TryStringToDouble and Round. Damaged or out-of-range values are replaced
 * on reading, while the stored value stays as it was. Transactions share a per-world depth and a
 * queue of actions; the destructor that brings the depth to zero releases the store first and then
 * runs the queue.
 */
#include "game/data/GamePlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/data/TableCell.h"

namespace game {

// What waits for the commit of a world's open transactions. Shared with each open transaction, so one
// that outlives its world still ends cleanly.
struct TransactionCommits {
    // Raised by the Transaction constructor and lowered by its destructor; while it is above 0,
    // AfterCommit queues instead of running.
    int depth = 0;
    // Kept in call order, and emptied by the destructor that brings depth back to 0.
    std::vector<std::function<void()>> after;
};

namespace {

struct CommitsSlot {
    explicit CommitsSlot(engine::World&) {}
    std::shared_ptr<TransactionCommits> commits = std::make_shared<TransactionCommits>();
};

// Null without a current world; a Transaction then counts no depth and AfterCommit runs its action
// at once.
std::shared_ptr<TransactionCommits> CurrentCommits() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Service<CommitsSlot>().commits : nullptr;
}

// Reached from SetInt and SetString, which the bool, double and timer writes also pass through.
// Deletes, Save and Checkpoint without a store do nothing and log nothing.
void NoStore(std::string_view key) {
    engine::Log::Error("preferences: no store; write of \"" + std::string(key) + "\" dropped");
}

}  // namespace

// Asked again on each access, so no pointer to the store of an earlier world is kept; a
// Transaction is the exception and compares its pointer before using it.
engine::PreferenceStore* GamePlayerPrefs::Store() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->prefs() : nullptr;
}

bool GamePlayerPrefs::HasKey(std::string_view key) {
    auto* s = Store();
    return s && s->HasKey(key);
}
void GamePlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* s = Store()) s->DeleteKey(key);
}
void GamePlayerPrefs::DeleteAll() {
    if (auto* s = Store()) s->DeleteAll();
}
void GamePlayerPrefs::Save() {
    if (auto* s = Store()) s->Flush();
}
void GamePlayerPrefs::Checkpoint() {
    if (auto* s = Store()) s->Checkpoint();
}

GamePlayerPrefs::Transaction::Transaction() : m_store(Store()), m_commits(CurrentCommits()) {
    if (m_commits) ++m_commits->depth;
    if (m_store) m_store->HoldCommits();
}

GamePlayerPrefs::Transaction::~Transaction() {
    // The store is the one the transaction began on; a world torn down meanwhile takes it along.
    if (m_store && Store() == m_store) m_store->ReleaseCommits();
    // An inner transaction stops here: with two open, the first to end lowers depth from 2 to 1
    // and leaves the queue to the other.
    if (!m_commits || --m_commits->depth > 0) return;
    std::vector<std::function<void()>> actions;
    // Swapped out before running, because an action may itself open a transaction or queue more
    // work, which would change the vector under the loop. Depth is already 0, so AfterCommit
    // called straight from an action runs at once.
    actions.swap(m_commits->after);
    for (auto& action : actions)
        action();
}

void GamePlayerPrefs::AfterCommit(std::function<void()> action) {
    const std::shared_ptr<TransactionCommits> commits = CurrentCommits();
    if (commits && commits->depth > 0)
        commits->after.push_back(std::move(action));
    else
        action();
}

bool GamePlayerPrefs::InTransaction() {
    const std::shared_ptr<TransactionCommits> commits = CurrentCommits();
    return commits && commits->depth > 0;
}

int GamePlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void GamePlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* s = Store())
        s->SetInt(key, value);
    else
        NoStore(key);
}

std::int64_t GamePlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    auto* s = Store();
    if (!s || !s->HasKey(key)) return defaultValue;
    // Copied into a string of its own: the text from GetString dies with this statement, and the
    // view below needs its characters.
    const std::string text(TableCell::Trim(s->GetString(key)));
    std::string_view digits = text;
    // from_chars refuses a leading '+', so it is dropped first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters: "12abc" parses as 12 but stops early, so the
    // default is returned. A value too large for 64 bits gives the default as well.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return defaultValue;
    return value;
}

std::string GamePlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* s = Store();
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
void GamePlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = Store())
        s->SetString(key, value);
    else
        NoStore(key);
}

bool GamePlayerPrefs::GetBool(std::string_view key) {
    return HasKey(key) && GetInt(key) == 1;
}
void GamePlayerPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// Works from the scientific form and moves the point: 1234.5 gives "1.2345e+03", so digits "12345"
// and exponent 3, and the point goes after four digits. Negative zero comes out as "-0", which
// TryStringToDouble reads back with its sign.
std::string GamePlayerPrefs::DoubleToString(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then laid out as the invariant general format does.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.') digits.push_back(c);
    // atoi takes the sign that to_chars writes, so "+03" gives 3 and "-05" gives -5.
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (digits == "0") return out + "0";
    // The decimal point sits after `scale` digits.
    const int scale = exponent + 1;
    // Numbers with more than 15 significant digits may stay positional up to their own length:
    // 1234567890123456 is written out in full, while 1e15, one digit with scale 16, becomes
    // "1E+15".
    const int maxDigits = std::max<int>(static_cast<int>(digits.size()), 15);
    // At the small end 0.0001 has scale -3 and stays positional; 0.00001 has scale -4 and becomes
    // "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(0, "0");
        return out + e;
    }
    // For 0.05 the digits are "5" and the scale is -1, so one zero goes between "0." and the 5.
    if (scale <= 0) return out + "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    // A whole number is padded up to the point: 1500 has digits "15" and scale 4, so two zeros
    // follow.
    if (static_cast<std::size_t>(scale) >= digits.size())
        return out + digits + std::string(static_cast<std::size_t>(scale) - digits.size(), '0');
    return out + digits.substr(0, static_cast<std::size_t>(scale)) + "." +
           digits.substr(static_cast<std::size_t>(scale));
}

std::optional<double> GamePlayerPrefs::TryStringToDouble(std::string_view s) {
    std::string_view t = TableCell::Trim(s);
    if (t == "NaN") return std::nan("");
    if (t == "Infinity" || t == "+Infinity" || t == "\xE2\x88\x9E") return INFINITY;
    if (t == "-Infinity" || t == "-\xE2\x88\x9E") return -INFINITY;
    bool negative = false;
    // The sign is taken off here and applied at the end, since from_chars accepts no leading '+'.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Group separators are accepted in the integer part, as the invariant parse does.
    std::string clean;
    bool sawDigit = false, inFraction = false;
    for (char c : t) {
        // A comma is skipped once a digit has been seen and before a point or exponent: "1,234.5"
        // becomes "1234.5", while ",5" and "1.2,3" fall through to the refusal below.
        if (c == ',' && sawDigit && !inFraction) continue;
        if (c == '.' || c == 'e' || c == 'E') inFraction = true;
        if (c >= '0' && c <= '9') sawDigit = true;
        // This filter also keeps out words such as "inf", which from_chars would otherwise accept.
        if (c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'))
            clean.push_back(c);
        else
            return std::nullopt;
    }
    // A second sign, as in "+-5", is refused here; from_chars would read the remaining "-5" as a
    // number.
    if (clean.empty() || clean.front() == '+' || clean.front() == '-') return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // Checked before the range error, because from_chars moves past the whole number even when its
    // value does not fit.
    if (end != clean.data() + clean.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range: infinity above, zero below, as the invariant parse gives.
        const auto e = clean.find_first_of("eE");
        // A minus after the exponent letter marks underflow: "1e-400" gives 0, "1e400" gives
        // infinity.
        const bool tiny = e != std::string::npos && clean.find('-', e) != std::string::npos;
        value = tiny ? 0.0 : INFINITY;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double GamePlayerPrefs::StringToDouble(std::string_view s) {
    if (s.empty()) return 0;
    return TryStringToDouble(s).value_or(0);
}

void GamePlayerPrefs::SetDouble(std::string_view key, double d) {
    SetString(key, DoubleToString(d));
}

namespace {

// The keys whose stored value was read clamped in this world: each is reported once.
struct ClampedKeys {
    explicit ClampedKeys(engine::World&) {}
    // The transparent comparison lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> reported;
};

void ReportClamped(std::string_view key, const std::string& stored, const std::string& read) {
    engine::World* world = engine::World::CurrentOrNull();
    // Without a world there is nowhere to remember the key, so the warning is logged at each call.
    if (world) {
        auto& keys = world->Service<ClampedKeys>().reported;
        if (keys.contains(key)) return;
        keys.emplace(key);
    }
    engine::Log::Warning("preferences: '" + std::string(key) + "' holds " + stored + ", out of range; read as " +
                         read);
}

}  // namespace

int GamePlayerPrefs::GetCount(std::string_view key, int defaultValue) {
    const int value = GetInt(key, defaultValue);
    // GetInt cannot tell an absent key from one holding the default, so both leave here unclamped;
    // a default of -1 can thus serve as a marker.
    if (value == defaultValue) return value;
    const int clamped = std::clamp(value, 0, kMaxStoredCount);
    if (clamped != value) ReportClamped(key, std::to_string(value), std::to_string(clamped));
    return clamped;
}

double GamePlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    if (!HasKey(key)) return defaultValue;
    const std::string text = GetString(key);
    // Empty text reads as 0, not as the default, which is kept for text that fails to parse.
    if (text.empty()) return 0;
    return TryStringToDouble(text).value_or(defaultValue);
}

double GamePlayerPrefs::Now() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->clock().LocalSeconds() : engine::Clock::Shared().LocalSeconds();
}

// The sum is made in 64 bits and then narrowed: 2147483647 plus 5 is 2147483652, held to
// 2147483647.
int GamePlayerPrefs::SaturatingAdd(int a, std::int64_t b) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Both operands are held to a range where the sum cannot overflow 64 bits.
    const std::int64_t sum = static_cast<std::int64_t>(a) + std::clamp<std::int64_t>(b, 2 * kMin, 2 * kMax);
    return static_cast<int>(std::clamp(sum, kMin, kMax));
}

double GamePlayerPrefs::Round(double value, int digits) {
    if (!std::isfinite(value)) return value;
    digits = std::clamp(digits, 0, 15);
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4.
    if (digits == 0) return std::nearbyint(value);
    const double power = std::pow(10.0, digits);
    const double scaled = value * power;
    // Also catches a product that overflowed to infinity, so a huge finite value comes back
    // unchanged.
    if (std::abs(scaled) >= 9007199254740992.0) return value;  // no fraction left to round at that scale
    return std::nearbyint(scaled) / power;
}

// A t above kMaxMomentAhead is stored in full, but GetMoment reads the end as at most 86400
// seconds from now.
void GamePlayerPrefs::SetCountdown(std::string_view action, double t) {
    SetDouble(action, Now() + t);
}

double GamePlayerPrefs::GetAmount(std::string_view key, double defaultValue) {
    if (!HasKey(key)) return defaultValue;
    const std::optional<double> value = TryStringToDouble(GetString(key));
    // NaN has to leave before the clamp, which cannot order it.
    if (!value || std::isnan(*value)) return defaultValue;
    return std::clamp(*value, 0.0, kMaxStoredMagnitude);
}

std::optional<double> GamePlayerPrefs::GetMoment(std::string_view key) {
    // An absent key counts as the epoch, so its countdown has expired and its timer has run since
    // 1970; unusable text gives none instead.
    if (!HasKey(key)) return 0.0;
    const std::optional<double> value = TryStringToDouble(GetString(key));
    if (!value || !std::isfinite(*value) || std::abs(*value) >= kMaxStoredMagnitude) return std::nullopt;
    // With now at 1000000 the latest moment is 1086400, so a stored 2000000 is read as 1086400 and
    // reported.
    const double latest = Now() + kMaxMomentAhead;
    if (*value < 0 || *value > latest) {
        const double clamped = std::clamp(*value, 0.0, latest);
        ReportClamped(key, DoubleToString(*value), DoubleToString(clamped));
        return clamped;
    }
    return value;
}

double GamePlayerPrefs::GetCountdownTime(std::string_view action, int digits) {
    const std::optional<double> end = GetMoment(action);
    if (!end) return 0;
    // Rounding comes before the test for time left: with 0 digits, 0.4 seconds remaining already
    // reads as 0 and IsCountdown turns false.
    const double r = Round(*end - Now(), digits);
    return r > 0 ? r : 0;
}

bool GamePlayerPrefs::IsCountdown(std::string_view action, int digits) {
    return HasKey(action) && GetCountdownTime(action, digits) > 0;
}

void GamePlayerPrefs::AddCountdown(std::string_view action, double t) {
    // The time left is rounded to whole seconds before t is added: 90.4 left plus 30 gives 120
    // from now.
    SetDouble(action, Now() + GetCountdownTime(action, 0) + t);
}

void GamePlayerPrefs::SetActionTimer(std::string_view action, double offset) {
    SetDouble(action, Now() + offset);
}

double GamePlayerPrefs::GetActionTimer(std::string_view action, int digits) {
    // Read once so that an unusable start, replaced by the same now, gives exactly 0. A start
    // still in the future gives a negative result.
    const double now = Now();
    return Round(now - GetMoment(action).value_or(now), digits);
}

}  // namespace game
