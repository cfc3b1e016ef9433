#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/DurableStore.h"
#include "engine/prefs/CheckpointWorker.h"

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
// Reads see the store's own unflushed writes. The destructor flushes. Only the writes not yet
// committed are kept in memory; every other read goes to the file, so rows written by another
// connection are seen once it commits.
//
// A commit that fails (a full disk, an I/O error, a file that cannot be written) loses nothing: the
// store keeps every write made since its last successful commit in memory, reads keep seeing them,
// and each later flush sends them all again in one transaction, so progress lands as played once
// space returns. SavesFailing() tells the player's screens so. A file that can be read but not
// written (a read-only directory or file) is opened read-only: the player's progress is shown and
// every flush fails the same way.
//
// Durability: the write-ahead log with synchronous=NORMAL. A commit reaches the operating system
// without waiting for the disk, so a killed process loses nothing committed; only a power loss or an
// OS crash can lose the last commits, never the file's consistency. The log is folded into the file
// only when Checkpoint asks for it, by a worker thread on a connection of its own (the caller never
// waits on its syncs), and when the store closes: the destructor flushes, joins the worker, then
// closes the last connection, which folds the log and removes it before returning.
//
// The player's store is kept whatever single rows hold: a row whose kind or value type is not what
// a getter asks for reads as that getter's default, reported once per key on the log (as a warning,
// which always reaches stderr). Only a file that is not a database, or whose prefs table is missing
// or has other columns, is set aside.
//
// Keys and values are arbitrary bytes (UTF-8 in practice), always passed as bound parameters.
// One thread uses a store at a time (the checkpoint worker has its own connection).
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

    // Every key with its kind and value as reads see them now (unflushed writes included), one line
    // each in key order: `key<TAB>kind<TAB>value`, bytes below 0x20, 0x7f and '\\' written as \xNN,
    // floats with all their digits. Two stores that read alike dump alike; for comparing stores and
    // for a fingerprint of one.
    std::string Dump() const;

    // Commits the writes made since the last successful commit. True when there was nothing to commit
    // or the commit succeeded; on failure the writes stay pending in memory and a later Flush
    // retries them all. Inside a hold it commits nothing and returns true: the outermost
    // ReleaseCommits commits.
    bool Flush() override;
    // Flushes when writes have been pending for the pending limit or longer (after a failed commit:
    // when the limit has passed since that attempt); true otherwise.
    bool FlushIfDue();
    // True while writes are kept in memory because the last commit failed, and always for a store
    // opened read-only: the player's progress is not reaching the disk.
    bool SavesFailing() const { return readOnly_ || commitsFailing_; }
    // True when the file could be read but not written.
    bool IsReadOnly() const { return readOnly_; }
    // Once the write-ahead log holds `minFrames` pages or more, asks the worker to fold it into the
    // file (without waiting for readers) and returns at once; commits go on meanwhile. Where no worker
    // can run, folds it here, which syncs. False when the request could not be made or an earlier
    // background checkpoint failed (reported here, once per failure); true otherwise.
    bool Checkpoint(int minFrames = 64);
    // Blocks until every checkpoint asked for so far has run. Not for a frame: tests and tools.
    void WaitForCheckpoints();
    // Background checkpoints that have run (0 where they run in the caller).
    int BackgroundCheckpoints() const;
    // Pages in the write-ahead log after the last commit (0 without one, and 0 once a checkpoint
    // has been asked for, until the next commit tells what is left).
    int WalFrames() const { return walFrames_; }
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
    // One key's write since the last successful commit; no value means deleted.
    struct PendingWrite {
        const char* kind = nullptr;
        std::variant<std::int64_t, double, std::string> value;
        bool deleted = false;
    };

    enum Statement { kGet, kHas, kSet, kDelete, kDeleteAll, kBegin, kCommit, kStatementCount };

    explicit PreferenceStore(sqlite3* db);
    static std::unique_ptr<PreferenceStore> Adopt(sqlite3* db, std::string* error);

    // Steps the cached `GET` statement for key: the statement (value in column 1) when the row has
    // `kind` and one of the two SQLite types, else null (reporting a mismatched row once).
    sqlite3_stmt* FindValue(std::string_view key, const char* kind, int sqlType, int altSqlType) const;
    void ReportBadValue(std::string_view key, const char* wanted, const std::string& storedKind,
                        int storedType) const;
    void CommitIfDue();
    bool BeginWriteIfNeeded();
    void LogFailure(std::string_view action, std::string_view key) const;
    // Records a write in the pending journal; the DB copy is made by the caller.
    void Remember(std::string_view key, PendingWrite write);
    // The pending write of `key`, or null when the file's row (if any) holds its value. Sets
    // `*absent` when the key is pending deletion.
    const PendingWrite* PendingFor(std::string_view key, bool* absent) const;
    // Opens a transaction and sends the whole pending journal again; false (rolled back) on failure.
    bool Replay();
    bool HasPending() const;
    // Records a write in the journal and copies it into the file's open transaction.
    void Apply(std::string_view key, PendingWrite write);
    // Binds a pending value as parameter 3 of the set statement and runs it.
    bool WriteRow(std::string_view key, const PendingWrite& write);
    // After a failed statement or commit: drops what the file's transaction holds and marks the
    // journal to be sent again.
    void AbandonTransaction();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    std::filesystem::path file_;
    std::filesystem::path setAsidePath_;
    bool persistent_ = false;
    bool readOnly_ = false;
    bool commitsFailing_ = false;
    // The file's open transaction lacks some of the journal: the next flush rolls it back and replays.
    bool replayNeeded_ = false;
    bool pendingDeleteAll_ = false;
    std::map<std::string, PendingWrite, std::less<>> pending_;
    int walFrames_ = 0;
    int holdDepth_ = 0;
    std::chrono::steady_clock::time_point pendingSince_{};
    std::chrono::milliseconds maxPending_{2000};
    std::function<void(std::string_view)> writeObserver_;
    // Started by the first checkpoint that is due; destroyed before db_ closes.
    std::unique_ptr<CheckpointWorker> checkpointer_;
    bool checkpointerUnavailable_ = false;
    // Keys whose mismatched row was reported; a write under the key forgets it.
    mutable std::set<std::string, std::less<>> reportedKeys_;
};

}  // namespace engine
