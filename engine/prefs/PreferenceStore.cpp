#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
    // The full check, not quick_check: only it compares each index with its table, and a damaged key
    // index reads a stored key as absent or lets a second row under the same key in. The store is a
    // few KiB, so the check costs little at open.
    std::string check;
    int rc = ForEachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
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
// synchronous=NORMAL: a commit is handed to the operating system without waiting for the disk, so
// no frame waits on a sync and a killed process still loses nothing committed. Only a power loss
// or an OS crash can drop the last commits, and the log keeps the file consistent even then. The
// syncs happen at checkpoints, which a worker runs when the host asks (a pause) and at close.
bool UseWal(sqlite3* db, std::string* error) {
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
    return true;
}

bool MakeDurable(sqlite3* db, std::string* error) {
    return UseWal(db, error) && Execute(db, "PRAGMA synchronous=NORMAL", error);
}

// A brand-new file holds nothing of the player's, so making it (the switch to the log and the
// table) waits on no sync: the first login reaches the home screen without touching the disk. A
// power loss before the first checkpoint can at worst leave a torn new file, which the next start
// sets aside for a fresh one, losing only commits such a loss could take anyway; the first
// checkpoint's sync of the file makes its making durable along with everything folded in.
bool MakeFresh(sqlite3* db, std::string* error) {
    return Execute(db, "PRAGMA synchronous=OFF", error) && UseWal(db, error) && Execute(db, kCreateTable, error) &&
           Execute(db, "PRAGMA synchronous=NORMAL", error);
}

DbHandle OpenFresh(const fs::path& file, std::string* error) {
    DbHandle db = OpenConnection(file, SQLITE_OPEN_CREATE, error);
    if (!db || !MakeFresh(db.get(), error)) return nullptr;
    return db;
}

// A path as an SQLite URI: every byte outside the unreserved set is percent-encoded.
std::string FileUri(const fs::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// A connection that only reads `file`, for a store whose directory or file cannot be written. A
// WAL database needs its -shm index, which a read-only directory cannot get: then the file is read
// as immutable, which is sound only when no log with commits sits beside it.
DbHandle OpenReadOnly(const fs::path& file, std::string* reason) {
    const auto attempt = [&](std::string_view query) -> DbHandle {
        sqlite3* raw = nullptr;
        const std::string uri = FileUri(file, query);
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        DbHandle db(raw);
        if (rc != SQLITE_OK) {
            *reason = ErrorOf(db.get());
            return nullptr;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        if (Inspect(db.get(), reason) != Verdict::Valid) return nullptr;
        return db;
    };
    if (DbHandle db = attempt("mode=ro")) return db;
    std::error_code ec;
    const fs::path wal = WithSuffix(file, "-wal");
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return nullptr;
    return attempt("immutable=1");
}

std::string MemoryFallbackNote() {
    return "preferences are kept in memory only and will not be saved this run";
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db) : db_(db) {}

PreferenceStore::~PreferenceStore() {
    holdDepth_ = 0;
    if (!Flush())
        Log::Error("Preference store: " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                   " unsaved writes lost on close");
    // The worker's connection closes first, so this one is the last: its close folds the whole log
    // into the file, syncs it and removes the log.
    checkpointer_.reset();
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
    // Replaces SQLite's automatic checkpoint (which would sync inside a commit, on the frame's path):
    // the log is folded in only by Checkpoint and at close.
    sqlite3_wal_hook(db, &PreferenceStore::OnWalCommit, store.get());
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
    const auto persistent = [&file](DbHandle db, fs::path setAside = {},
                                    bool readOnly = false) -> std::unique_ptr<PreferenceStore> {
        std::string error;
        auto store = Adopt(db.release(), &error);
        if (!store) {
            Log::Report("Preferences file " + Quoted(file) + " cannot be used (" + error + "); " +
                        MemoryFallbackNote());
            return OpenInMemory();
        }
        store->file_ = file;
        store->persistent_ = true;
        store->readOnly_ = readOnly;
        store->setAsidePath_ = std::move(setAside);
        if (readOnly)
            Log::Report("Preferences file " + Quoted(file) +
                        " cannot be written; the progress in it is shown, but nothing is saved this run");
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
        if (verdict == Verdict::Unusable) {
            // A file the game may read but not write (a read-only directory cannot hold the log's
            // index): the player's progress is still shown.
            std::string readOnlyReason;
            if (DbHandle readOnly = OpenReadOnly(file, &readOnlyReason))
                return persistent(std::move(readOnly), {}, true);
        }
    }

    switch (verdict) {
        case Verdict::Valid:
        case Verdict::Empty:
            if (db) {
                sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                // SQLite opens a write-protected file for reading only, whatever was asked.
                if (verdict == Verdict::Valid && sqlite3_db_readonly(db.get(), "main") == 1)
                    return persistent(std::move(db), {}, true);
                // An empty file (the data directory's lock makes one) is made like a new one.
                const bool made = verdict == Verdict::Empty
                                      ? MakeFresh(db.get(), &reason)
                                      : MakeDurable(db.get(), &reason) && Execute(db.get(), kCreateTable, &reason);
                if (!made) {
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
    bool absent = false;
    if (PendingFor(key, &absent)) return true;
    if (absent) return false;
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

const PreferenceStore::PendingWrite* PreferenceStore::PendingFor(std::string_view key, bool* absent) const {
    const auto it = pending_.find(key);
    if (it == pending_.end()) {
        *absent = pendingDeleteAll_;
        return nullptr;
    }
    *absent = it->second.deleted;
    return it->second.deleted ? nullptr : &it->second;
}

namespace {

int SqlTypeOf(const std::variant<std::int64_t, double, std::string>& value) {
    return value.index() == 0 ? SQLITE_INTEGER : value.index() == 1 ? SQLITE_FLOAT : SQLITE_TEXT;
}

}  // namespace

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    bool absent = false;
    if (const PendingWrite* write = PendingFor(key, &absent)) {
        if (write->kind == kKindInt) return static_cast<int>(std::get<std::int64_t>(write->value));
        ReportBadValue(key, kKindInt, write->kind, SqlTypeOf(write->value));
        return defaultValue;
    }
    if (absent) return defaultValue;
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
    bool absent = false;
    if (const PendingWrite* write = PendingFor(key, &absent)) {
        if (write->kind == kKindFloat) return static_cast<float>(std::get<double>(write->value));
        ReportBadValue(key, kKindFloat, write->kind, SqlTypeOf(write->value));
        return defaultValue;
    }
    if (absent) return defaultValue;
    ResetOnExit reset(statements_[kGet]);
    sqlite3_stmt* row = FindValue(key, kKindFloat, SQLITE_FLOAT, SQLITE_INTEGER);
    if (!row) return defaultValue;
    return static_cast<float>(sqlite3_column_double(row, 1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    bool absent = false;
    if (const PendingWrite* write = PendingFor(key, &absent)) {
        if (write->kind == kKindString) return std::get<std::string>(write->value);
        ReportBadValue(key, kKindString, write->kind, SqlTypeOf(write->value));
        return std::string(defaultValue);
    }
    if (absent) return std::string(defaultValue);
    ResetOnExit reset(statements_[kGet]);
    sqlite3_stmt* row = FindValue(key, kKindString, SQLITE_TEXT, SQLITE_TEXT);
    if (!row) return std::string(defaultValue);
    return ColumnText(row, 1);
}

bool PreferenceStore::BeginWriteIfNeeded() {
    // While the file's transaction lacks part of the journal, new writes wait in the journal too:
    // the next flush sends everything in one transaction.
    if (replayNeeded_) return false;
    if (!sqlite3_get_autocommit(db_)) return true;
    sqlite3_stmt* begin = statements_[kBegin];
    ResetOnExit reset(begin);
    if (sqlite3_step(begin) == SQLITE_DONE) return true;
    if (!commitsFailing_) LogFailure("begin a write to", "the store");
    replayNeeded_ = true;
    return false;
}

bool PreferenceStore::HasPending() const {
    return pendingDeleteAll_ || !pending_.empty();
}

void PreferenceStore::CommitIfDue() {
    if (holdDepth_ > 0 || !HasPending()) return;
    if (std::chrono::steady_clock::now() - pendingSince_ >= maxPending_) Flush();
}

bool PreferenceStore::FlushIfDue() {
    if (holdDepth_ > 0 || !HasPending()) return true;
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

void PreferenceStore::Remember(std::string_view key, PendingWrite write) {
    if (!HasPending()) pendingSince_ = std::chrono::steady_clock::now();
    const auto it = pending_.find(key);
    if (it != pending_.end())
        it->second = std::move(write);
    else
        pending_.emplace(std::string(key), std::move(write));
    reportedKeys_.erase(std::string(key));
}

bool PreferenceStore::WriteRow(std::string_view key, const PendingWrite& write) {
    if (writeObserver_) writeObserver_(key);
    if (write.deleted) {
        sqlite3_stmt* stmt = statements_[kDelete];
        ResetOnExit reset(stmt);
        BindText(stmt, 1, key);
        return sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_stmt* stmt = statements_[kSet];
    ResetOnExit reset(stmt);
    BindText(stmt, 1, key);
    sqlite3_bind_text(stmt, 2, write.kind, -1, SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int64_t>(&write.value))
        sqlite3_bind_int64(stmt, 3, *i);
    else if (const auto* d = std::get_if<double>(&write.value))
        sqlite3_bind_double(stmt, 3, *d);
    else
        BindText(stmt, 3, std::get<std::string>(write.value));
    return sqlite3_step(stmt) == SQLITE_DONE;
}

void PreferenceStore::AbandonTransaction() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    replayNeeded_ = true;
}

void PreferenceStore::Apply(std::string_view key, PendingWrite write) {
    // Writes older than the pending limit are committed before this one joins the journal.
    CommitIfDue();
    Remember(key, std::move(write));
    if (!BeginWriteIfNeeded()) return;
    const PendingWrite& stored = pending_.find(key)->second;
    if (WriteRow(key, stored)) return;
    if (!commitsFailing_) LogFailure(stored.deleted ? "delete" : "write", key);
    AbandonTransaction();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Apply(key, PendingWrite{kKindInt, std::int64_t{value}, false});
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("Preference store: refused to store NaN under '" + std::string(key) + "'");
        return;
    }
    Apply(key, PendingWrite{kKindFloat, static_cast<double>(value), false});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Apply(key, PendingWrite{kKindString, std::string(value), false});
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Apply(key, PendingWrite{nullptr, std::int64_t{0}, true});
}

void PreferenceStore::DeleteAll() {
    CommitIfDue();
    if (!HasPending()) pendingSince_ = std::chrono::steady_clock::now();
    pending_.clear();
    pendingDeleteAll_ = true;
    reportedKeys_.clear();
    if (!BeginWriteIfNeeded()) return;
    sqlite3_stmt* stmt = statements_[kDeleteAll];
    ResetOnExit reset(stmt);
    if (writeObserver_) writeObserver_("");
    if (sqlite3_step(stmt) == SQLITE_DONE) return;
    if (!commitsFailing_) LogFailure("delete", "every key");
    AbandonTransaction();
}

bool PreferenceStore::Replay() {
    {
        sqlite3_stmt* begin = statements_[kBegin];
        ResetOnExit reset(begin);
        if (sqlite3_step(begin) != SQLITE_DONE) return false;
    }
    if (pendingDeleteAll_) {
        sqlite3_stmt* stmt = statements_[kDeleteAll];
        ResetOnExit reset(stmt);
        if (writeObserver_) writeObserver_("");
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            AbandonTransaction();
            return false;
        }
    }
    for (const auto& [key, write] : pending_) {
        if (!WriteRow(key, write)) {
            AbandonTransaction();
            return false;
        }
    }
    replayNeeded_ = false;
    return true;
}

bool PreferenceStore::Flush() {
    if (holdDepth_ > 0 || !HasPending()) return true;
    bool sent = true;
    if (replayNeeded_ || sqlite3_get_autocommit(db_)) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sent = Replay();
    }
    if (sent) {
        sqlite3_stmt* commit = statements_[kCommit];
        ResetOnExit reset(commit);
        if (writeObserver_) writeObserver_("COMMIT");
        if (sqlite3_step(commit) == SQLITE_DONE) {
            pending_.clear();
            pendingDeleteAll_ = false;
            if (commitsFailing_) Log::Warning("Preference store: saving again; the kept writes are committed");
            commitsFailing_ = false;
            return true;
        }
        // A busy commit leaves the transaction open and can be retried as it is; any other failure
        // has rolled it back (or would leave it half-known), so the journal is sent again next time.
        if (sqlite3_get_autocommit(db_) || (sqlite3_extended_errcode(db_) & 0xff) != SQLITE_BUSY)
            AbandonTransaction();
    }
    if (!commitsFailing_)
        Log::Error(std::string("Preference store: flush failed: ") +
                   (readOnly_ ? std::string("the file cannot be written") : std::string(sqlite3_errmsg(db_))) + " (" +
                   std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                   " writes kept in memory; every flush retries them)");
    commitsFailing_ = true;
    // FlushIfDue retries once the pending limit has passed again, not every frame.
    pendingSince_ = std::chrono::steady_clock::now();
    return false;
}

int PreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<PreferenceStore*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

bool PreferenceStore::Checkpoint(int minFrames) {
    if (!persistent_ || readOnly_) return true;
    bool ok = true;
    if (checkpointer_) {
        if (auto failure = checkpointer_->TakeFailure()) {
            Log::Warning("Preference store: background checkpoint failed: " + *failure);
            ok = false;
        }
    }
    if (walFrames_ < minFrames) return ok;
    if (!checkpointer_ && !checkpointerUnavailable_) {
        std::string error;
        checkpointer_ = CheckpointWorker::Start(file_, &error);
        if (!checkpointer_) {
            checkpointerUnavailable_ = true;
            Log::Warning("Preference store: checkpoints run in the game's thread: " + error);
        }
    }
    if (checkpointer_) {
        // The worker folds what is committed; pages of an open transaction here are not in the log yet.
        checkpointer_->Request();
        walFrames_ = 0;
        return ok;
    }
    // A checkpoint cannot run inside this connection's own write transaction; the next pause does it.
    if (!sqlite3_get_autocommit(db_)) return ok;
    int logFrames = 0;
    int folded = 0;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded) != SQLITE_OK) {
        Log::Warning(std::string("Preference store: checkpoint failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    if (folded >= logFrames) walFrames_ = 0;
    return ok;
}

void PreferenceStore::WaitForCheckpoints() {
    if (checkpointer_) checkpointer_->WaitIdle();
}

int PreferenceStore::BackgroundCheckpoints() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

void PreferenceStore::LogFailure(std::string_view action, std::string_view key) const {
    Log::Error("Preference store: cannot " + std::string(action) + " '" + std::string(key) +
               "': " + sqlite3_errmsg(db_));
}

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

void AppendDumpValue(std::string& out, const std::variant<std::int64_t, double, std::string>& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        out += buffer;
    } else {
        AppendEscaped(out, std::get<std::string>(value));
    }
}

}  // namespace

std::string PreferenceStore::Dump() const {
    std::map<std::string, std::pair<std::string, std::variant<std::int64_t, double, std::string>>, std::less<>> rows;
    if (!pendingDeleteAll_) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
            StmtHandle stmt(raw);
            while (sqlite3_step(raw) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_blob(raw, 0));
                std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
                const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                std::variant<std::int64_t, double, std::string> value;
                switch (sqlite3_column_type(raw, 2)) {
                    case SQLITE_INTEGER:
                        value = static_cast<std::int64_t>(sqlite3_column_int64(raw, 2));
                        break;
                    case SQLITE_FLOAT:
                        value = sqlite3_column_double(raw, 2);
                        break;
                    default: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(raw, 2));
                        value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
                        break;
                    }
                }
                rows[std::move(k)] = {kind ? kind : "", std::move(value)};
            }
        }
    }
    for (const auto& [key, write] : pending_) {
        if (write.deleted)
            rows.erase(key);
        else
            rows[key] = {write.kind ? write.kind : "", write.value};
    }
    std::string out;
    for (const auto& [key, row] : rows) {
        AppendEscaped(out, key);
        out += '\t';
        AppendEscaped(out, row.first);
        out += '\t';
        AppendDumpValue(out, row.second);
        out += '\n';
    }
    return out;
}

}  // namespace engine
