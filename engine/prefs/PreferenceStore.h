#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/DurableStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A persistent map from string key to one int, float or string value, kept in one SQLite file.
//
// File contract (other tools read and write the same file): exactly one table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)
// where kind is 'int' (value stored as INTEGER), 'float' (REAL) or 'string' (TEXT).
//
// Writes made between two flushes form one transaction: `Flush` commits them all or none, so a
// process killed before a flush loses exactly the writes made since the last one. A transaction is
// kept short: a write made while the pending ones are older than the pending limit (2 s by default)
// commits them first, and FlushIfDue (called once a frame) commits them once they are that old, so
// neither a kill nor another connection ever waits on more than a couple of seconds of writes.
// HoldCommits/ReleaseCommits make a group of writes one transaction whatever flushes happen inside
// it (a first login, a purchase): killed at any point, the file holds all of the group or none.
// Reads see the store's own unflushed writes. The destructor flushes. Nothing is cached in memory:
// every read goes to the file, so rows written by another connection are seen once it commits.
//
// The player's store is kept whatever single rows hold: a row whose kind or value type is not what
// a getter asks for reads as that getter's default, reported once per key on the log (as a warning,
// which always reaches stderr). Only a file that is not a database, or whose prefs table is missing
// or has other columns, is set aside.
//
// Keys and values are arbitrary bytes (UTF-8 in practice), always passed as bound parameters.
// One thread uses a store at a time.
class PreferenceStore final : public DurableStore {
public:
    // Opens (creating it and its parent directories if needed) the store in `file`. Never fails:
    // a file that is not a database (garbage, truncated, damaged), or whose prefs table is missing or
    // has other columns, is renamed aside to `<file>.corrupt-YYYYMMDD-HHMMSS[-N]`
    // (with its -wal, -shm and -journal companions) and a fresh store takes its place; if no file
    // can be used at all, the store lives in memory for this run. Either case is reported once
    // through Log::Report. Returns null only if SQLite cannot even open an in-memory database.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // A store that lives and dies with the object; Flush succeeds and persists nothing.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // True whatever the kind of the stored value.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // An absent key, or one stored with another kind, yields `defaultValue`. A stored integer beyond
    // the int range reads as the nearest end of the range.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Replaces any value under `key`, whatever its kind. A failed write is logged and dropped.
    void SetInt(std::string_view key, int value);
    // NaN cannot be stored (SQLite turns it into NULL); it is refused and the old value kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Commits the writes made since the last flush. True when there was nothing to commit or the
    // commit succeeded; on failure the writes stay pending and a later Flush retries them. Inside a
    // hold it commits nothing and returns true: the outermost ReleaseCommits commits.
    bool Flush() override;
    // Flushes when writes have been pending for the pending limit or longer; true otherwise.
    bool FlushIfDue();
    // How long writes may stay uncommitted before the next write or FlushIfDue commits them.
    void SetMaxPending(std::chrono::milliseconds limit);

    // Nestable. While held, flushes and the pending limit commit nothing; the release of the
    // outermost hold commits everything written since the last commit, and returns Flush's result.
    void HoldCommits();
    bool ReleaseCommits();

    // Called with the key just before each write or delete reaches the file (the empty key for
    // DeleteAll), and with "COMMIT" just before each commit. Crash tests stop the process there.
    void SetWriteObserver(std::function<void(std::string_view)> observer);

    // False when the store lives in memory (OpenInMemory, or Open fell back to memory).
    bool IsPersistent() const { return persistent_; }
    // True when Open found an invalid file and moved it aside.
    bool WasRecovered() const { return !setAsidePath_.empty(); }
    // Where the invalid file was moved; empty unless WasRecovered().
    std::filesystem::path SetAsidePath() const { return setAsidePath_; }
    // The file backing the store; empty when it lives in memory.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    enum Statement { kGet, kHas, kSet, kDelete, kDeleteAll, kBegin, kCommit, kStatementCount };

    explicit PreferenceStore(sqlite3* db);
    static std::unique_ptr<PreferenceStore> Adopt(sqlite3* db, std::string* error);

    // Steps the cached `GET` statement for key: the statement (value in column 1) when the row has
    // `kind` and one of the two SQLite types, else null (reporting a mismatched row once).
    sqlite3_stmt* FindValue(std::string_view key, const char* kind, int sqlType, int altSqlType) const;
    void ReportBadValue(std::string_view key, const char* wanted, const std::string& storedKind,
                        int storedType) const;
    void CommitIfDue();
    // The write pair: StartSet opens the pending transaction if needed and binds key and kind,
    // leaving the value (parameter 3) to the caller; FinishSet runs it. Null when nothing can be
    // written.
    sqlite3_stmt* StartSet(std::string_view key, const char* kind);
    void FinishSet(std::string_view key);
    bool BeginWriteIfNeeded();
    void LogFailure(std::string_view action, std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    std::filesystem::path file_;
    std::filesystem::path setAsidePath_;
    bool persistent_ = false;
    int holdDepth_ = 0;
    std::chrono::steady_clock::time_point pendingSince_{};
    std::chrono::milliseconds maxPending_{2000};
    std::function<void(std::string_view)> writeObserver_;
    // Keys whose mismatched row was reported; a write under the key forgets it.
    mutable std::set<std::string, std::less<>> reportedKeys_;
};

}  // namespace engine
