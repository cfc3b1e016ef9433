#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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
// process killed before a flush loses exactly the writes made since the last one. Reads see the
// store's own unflushed writes. The destructor flushes. Nothing is cached in memory: every read
// goes to the file, so rows written by another connection are seen once that connection commits.
//
// Keys and values are arbitrary bytes (UTF-8 in practice), always passed as bound parameters.
// One thread uses a store at a time.
class PreferenceStore {
public:
    // Opens (creating it and its parent directories if needed) the store in `file`. Never fails:
    // a file that is not a valid store is renamed aside to `<file>.corrupt-YYYYMMDD-HHMMSS[-N]`
    // (with its -wal, -shm and -journal companions) and a fresh store takes its place; if no file
    // can be used at all, the store lives in memory for this run. Either case is reported once
    // through Log::Report. Returns null only if SQLite cannot even open an in-memory database.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    // A store that lives and dies with the object; Flush succeeds and persists nothing.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // True whatever the kind of the stored value.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // An absent key, or one stored with another kind, yields `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Replaces any value under `key`, whatever its kind. A failed write is logged and dropped.
    void SetInt(std::string_view key, int value);
    // NaN cannot be stored (SQLite turns it into NULL); it is refused and the old value kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Commits the writes made since the last flush. True when there was nothing to commit or the
    // commit succeeded; on failure the writes stay pending and a later Flush retries them.
    bool Flush();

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

    // Steps the cached `GET` statement for (key, kind); null when there is no such row.
    sqlite3_stmt* FindValue(std::string_view key, const char* kind) const;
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
};

}  // namespace engine
