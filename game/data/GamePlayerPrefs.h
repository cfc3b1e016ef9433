#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

// A world's open preference transactions (GamePlayerPrefs::Transaction).
struct TransactionCommits;

// Typed access to the engine's preference store (`World::Current().prefs()`) with defaults, doubles
// kept as invariant text, and two time helpers over the engine clock's local seconds ("now"):
// countdowns (a stored end moment) and action timers (a stored start moment). Nothing is cached: every
// read goes to the store. Without a store, reads give their defaults and writes are dropped (logged).
//
// Stored text that does not parse (a hand-edited or damaged store) reads as the caller's default.
class GamePlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Flushes the store: one atomic commit of every write since the last flush. Inside a Transaction
    // the commit waits for the transaction's end.
    static void Save();
    // Folds the store's write-ahead log into its file when it has grown: the one store call that waits
    // on the disk, so it is made only where a frame may wait (the pause at a level's end).
    static void Checkpoint();

    // Makes every write while it lives one commit (nestable): the store holds all of them or none,
    // whatever flushes happen inside. The outermost end commits, then runs the AfterCommit actions.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        engine::PreferenceStore* m_store;
        std::shared_ptr<TransactionCommits> m_commits;  // the world's open transactions
    };
    // Runs `action` once the writes made so far are committed: at once outside a Transaction, at its
    // end inside one. Whatever must not happen before its record is durable (an analytics event
    // marked as sent once) goes through here.
    static void AfterCommit(std::function<void()> action);
    static bool InTransaction();

    static int GetInt(std::string_view key, int defaultValue = 0);
    // A stored counter (the chapter, an attribute level, a count) held to [0, kMaxStoredCount], so
    // that no sum or product of the game's overflows. A stored value outside is read as the nearest
    // end and reported once per key and world (the store is not rewritten); an absent key, or one
    // holding exactly `defaultValue`, gives `defaultValue` unchanged.
    static int GetCount(std::string_view key, int defaultValue = 0);
    static constexpr int kMaxStoredCount = 1000000;
    // A stored moment more than this far past the clock is read as now + this (a timer set in the
    // future); one before the epoch as the epoch. Reported once per key and world.
    static constexpr double kMaxMomentAhead = 86400;
    static void SetInt(std::string_view key, int value);
    // The stored text read as a 64-bit integer; the default when absent or not an integer.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    // True exactly when the key holds the int 1.
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    // The shortest text that reads back to exactly `d`, "." as decimal point; values of 1e15 and more
    // or below 1e-5 in magnitude in exponent form ("1E+15", "1.5E-05": capital E, sign, two or more
    // digits). Infinities and NaN are "Infinity", "-Infinity" and "NaN".
    static std::string DoubleToString(double d);
    // 0 for an empty text, else the invariant parse of `s`; 0 when `s` does not parse.
    static double StringToDouble(std::string_view s);
    // The invariant parse, or none for text that is not a number.
    static std::optional<double> TryStringToDouble(std::string_view s);
    static void SetDouble(std::string_view key, double d);
    static double GetDouble(std::string_view key, double defaultValue = 0);

    // Stores now + t as the countdown's end.
    static void SetCountdown(std::string_view action, double t);
    // Seconds left, rounded to `digits` places (halves to even); 0 when expired or absent, and when
    // the stored end is not a usable moment (not a number, not finite, 1e308 or beyond): due now.
    static double GetCountdownTime(std::string_view action, int digits);
    static bool IsCountdown(std::string_view action, int digits);
    // Extends a running countdown by t, or starts one of t.
    static void AddCountdown(std::string_view action, double t);
    // Stores now + offset as the timer's start.
    static void SetActionTimer(std::string_view action, double offset);
    // Seconds since the stored start, rounded to `digits` places; an unset timer counts from the epoch.
    // A stored start that is not a usable moment (empty, not a number, not finite, 1e308 or beyond)
    // counts as now: 0 seconds, never the whole epoch or an infinity.
    static double GetActionTimer(std::string_view action, int digits);

    // a + b held to the int range: stored counters saturate instead of wrapping (a hand-edited store
    // may hold the int maximum).
    static int SaturatingAdd(int a, std::int64_t b);

    // `value` rounded to `digits` decimal places (0..15), halves going to the even neighbour.
    static double Round(double value, int digits);
    // The engine clock's local seconds since 1970-01-01 00:00:00.
    static double Now();

    // Values of this magnitude or more are clamped wherever the game reads a stored amount or moment:
    // sums and differences with them overflow to infinity.
    static constexpr double kMaxStoredMagnitude = 1e308;
    // A stored amount of seconds or gold kept as double text (the pot's "OfflineRestTime"): the default
    // when absent or not a number, 0 for a negative amount (a clock set back), and amounts of 1e308
    // or more (infinity included) clamped to 1e308.
    static double GetAmount(std::string_view key, double defaultValue = 0);
    // A stored moment (countdown end, timer start), or none when the key holds no usable moment; one
    // before the epoch or more than kMaxMomentAhead past now is held to that range.
    static std::optional<double> GetMoment(std::string_view key);

private:
    static engine::PreferenceStore* Store();
};

}  // namespace game
