#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// A commit must never wait long on the game's thread; a second reader (a tool inspecting the file)
// only needs the lock for the instant the WAL index is being rebuilt.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";

// The order follows PreferenceStore::Statement.
constexpr std::array<const char*, 7> kStatementSql = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    // IMMEDIATE takes the write lock up front, so a competing writer shows up here rather than
    // half-way through the pending writes.
    "BEGIN IMMEDIATE",
    "COMMIT",
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement on scope exit so it never holds a read snapshot open between calls.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// How an existing file turned out on inspection.
enum class Verdict {
    Valid,      // our schema, sound data
    Empty,      // a database with no tables yet: the table is simply created
    NotAStore,  // garbage, damaged or foreign: moved aside
    Unusable,   // could not be inspected (permissions, locks, I/O): left alone
};

bool IsCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Verdict FromError(sqlite3* db, int rc, std::string* reason) {
    *reason = ErrorOf(db);
    return IsCorruptionCode(rc) ? Verdict::NotAStore : Verdict::Unusable;
}

// Runs `sql` and hands each row to `onRow`, which returns false to stop early.
template <typename OnRow>
int ForEachRow(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtHandle stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (!onRow(stmt.get())) return SQLITE_DONE;
    }
    return rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// Checks that `db` holds exactly the prefs table with sound rows. Reads only.
Verdict Inspect(sqlite3* db, std::string* reason) {
    std::string check;
    int rc = ForEachRow(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) {
        check = ColumnText(s, 0);
        return false;
    });
    if (rc != SQLITE_DONE) return FromError(db, rc, reason);
    if (check != "ok") {
        *reason = "damaged database: " + check;
        return Verdict::NotAStore;
    }

    std::vector<std::string> tables;
    rc = ForEachRow(
        db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
        [&](sqlite3_stmt* s) {
            tables.push_back(ColumnText(s, 0));
            return true;
        });
    if (rc != SQLITE_DONE) return FromError(db, rc, reason);
    if (tables.empty()) return Verdict::Empty;
    // Other tables (a tool's notes, a later version's extras) do not make the file any less the
    // player's store; only the prefs table itself must be what this code reads.
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        *reason = "no prefs table (tables:";
        for (const std::string& t : tables)
            *reason += " " + t;
        *reason += ")";
        return Verdict::NotAStore;
    }

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 0, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
    size_t index = 0;
    bool matches = true;
    rc = ForEachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        if (index >= std::size(kExpected)) {
            matches = false;
            return false;
        }
        const Column& want = kExpected[index++];
        matches = ColumnText(s, 1) == want.name && EqualsIgnoreCase(ColumnText(s, 2), want.type) &&
                  sqlite3_column_int(s, 3) == want.notNull && sqlite3_column_int(s, 5) == want.pk;
        return matches;
    });
    if (rc != SQLITE_DONE) return FromError(db, rc, reason);
    if (!matches || index != std::size(kExpected)) {
        *reason =
            "table prefs does not have the columns (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT "
            "NULL)";
        return Verdict::NotAStore;
    }

    // Single rows of the wrong kind are not checked here: each reads as its caller's default
    // (reported once), and the rest of the player's progress stays.
    return Verdict::Valid;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Companions SQLite keeps beside the database; moving the file without them would lose committed
// data still in the WAL, or let the fresh file pick up a journal that does not belong to it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path ChooseSetAsidePath(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
    for (int n = 1;; ++n) {
        const fs::path candidate = n == 1 ? base : WithSuffix(base, "-" + std::to_string(n));
        bool taken = PathExists(candidate);
        for (const char* companion : kCompanions)
            taken = taken || PathExists(WithSuffix(candidate, companion));
        if (!taken) return candidate;
    }
}

// Moves `file` and its companions aside; on failure says why and leaves the main file in place if
// it could not be moved.
std::optional<fs::path> SetAside(const fs::path& file, std::string* error) {
    const fs::path aside = ChooseSetAsidePath(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        *error = "could not move it aside to " + Quoted(aside) + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!PathExists(from)) continue;
        fs::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            *error =
                "moved it aside to " + Quoted(aside) + " but not its " + companion + " file: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// Cheap checks SQLite does not make, or makes only after touching companions: a non-database file,
// and an empty file beside a WAL (SQLite would delete such a WAL on open).
std::optional<std::string> ObviouslyNotAStore(const fs::path& file, std::uintmax_t size) {
    if (size == 0) {
        std::error_code ec;
        const auto walSize = fs::file_size(WithSuffix(file, "-wal"), ec);
        if (!ec && walSize > 0) return "empty database file beside a non-empty write-ahead log";
        return std::nullopt;
    }
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    constexpr std::uintmax_t kHeaderSize = 100;
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    if (!in)
        return size < kHeaderSize ? std::optional<std::string>("file too short for a database")
                                  : std::nullopt;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return "not an SQLite database";
    if (size < kHeaderSize) return "file too short for a database";
    return std::nullopt;
}

// Opens `file` read-write; `extraFlags` decides whether it may be created.
DbHandle OpenConnection(const fs::path& file, int extraFlags, std::string* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | extraFlags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        *error = ErrorOf(db.get());
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

bool Execute(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = message ? message : ErrorOf(db);
    sqlite3_free(message);
    return false;
}

// WAL: a reader (a tool looking at the file) never blocks the game's commit, and a commit appends
// to the log instead of rewriting pages, so a kill mid-write leaves the file sound.
// synchronous=FULL: a flush happens on pause, quit or after something the player earned, rarely
// enough that one fsync per flush is cheap, and a Flush that returned true must survive a power
// cut too. NORMAL would only guard against process death, and could drop the last flushes after
// an OS crash or a phone losing power.
bool MakeDurable(sqlite3* db, std::string* error) {
    std::string mode;
    const int rc = ForEachRow(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        mode = ColumnText(s, 0);
        return false;
    });
    if (rc != SQLITE_DONE) {
        *error = ErrorOf(db);
        return false;
    }
    if (!EqualsIgnoreCase(mode, "wal")) {
        // Some file systems cannot share the WAL index; the rollback journal still commits atomically.
        Log::Warning("Preference store: write-ahead log unavailable, using journal mode " + mode);
    }
    return Execute(db, "PRAGMA synchronous=FULL", error);
}

DbHandle OpenFresh(const fs::path& file, std::string* error) {
    DbHandle db = OpenConnection(file, SQLITE_OPEN_CREATE, error);
    if (!db) return nullptr;
    if (!MakeDurable(db.get(), error) || !Execute(db.get(), kCreateTable, error)) return nullptr;
    return db;
}

std::string MemoryFallbackNote() {
    return "preferences are kept in memory only and will not be saved this run";
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db) : db_(db) {}

PreferenceStore::~PreferenceStore() {
    holdDepth_ = 0;
    if (!Flush()) Log::Error("Preference store: unflushed writes lost on close");
    for (sqlite3_stmt*& stmt : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::Adopt(sqlite3* db, std::string* error) {
    static_assert(std::size(kStatementSql) == kStatementCount);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db));
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db, kStatementSql[static_cast<size_t>(i)], -1, SQLITE_PREPARE_PERSISTENT,
                               &store->statements_[i], nullptr) != SQLITE_OK) {
            *error = ErrorOf(db);
            return nullptr;  // the destructor finalizes and closes
        }
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    std::string error;
    if (rc != SQLITE_OK || !Execute(db.get(), kCreateTable, &error)) {
        Log::Error("Preference store: cannot create an in-memory store: " + ErrorOf(db.get()));
        return nullptr;
    }
    auto store = Adopt(db.release(), &error);
    if (!store) Log::Error("Preference store: cannot create an in-memory store: " + error);
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    const auto inMemory = [](const std::string& report, fs::path setAside = {}) {
        Log::Report(report);
        auto store = OpenInMemory();
        if (store) store->setAsidePath_ = std::move(setAside);
        return store;
    };
    const auto persistent = [&file](DbHandle db, fs::path setAside = {}) -> std::unique_ptr<PreferenceStore> {
        std::string error;
        auto store = Adopt(db.release(), &error);
        if (!store) {
            Log::Report("Preferences file " + Quoted(file) + " cannot be used (" + error + "); " +
                        MemoryFallbackNote());
            return OpenInMemory();
        }
        store->file_ = file;
        store->persistent_ = true;
        store->setAsidePath_ = std::move(setAside);
        return store;
    };

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            return inMemory("Preferences directory " + Quoted(file.parent_path()) + " cannot be created (" +
                            ec.message() + "); " + MemoryFallbackNote());
        }
    }

    std::string reason;
    Verdict verdict = Verdict::Empty;
    DbHandle db;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        verdict = Verdict::Empty;
    } else if (status.type() != fs::file_type::regular) {
        verdict = Verdict::Unusable;
        reason = ec ? ec.message() : "not a regular file";
    } else if (auto obvious = ObviouslyNotAStore(file, fs::file_size(file, ec))) {
        verdict = Verdict::NotAStore;
        reason = *obvious;
    } else {
        db = OpenConnection(file, 0, &reason);
        if (!db) {
            verdict = Verdict::Unusable;
        } else {
            // Until the file is known to be ours, closing it must not fold its WAL into it (or
            // delete the WAL): a file set aside keeps exactly the bytes it had.
            sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            verdict = Inspect(db.get(), &reason);
            if (verdict == Verdict::NotAStore || verdict == Verdict::Unusable) db.reset();
        }
    }

    switch (verdict) {
        case Verdict::Valid:
        case Verdict::Empty:
            if (db) {
                sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                if (!MakeDurable(db.get(), &reason) || !Execute(db.get(), kCreateTable, &reason)) {
                    return inMemory("Preferences file " + Quoted(file) + " cannot be used (" + reason +
                                    "); " + MemoryFallbackNote());
                }
            } else {
                db = OpenFresh(file, &reason);
                if (!db) {
                    return inMemory("Preferences file " + Quoted(file) + " cannot be created (" + reason +
                                    "); " + MemoryFallbackNote());
                }
            }
            return persistent(std::move(db));
        case Verdict::Unusable:
            return inMemory("Preferences file " + Quoted(file) + " cannot be opened (" + reason + "); " +
                            MemoryFallbackNote());
        case Verdict::NotAStore:
            break;
    }

    std::string error;
    const std::optional<fs::path> aside = SetAside(file, &error);
    const std::string head = "Preferences file " + Quoted(file) + " is not a valid store (" + reason + "); ";
    if (!aside) return inMemory(head + error + "; " + MemoryFallbackNote());
    db = OpenFresh(file, &error);
    if (!db) {
        return inMemory(head + "moved it aside to " + Quoted(*aside) +
                            ", but a fresh store cannot be created (" + error + "); " + MemoryFallbackNote(),
                        *aside);
    }
    Log::Report(head + "moved it aside to " + Quoted(*aside) + " and started a fresh store");
    return persistent(std::move(db), *aside);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* stmt = statements_[kHas];
    ResetOnExit reset(stmt);
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    return rc == SQLITE_ROW;
}

sqlite3_stmt* PreferenceStore::FindValue(std::string_view key, const char* kind, int sqlType,
                                        int altSqlType) const {
    sqlite3_stmt* stmt = statements_[kGet];
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LogFailure("read", key);
        return nullptr;
    }
    const std::string storedKind = ColumnText(stmt, 0);
    const int storedType = sqlite3_column_type(stmt, 1);
    if (storedKind == kind && (storedType == sqlType || storedType == altSqlType)) return stmt;
    ReportBadValue(key, kind, storedKind, storedType);
    return nullptr;
}

void PreferenceStore::ReportBadValue(std::string_view key, const char* wanted, const std::string& storedKind,
                                     int storedType) const {
    if (!reportedKeys_.insert(std::string(key)).second) return;
    const char* typeName = storedType == SQLITE_INTEGER ? "integer"
                           : storedType == SQLITE_FLOAT ? "real"
                           : storedType == SQLITE_TEXT  ? "text"
                           : storedType == SQLITE_BLOB  ? "blob"
                                                        : "null";
    const auto article = [](std::string_view word) { return word.starts_with('i') ? "an " : "a "; };
    Log::Warning("Preference store: '" + std::string(key) + "' holds " + article(typeName) + typeName +
                 " value of kind '" + storedKind + "' where " + article(wanted) + wanted +
                 " is read; the default is used");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    ResetOnExit reset(statements_[kGet]);
    sqlite3_stmt* row = FindValue(key, kKindInt, SQLITE_INTEGER, SQLITE_INTEGER);
    if (!row) return defaultValue;
    // Another tool may have written a wider integer: the nearest end of the range is the closest
    // value an int can hold, where a truncation would invent one.
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    return static_cast<int>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    ResetOnExit reset(statements_[kGet]);
    sqlite3_stmt* row = FindValue(key, kKindFloat, SQLITE_FLOAT, SQLITE_INTEGER);
    if (!row) return defaultValue;
    return static_cast<float>(sqlite3_column_double(row, 1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    ResetOnExit reset(statements_[kGet]);
    sqlite3_stmt* row = FindValue(key, kKindString, SQLITE_TEXT, SQLITE_TEXT);
    if (!row) return std::string(defaultValue);
    return ColumnText(row, 1);
}

bool PreferenceStore::BeginWriteIfNeeded() {
    CommitIfDue();
    if (!sqlite3_get_autocommit(db_)) return true;
    sqlite3_stmt* begin = statements_[kBegin];
    ResetOnExit reset(begin);
    if (sqlite3_step(begin) != SQLITE_DONE) return false;
    pendingSince_ = std::chrono::steady_clock::now();
    return true;
}

void PreferenceStore::CommitIfDue() {
    if (holdDepth_ > 0 || sqlite3_get_autocommit(db_)) return;
    if (std::chrono::steady_clock::now() - pendingSince_ >= maxPending_) Flush();
}

bool PreferenceStore::FlushIfDue() {
    if (holdDepth_ > 0 || sqlite3_get_autocommit(db_)) return true;
    if (std::chrono::steady_clock::now() - pendingSince_ < maxPending_) return true;
    return Flush();
}

void PreferenceStore::SetMaxPending(std::chrono::milliseconds limit) {
    maxPending_ = limit;
}

void PreferenceStore::SetWriteObserver(std::function<void(std::string_view)> observer) {
    writeObserver_ = std::move(observer);
}

void PreferenceStore::HoldCommits() {
    ++holdDepth_;
}

bool PreferenceStore::ReleaseCommits() {
    if (holdDepth_ == 0) return Flush();
    if (--holdDepth_ > 0) return true;
    return Flush();
}

sqlite3_stmt* PreferenceStore::StartSet(std::string_view key, const char* kind) {
    if (!BeginWriteIfNeeded()) {
        LogFailure("write", key);
        return nullptr;
    }
    sqlite3_stmt* stmt = statements_[kSet];
    BindText(stmt, 1, key);
    sqlite3_bind_text(stmt, 2, kind, -1, SQLITE_STATIC);
    return stmt;
}

void PreferenceStore::FinishSet(std::string_view key) {
    sqlite3_stmt* stmt = statements_[kSet];
    ResetOnExit reset(stmt);
    if (writeObserver_) writeObserver_(key);
    if (sqlite3_step(stmt) != SQLITE_DONE) LogFailure("write", key);
    reportedKeys_.erase(std::string(key));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (sqlite3_stmt* stmt = StartSet(key, kKindInt)) {
        sqlite3_bind_int64(stmt, 3, value);
        FinishSet(key);
    }
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("Preference store: refused to store NaN under '" + std::string(key) + "'");
        return;
    }
    if (sqlite3_stmt* stmt = StartSet(key, kKindFloat)) {
        sqlite3_bind_double(stmt, 3, static_cast<double>(value));
        FinishSet(key);
    }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (sqlite3_stmt* stmt = StartSet(key, kKindString)) {
        BindText(stmt, 3, value);
        FinishSet(key);
    }
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!BeginWriteIfNeeded()) {
        LogFailure("delete", key);
        return;
    }
    sqlite3_stmt* stmt = statements_[kDelete];
    ResetOnExit reset(stmt);
    BindText(stmt, 1, key);
    if (writeObserver_) writeObserver_(key);
    if (sqlite3_step(stmt) != SQLITE_DONE) LogFailure("delete", key);
}

void PreferenceStore::DeleteAll() {
    sqlite3_stmt* stmt = statements_[kDeleteAll];
    ResetOnExit reset(stmt);
    if (!BeginWriteIfNeeded()) {
        LogFailure("delete", "every key");
        return;
    }
    if (writeObserver_) writeObserver_("");
    if (sqlite3_step(stmt) != SQLITE_DONE) LogFailure("delete", "every key");
    reportedKeys_.clear();
}

bool PreferenceStore::Flush() {
    if (holdDepth_ > 0 || sqlite3_get_autocommit(db_)) return true;
    sqlite3_stmt* commit = statements_[kCommit];
    ResetOnExit reset(commit);
    if (writeObserver_) writeObserver_("COMMIT");
    if (sqlite3_step(commit) == SQLITE_DONE) return true;
    // A busy commit leaves the transaction open and can be retried; other failures roll it back.
    Log::Error(std::string("Preference store: flush failed: ") + sqlite3_errmsg(db_) +
               (sqlite3_get_autocommit(db_) ? " (pending writes lost)" : " (writes kept pending)"));
    return false;
}

void PreferenceStore::LogFailure(std::string_view action, std::string_view key) const {
    Log::Error("Preference store: cannot " + std::string(action) + " '" + std::string(key) +
               "': " + sqlite3_errmsg(db_));
}

}  // namespace engine
