/*
 * Tests a typed key-value store kept in an SQLite file, mostly by writing through the store and
 * looking at the same file through a second, plain connection that sees committed data alone. A
 * fixture gives each file test its own directory and collects logged errors. Parametrised suites
 * feed it values to round-trip, damaged files and sudden process deaths, where a forked child runs
 * the store and the parent judges the file it leaves. The disk tests slip a shim under SQLite
 * before the store is opened, to refuse writes, count syncs by thread or kill the process at a
 * chosen sync.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// A plain connection, standing in for the other tools that share the file.
class RawDb {
public:
    // The default flags create a missing file and allow writes; callers that must leave the file
    // as it is pass SQLITE_OPEN_READONLY.
    explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, flags, nullptr), SQLITE_OK) << file;
        // The store may hold a lock for a moment, so a statement waits up to a second for it
        // instead of failing at once as busy.
        sqlite3_busy_timeout(db_, 1000);
    }
    // SQLite hands back a handle even when most opens fail, and it still has to be closed; closing
    // a null handle does nothing.
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }

    // Runs all the statements in the string, one after another. SQLite allocates the error text,
    // so it is released with sqlite3_free, which accepts null.
    void Exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Every column as text; NULL reads as "NULL".
    Rows Query(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The text is fetched before its length, because fetching may convert the value
                // and the byte count must be that of the converted text. Building the string from
                // the length keeps NUL bytes inside a value.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
                                      : "NULL");
            }
            rows.push_back(std::move(row));
        }
        // The loop ends on any code other than a row, so this tells a finished query from one that
        // broke off. After a failed prepare the statement is null, stepping it yields an error,
        // and finalizing it is harmless.
        EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// Returns the file's raw bytes; a file that cannot be opened reads as empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes have left its buffer
// when the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A unique directory per test, removed afterwards; log errors (where Report lands) are captured.
class PreferenceStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "colossus-prefs-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in the string itself, so afterwards the
        // pattern holds the name of the directory it made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The log's switch and sink belong to the whole process; the switch is remembered here and
        // put back in TearDown.
        logWasEnabled_ = Log::IsEnabled();
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }

    void TearDown() override {
        // The sink captured this fixture and must be gone before the fixture is.
        Log::SetSink({});
        Log::SetEnabled(logWasEnabled_);
        std::error_code ec;
        // The error_code form does not throw, so a directory that cannot be removed does not fail
        // a finished test.
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "prefs.db"; }

    // Open is expected to return a store whatever state the file is in; a test that cares about
    // recovery or fallback asks the store itself.
    std::unique_ptr<PreferenceStore> OpenFile() {
        auto store = PreferenceStore::Open(File());
        EXPECT_NE(store, nullptr);
        return store;
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    bool logWasEnabled_ = true;
};

// ---- Values ---------------------------------------------------------------------------------

using Value = std::variant<int, float, std::string>;

struct RoundTripCase {
    const char* name;
    std::string key;
    Value value;
};

// Calls the setter that matches the type held in the variant. The branches are if constexpr
// because each is compiled for every type: a plain if would also have to compile SetInt with a
// string.
void Store(PreferenceStore& store, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
        },
        value);
}

// Floats compare by bit pattern, so -0 and the exact rounding are checked too.
void ExpectStored(const PreferenceStore& store, const std::string& key, const Value& value) {
    // This assertion leaves only the helper, not the calling test; without the key the reads below
    // would just return their defaults.
    ASSERT_TRUE(store.HasKey(key));
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                // The default, -7, is not among the values tested, so a read that misses cannot
                // pass for a hit.
                EXPECT_EQ(store.GetInt(key, -7), v);
            }
            if constexpr (std::is_same_v<T, float>) {
                // With == a lost sign would go unnoticed, since -0.0f equals 0.0f; their bit
                // patterns differ.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, -7.0f)),
                          std::bit_cast<std::uint32_t>(v))
                    << store.GetFloat(key, -7.0f) << " vs " << v;
            }
            if constexpr (std::is_same_v<T, std::string>) {
                EXPECT_EQ(store.GetString(key, "default"), v);
            }
        },
        value);
}

class PreferenceStoreRoundTripTest : public PreferenceStoreFileTest,
                                     public ::testing::WithParamInterface<RoundTripCase> {};

// Checks the value twice: on the connection that wrote it, then on a new one after the first store
// is closed, when it can come only from the file.
TEST_P(PreferenceStoreRoundTripTest, ValueReadsBackBeforeAndAfterReopen) {
    const RoundTripCase& c = GetParam();
    {
        auto store = OpenFile();
        Store(*store, c.key, c.value);
        ExpectStored(*store, c.key, c.value);
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = OpenFile();
    ExpectStored(*reopened, c.key, c.value);
}

// The NUL case gives its length, 12 (6 + 1 + 5), because a string made from the literal alone
// would stop after "before". A float fits a double exactly, so even the smallest denormal has to
// return bit for bit. The names become parts of test names and so are plain letters.
INSTANTIATE_TEST_SUITE_P(
    Values, PreferenceStoreRoundTripTest,
    ::testing::Values(RoundTripCase{"Zero", "i", 0}, RoundTripCase{"Negative", "i", -42},
                      RoundTripCase{"IntMax", "i", INT_MAX}, RoundTripCase{"IntMin", "i", INT_MIN},
                      RoundTripCase{"FloatTenth", "f", 0.1f}, RoundTripCase{"FloatThird", "f", 1.0f / 3.0f},
                      RoundTripCase{"FloatMax", "f", std::numeric_limits<float>::max()},
                      RoundTripCase{"FloatDenormal", "f", std::numeric_limits<float>::denorm_min()},
                      RoundTripCase{"FloatNegativeZero", "f", -0.0f},
                      RoundTripCase{"FloatInfinity", "f", -std::numeric_limits<float>::infinity()},
                      RoundTripCase{"EmptyString", "s", std::string()},
                      RoundTripCase{"ChineseText", "s", std::string("金币：一千二百枚，第3关")},
                      RoundTripCase{"EmbeddedNul", "s", std::string("before\0after", 12)},
                      RoundTripCase{"SqlLookingText", "s", std::string("'); DROP TABLE prefs; --")},
                      RoundTripCase{"LongString", "s", std::string(200000, 'x')},
                      RoundTripCase{"EmptyKey", "", 5},
                      RoundTripCase{"ChineseKey", "Count关卡-第一章 'x'", std::string("值")}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStoreTest, MissingKeyOrOtherKindYieldsTheDefault) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetInt("int", 12);
    store->SetFloat("float", 12.0f);
    store->SetString("string", "12");  // looks like a number, still not an int

    enum Kind { None, Int, Float, String };
    // Each key is read through all three getters, so each kind is tried against each other kind:
    // "float" holds 12.0 yet GetInt must give -1, with no conversion between the two.
    const struct {
        const char* key;
        Kind holds;
    } cases[] = {{"missing", None}, {"int", Int}, {"float", Float}, {"string", String}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->HasKey(c.key), c.holds != None);
        EXPECT_EQ(store->GetInt(c.key, -1), c.holds == Int ? 12 : -1);
        EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.holds == Float ? 12.0f : -1.5f);
        EXPECT_EQ(store->GetString(c.key, "none"), c.holds == String ? "12" : "none");
    }
    // Without a default argument a missing key reads as zero or as the empty string.
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
}

TEST(PreferenceStoreTest, NanIsRefusedAndTheOldValueKept) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetFloat("volume", 0.75f);
    // SQLite stores NaN as NULL, which the value column does not allow, so the store has to turn
    // it down before it reaches the table.
    store->SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("volume", -1.0f), 0.75f);
    // A refused value is not a failed save: nothing is left pending that could make the flush
    // fail.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->IsPersistent());
}

// A default-constructed view has no data pointer; it still means the empty string, not NULL.
TEST(PreferenceStoreTest, NullStringViewsAreEmptyStrings) {
    auto store = PreferenceStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    // Binding a null pointer as text would give SQL NULL, so a view without data has to be turned
    // into an empty string for both the key and the value.
    store->SetString(std::string_view(), std::string_view());
    EXPECT_TRUE(store->HasKey(""));
    EXPECT_EQ(store->GetString("", "default"), "");
    EXPECT_EQ(store->GetString("missing", std::string_view()), "");
}

TEST_F(PreferenceStoreFileTest, OverwritingWithAnotherKindReplacesTheValue) {
    {
        auto store = OpenFile();
        store->SetInt("level", 5);
        ASSERT_TRUE(store->Flush());
        // The int is already committed, so this replaces a row in the file and not merely a
        // pending write; the reads below must see the change before any flush.
        store->SetString("level", "five");
        EXPECT_EQ(store->GetInt("level", -1), -1);
        EXPECT_EQ(store->GetString("level"), "five");
    }  // closing flushes
    auto reopened = OpenFile();
    EXPECT_EQ(reopened->GetInt("level", -1), -1);
    EXPECT_EQ(reopened->GetString("level"), "five");
    RawDb raw(File());
    // One row is expected: key is the primary key, and the new kind replaces the old row instead
    // of standing beside it.
    EXPECT_EQ(raw.Query("SELECT kind, value FROM prefs WHERE key = 'level'"), (Rows{{"string", "five"}}));
}

TEST_F(PreferenceStoreFileTest, DeleteKeyAndDeleteAllPersist) {
    {
        auto store = OpenFile();
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetString("c", "3");
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
        // Deleting a key that does not exist is allowed and must not make the flush fail.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = OpenFile();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "3");
        // The deletion shows at once in this store's reads, and the write after it must survive in
        // the same flush.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("after", 9);  // the store stays usable after clearing
        ASSERT_TRUE(store->Flush());
    }
    auto store = OpenFile();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 9);
}

// The dump lists what reads see, flushed or not, in key order with every kind and byte spelled out,
// so two stores that read alike dump alike whatever their commit history.
TEST_F(PreferenceStoreFileTest, TheDumpIsWhatReadsSeeInKeyOrder) {
    auto store = OpenFile();
    // Tab separates the dump's columns and newline its rows, so these bytes are written as \x09
    // and \x0a. The backslash becomes \x5c, so an escape in the dump cannot be mistaken for stored
    // text.
    store->SetString("b\tkey", "line\nbreak\\");
    store->SetInt("a", 7);
    // 0.1f is stored as the nearest double, so the dump shows 0.10000000149011612, the digits that
    // tell this float apart from the double 0.1.
    store->SetFloat("c", 0.1f);
    store->SetInt("gone", 1);
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("gone");
    store->SetInt("a", 8);  // not yet flushed
    const std::string expected =
        "a\tint\t8\n"
        "b\\x09key\tstring\tline\\x0abreak\\x5c\n"
        "c\tfloat\t0.10000000149011612\n";
    EXPECT_EQ(store->Dump(), expected);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(OpenFile()->Dump(), expected) << "a fresh connection dumps the same rows";
    store->DeleteAll();
    EXPECT_EQ(store->Dump(), "");
}

// Pending writes are one transaction of the store's own connection: visible to it at once, to
// another connection only after Flush; and the store reads what another connection committed.
TEST_F(PreferenceStoreFileTest, OtherConnectionsSeeOnlyFlushedWrites) {
    auto store = OpenFile();
    // Opened after the store, which has by then created the table that the count below needs.
    RawDb other(File());
    const std::string countA = "SELECT count(*) FROM prefs WHERE key = 'a'";

    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(other.Query(countA), (Rows{{"0"}}));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(other.Query(countA), (Rows{{"1"}}));

    // SQLite allows one writer at a time, so the tool writes only after the flush above has ended
    // the store's transaction.
    other.Exec(
        "INSERT INTO prefs(key, kind, value) VALUES('fromTool', 'int', 77), ('wide', 'int', 1099511627776)");
    EXPECT_EQ(store->GetInt("fromTool"), 77);
    // 1099511627776 is 2^40, whose low 32 bits are all zero: cutting it down to an int would give
    // 0, so INT_MAX shows that the value is clamped.
    EXPECT_EQ(store->GetInt("wide", -1), INT_MAX);  // the nearest int, never a truncated one
    EXPECT_TRUE(store->Flush());               // nothing pending
}

// The world holds its store by its durable side only and commits it at the host's safe points.
TEST_F(PreferenceStoreFileTest, TheWorldCommitsItsStoreAtEachSafePoint) {
    // Each entry does one thing that must commit the store. It takes the owning pointer by
    // reference because the last entry destroys the world itself.
    const struct {
        const char* name;
        void (*safePoint)(std::unique_ptr<World>& world);
    } cases[] = {
        {"pause", [](std::unique_ptr<World>& w) { w->SetApplicationPaused(true); }},
        {"replacing the store", [](std::unique_ptr<World>& w) { w->SetPreferenceStore(PreferenceStore::OpenInMemory()); }},
        {"quit", [](std::unique_ptr<World>& w) { w->Quit(); }},
        {"the world's end", [](std::unique_ptr<World>& w) { w.reset(); }},
    };
    std::unique_ptr<RawDb> other;
    int n = 0;
    for (const auto& c : cases) {
        auto world = std::make_unique<World>();
        auto store = OpenFile();
        // Made after the first store has created the table, then kept through all cases so that it
        // watches from outside any world's store.
        if (!other) other = std::make_unique<RawDb>(File());
        // Ownership moves into the world on the next line; the plain pointer is kept just to check
        // that the world holds this very store.
        PreferenceStore* raw = store.get();
        world->SetPreferenceStore(std::move(store));
        ASSERT_EQ(world->prefs(), raw) << c.name;
        // All cases share one file, so each writes a key of its own; an old key would already be
        // counted as committed.
        const std::string key = "k" + std::to_string(++n);
        world->prefs()->SetInt(key, n);
        const std::string count = "SELECT count(*) FROM prefs WHERE key = '" + key + "'";
        EXPECT_EQ(other->Query(count), (Rows{{"0"}})) << c.name << ": pending until a safe point";
        c.safePoint(world);
        EXPECT_EQ(other->Query(count), (Rows{{"1"}})) << c.name;
    }
}

TEST_F(PreferenceStoreFileTest, FileHasExactlyTheSharedSchemaInWalMode) {
    // Neither "a" nor "b" exists yet, so Open must create the directories on the way to the file.
    const fs::path nested = dir_ / "a" / "b" / "prefs.db";
    {
        auto store = PreferenceStore::Open(nested);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->FilePath(), nested);
        store->SetInt("i", 3);
        store->SetFloat("f", 1.5f);
        store->SetString("s", "text");
        ASSERT_TRUE(store->Flush());
    }
    RawDb raw(nested, SQLITE_OPEN_READONLY);
    // The filter leaves out the index SQLite makes by itself for the primary key; apart from that,
    // prefs must be the sole object.
    EXPECT_EQ(raw.Query("SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_autoindex%'"),
              (Rows{{"table", "prefs"}}));
    // cid, name, type, notnull, default, pk
    EXPECT_EQ(raw.Query("PRAGMA table_info(prefs)"), (Rows{{"0", "key", "TEXT", "0", "NULL", "1"},
                                                           {"1", "kind", "TEXT", "1", "NULL", "0"},
                                                           {"2", "value", "", "1", "NULL", "0"}}));
    // The value column has no declared type, so SQLite keeps what it is given: typeof shows a
    // real, an integer and a text side by side in one column.
    EXPECT_EQ(
        raw.Query("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
        (Rows{{"f", "float", "real", "1.5"}, {"i", "int", "integer", "3"}, {"s", "string", "text", "text"}}));
    // WAL mode is recorded in the file itself, so a new connection that never asked for it reports
    // it too.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (Rows{{"wal"}}));
    EXPECT_TRUE(errors_.empty());
}

// ---- Process death --------------------------------------------------------------------------

enum class Death { Exit, Kill };

class PreferenceStoreKillTest : public PreferenceStoreFileTest,
                                public ::testing::WithParamInterface<Death> {};

TEST_P(PreferenceStoreKillTest, OnlyUnflushedWritesAreLost) {
    // The store is opened after the fork, in the child alone, because an SQLite connection must
    // not be carried across a fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No gtest assertions here: the child reports through its fate only.
        auto store = PreferenceStore::Open(File());
        // Codes 3 and 4 tell a store that did not open from a flush that failed; the parent prints
        // the status it got.
        if (!store || !store->IsPersistent()) _exit(3);
        store->SetInt("coins", 100);
        store->SetString("name", "勇者");
        store->SetInt("doomed", 1);
        if (!store->Flush()) _exit(4);
        // The unflushed part has one change of each sort, an overwrite, a new key and a delete,
        // and all three must be undone together.
        store->SetInt("coins", 999);
        store->SetString("unflushed", "x");
        store->DeleteKey("doomed");
        if (GetParam() == Death::Kill) kill(getpid(), SIGKILL);
        _exit(0);  // skips the destructor, like a crash would
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam() == Death::Kill) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    auto store = OpenFile();
    // The log left behind by a dead process is normal and is read on opening; it must not count as
    // damage.
    EXPECT_FALSE(store->WasRecovered());
    EXPECT_TRUE(errors_.empty());
    // 999 was written in a transaction that never committed, so the flushed 100 is what remains.
    EXPECT_EQ(store->GetInt("coins"), 100);
    EXPECT_EQ(store->GetString("name"), "勇者");
    EXPECT_TRUE(store->HasKey("doomed"));
    EXPECT_FALSE(store->HasKey("unflushed"));
    RawDb raw(File(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.Query("PRAGMA integrity_check"), (Rows{{"ok"}}));
}

INSTANTIATE_TEST_SUITE_P(Death, PreferenceStoreKillTest, ::testing::Values(Death::Exit, Death::Kill),
                         [](const ::testing::TestParamInfo<Death>& info) {
                             return info.param == Death::Kill ? std::string("SigKill") : std::string("Exit");
                         });

// ---- Invalid files --------------------------------------------------------------------------

std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. A shorter
    // result is the beginning of a longer one.
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

void MakeDatabase(const fs::path& file, const std::string& sql) {
    // The connection is a temporary and closes at the end of the statement, so the finished file
    // can then be read or copied.
    RawDb(file).Exec(sql);
}

// One way to spoil a file: make leaves at the given path something the store must refuse to open
// as its own.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& file);
};

// Three sorts of file are covered: bytes that are no database, stores damaged after they were
// written, and sound databases whose tables are not the store's. All must end the same way, set
// aside whole with a fresh store in their place.
const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }},
    {"TooShortForAHeader", [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0abc", 19)); }},
    {"TruncatedStore",
     [](const fs::path& f) {
         {
             // 400 values of 300 bytes make about 120000 bytes of data, many pages, so cutting the
             // file in half is sure to remove some that are in use.
             auto store = PreferenceStore::Open(f);
             for (int i = 0; i < 400; ++i)
                 store->SetString("key" + std::to_string(i), std::string(300, 'v'));
         }
         ASSERT_FALSE(fs::exists(fs::path(f.string() + "-wal")));  // all of it is in the main file
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"DamagedKeyIndex",
     [](const fs::path& f) {
         {
             auto store = PreferenceStore::Open(f);
             for (int i = 0; i < 400; ++i)
                 store->SetInt("key" + std::to_string(i), i);
         }
         long page = 0, pageSize = 0;
         {
             // The page number and size are read first and the connection closed, so SQLite does
             // not have the file open when its bytes are overwritten.
             RawDb raw(f);
             page = std::stol(
                 raw.Query("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'")
                     .at(0)
                     .at(0));
             pageSize = std::stol(raw.Query("PRAGMA page_size").at(0).at(0));
         }
         // Only the index is hit: a scan of the rows alone would find nothing wrong.
         std::fstream file(f, std::ios::binary | std::ios::in | std::ios::out);
         // Pages are numbered from 1, so page 3 of 4096 bytes starts at 8192. The stream is opened
         // for both reading and writing, since writing alone would empty the file.
         file.seekp((page - 1) * pageSize);
         file << Garbage(static_cast<size_t>(pageSize));
     }},
    {"DamagedIndexEntry",
     [](const fs::path& f) {
         {
             auto store = PreferenceStore::Open(f);
             for (const char* key : {"alpha", "bravo", "charlie", "delta", "echo"})
                 store->SetInt(key, 1);
         }
         long page = 0, pageSize = 0;
         {
             RawDb raw(f);
             page = std::stol(
                 raw.Query("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'")
                     .at(0)
                     .at(0));
             pageSize = std::stol(raw.Query("PRAGMA page_size").at(0).at(0));
         }
         // One byte of one key in the key index: every page stays well-formed (a quick check passes),
         // but "bravo" now reads as absent and a second "bravo" row could be inserted.
         std::string bytes = ReadBytes(f);
         // The search starts at the index page because the same text also stands in the table's
         // own row, which must stay as it is. The check below makes sure that the hit lies within
         // that one page.
         const size_t at = bytes.find("bravo", static_cast<size_t>((page - 1) * pageSize));
         ASSERT_LT(at, static_cast<size_t>(page * pageSize));
         // "bravo" becomes "bravx", which still sorts between "alpha" and "charlie", so the page
         // keeps its order and its length.
         bytes[at + 4] = 'x';
         WriteBytes(f, bytes);
         // Makes sure the damage is of the hidden sort: a quick check does not compare the index
         // with the rows, so it has to pass here.
         ASSERT_EQ(RawDb(f).Query("PRAGMA quick_check"), (Rows{{"ok"}}));
     }},
    {"PrefsTableMissingKind",
     [](const fs::path& f) {
         MakeDatabase(f,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL);"
                      "INSERT INTO prefs VALUES('coins', 5)");
     }},
    {"PrefsValueWithAffinity",
     [](const fs::path& f) {
         // A column declared INTEGER turns text that looks like a number into one, so the string
         // "12" would come back as an integer; a table with such a column cannot be used.
         MakeDatabase(f,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value INTEGER NOT NULL)");
     }},
    {"ForeignTable",
     [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores(player TEXT, points INTEGER)"); }},
};

class PreferenceStoreCorruptTest : public PreferenceStoreFileTest,
                                   public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferenceStoreCorruptTest, FileIsSetAsideIntactAndAFreshStorePersists) {
    GetParam().make(File());
    // An assertion that fails inside make returns from make alone, so the test has to stop here by
    // itself if the file was not prepared.
    ASSERT_FALSE(HasFatalFailure());
    // Taken before the store sees the file; the copy set aside must match it byte for byte, so
    // inspecting the file may not alter it.
    const std::string original = ReadBytes(File());
    fs::path aside;
    {
        auto store = OpenFile();
        ASSERT_TRUE(store->WasRecovered());
        EXPECT_TRUE(store->IsPersistent());
        aside = store->SetAsidePath();
        EXPECT_EQ(aside.parent_path(), dir_);
        // The name is the old one with .corrupt- and two groups of eight and six digits, and it
        // stays in the same directory.
        EXPECT_TRUE(
            std::regex_match(aside.filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
            << aside;
        EXPECT_EQ(ReadBytes(aside), original);

        // One message per recovery, naming both the file that was refused and the place where its
        // contents now lie.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(File().string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(aside.string()), std::string::npos) << errors_[0];

        // The case without a kind column holds a row for "coins", and even that must not be
        // carried over into the new store.
        EXPECT_FALSE(store->HasKey("coins"));
        store->SetInt("coins", 7);
    }
    auto reopened = OpenFile();
    // The replacement is a valid store, so opening it again must not trigger a second recovery or
    // another message.
    EXPECT_FALSE(reopened->WasRecovered());
    EXPECT_EQ(reopened->GetInt("coins"), 7);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ReadBytes(aside), original);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) {
                             return std::string(info.param.name);
                         });

// The player's store is kept whatever single rows or extra tables hold: each bad row reads as its
// caller's default, reported once by key, and every other value stays.
TEST_F(PreferenceStoreFileTest, BadRowsAndExtraTablesKeepThePlayersStore) {
    MakeDatabase(File(),
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                 "CREATE TABLE notes(text TEXT);"
                 "INSERT INTO prefs VALUES('GA-ChapterIndex', 'int', 7), ('Weapon-98k', 'int', 1),"
                 "('Currency_Gold', 'int', 'lots'), ('GA-LoginTimes', 'float', 1.5),"
                 "('rich', 'int', 3000000000), ('poor', 'int', -3000000000), ('speed', 'double', 1.5),"
                 "('name', 'string', 42)");
    // Declared before the store, so it is still alive if the store logs while closing; the sink
    // below replaces the fixture's and fills this list as well.
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
        if (level == LogLevel::Error) errors_.emplace_back(line);
    });
    auto store = OpenFile();
    EXPECT_FALSE(store->WasRecovered());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(store->GetInt("GA-ChapterIndex"), 7);
    EXPECT_EQ(store->GetInt("Weapon-98k"), 1);
    // 3000000000 is above the largest int, 2147483647, and is clamped to it; -3000000000 is
    // clamped to the smallest. Neither counts as a bad row, as the number of warnings below
    // confirms.
    EXPECT_EQ(store->GetInt("rich"), INT_MAX);
    EXPECT_EQ(store->GetInt("poor"), INT_MIN);

    const struct {
        const char* key;
        int asInt;
    } bad[] = {{"Currency_Gold", -1}, {"GA-LoginTimes", -1}, {"speed", -1}, {"name", -1}};
    // Four keys, two getters and two passes make sixteen reads of the wrong kind, yet only four
    // warnings may come of them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& b : bad) {
            SCOPED_TRACE(b.key);
            // The row exists even though its value cannot be read as asked, so HasKey stays true.
            EXPECT_TRUE(store->HasKey(b.key));
            EXPECT_EQ(store->GetInt(b.key, -1), b.asInt);
            EXPECT_EQ(store->GetString(b.key, "none"), "none");
        }
    }
    ASSERT_EQ(warnings.size(), std::size(bad)) << "one line per key, once";
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_NE(warnings[i].find(std::string("'") + bad[i].key + "'"), std::string::npos) << warnings[i];
    EXPECT_EQ(store->GetFloat("GA-LoginTimes"), 1.5f) << "the row is kept for a reader of its own kind";

    // Writing the key mends it; a later mismatch is reported afresh.
    store->SetInt("Currency_Gold", 200);
    EXPECT_EQ(store->GetInt("Currency_Gold"), 200);
    store->SetString("Currency_Gold", "x");
    // The key now holds a string, a new mismatch after a good write, so the count goes from 4 to
    // 5.
    EXPECT_EQ(store->GetInt("Currency_Gold", -1), -1);
    EXPECT_EQ(warnings.size(), std::size(bad) + 1);
    ASSERT_TRUE(store->Flush());
    RawDb raw(File(), SQLITE_OPEN_READONLY);
    // The extra table is still there and can be queried: the store neither dropped it nor refused
    // the file because of it.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM notes"), (Rows{{"0"}}));
}

// ---- Short transactions ---------------------------------------------------------------------

TEST_F(PreferenceStoreFileTest, PendingWritesAreCommittedOnceTheyReachThePendingLimit) {
    auto store = OpenFile();
    RawDb other(File());
    const std::string count = "SELECT count(*) FROM prefs";

    store->SetInt("a", 1);
    // True here means that nothing has gone wrong, not that something was committed; the next line
    // shows the write still pending.
    EXPECT_TRUE(store->FlushIfDue());
    EXPECT_EQ(other.Query(count), (Rows{{"0"}})) << "younger than 2 s: still pending";

    // With a limit of zero a pending write is due at the very next look, so the test needs no
    // waiting.
    store->SetMaxPending(std::chrono::milliseconds(0));
    EXPECT_TRUE(store->FlushIfDue());
    EXPECT_EQ(other.Query(count), (Rows{{"1"}}));

    store->SetInt("b", 2);
    store->SetInt("c", 3);  // "b" has reached the limit: committed before "c" is written
    EXPECT_EQ(other.Query(count), (Rows{{"2"}}));
    // Once the frame's FlushIfDue has run, another connection can write: no long write lock.
    EXPECT_TRUE(store->FlushIfDue());
    // This needs the write lock, which the store would still hold if "c" were pending; the busy
    // timeout would then run out and the statement fail.
    other.Exec("INSERT INTO prefs VALUES('tool', 'int', 9)");
    EXPECT_EQ(store->GetInt("tool"), 9);
}

TEST_F(PreferenceStoreFileTest, HeldCommitsMakeOneTransactionWhateverFlushesHappenInside) {
    auto store = OpenFile();
    RawDb other(File());
    std::vector<std::string> seen;
    // The observer hears the key of each write and the word COMMIT for each commit, so the list
    // shows their order as well as their number.
    store->SetWriteObserver([&](std::string_view what) { seen.emplace_back(what); });
    // With no hold, a limit of zero would commit "gold" before "weapon" is written; that makes the
    // hold the one thing keeping them together.
    store->SetMaxPending(std::chrono::milliseconds(0));

    store->HoldCommits();
    store->SetInt("gold", 200);
    // Inside a hold a flush reports success but commits nothing; the commit is left to the
    // outermost release.
    EXPECT_TRUE(store->Flush());
    store->HoldCommits();  // nested
    store->SetInt("weapon", 1);
    // Two holds are open, so this release leaves one and must not commit yet.
    EXPECT_TRUE(store->ReleaseCommits());
    EXPECT_TRUE(store->FlushIfDue());
    EXPECT_EQ(other.Query("SELECT count(*) FROM prefs"), (Rows{{"0"}}));
    // The last release commits both writes at once: the count goes from 0 to 2, and a single
    // COMMIT is seen.
    EXPECT_TRUE(store->ReleaseCommits());
    EXPECT_EQ(other.Query("SELECT count(*) FROM prefs"), (Rows{{"2"}}));
    EXPECT_EQ(seen, (std::vector<std::string>{"gold", "weapon", "COMMIT"}));
}

// Data committed only to the WAL is part of the file: it must travel with it, not be folded in or
// dropped while the file is inspected.
TEST_F(PreferenceStoreFileTest, SetAsideTakesTheWalAlongWithItsData) {
    {
        RawDb foreign(File());
        // The last connection to close normally folds the log into the file and deletes it;
        // switching that off leaves the rows in the -wal file.
        sqlite3_db_config(foreign.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        foreign.Exec(
            "PRAGMA journal_mode=WAL; CREATE TABLE scores(player TEXT, points INTEGER);"
            "INSERT INTO scores VALUES('ann', 30)");
    }
    const fs::path wal = File().string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string walBytes = ReadBytes(wal);

    auto store = OpenFile();
    ASSERT_TRUE(store->WasRecovered());
    const fs::path aside = store->SetAsidePath();
    // SQLite finds a log by the database's name plus -wal, so the log has to be renamed along with
    // the file or its rows would be lost to it.
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), walBytes);
    RawDb recovered(aside, SQLITE_OPEN_READONLY);
    // Reading the row back shows that the file and the log set aside still work as a pair.
    EXPECT_EQ(recovered.Query("SELECT player, points FROM scores"), (Rows{{"ann", "30"}}));
}

// An empty file holds nothing and is simply used; beside a WAL it may be the only sign of data
// that SQLite would discard on open.
TEST_F(PreferenceStoreFileTest, EmptyFileIsUsedUnlessAWalSitsBesideIt) {
    WriteBytes(File(), "");
    {
        auto store = OpenFile();
        EXPECT_FALSE(store->WasRecovered());
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("a", 1);
    }
    EXPECT_EQ(OpenFile()->GetInt("a"), 1);
    EXPECT_TRUE(errors_.empty());

    // Starts over with a new empty file; the stores above have closed, and the log beside it is
    // written by the test itself.
    fs::remove(File());
    WriteBytes(File(), "");
    const std::string walBytes = Garbage(4096);
    WriteBytes(File().string() + "-wal", walBytes);
    auto store = OpenFile();
    ASSERT_TRUE(store->WasRecovered());
    EXPECT_EQ(ReadBytes(store->SetAsidePath().string() + "-wal"), walBytes);
}

TEST_F(PreferenceStoreFileTest, RepeatedRecoveryNeverOverwritesAnEarlierSetAside) {
    const std::string first = Garbage(1000), second = Garbage(2000);
    WriteBytes(File(), first);
    // The store is a temporary and closes at the end of the statement, so the file is free to be
    // overwritten below.
    const fs::path firstAside = OpenFile()->SetAsidePath();
    WriteBytes(File(), second);
    const fs::path secondAside = OpenFile()->SetAsidePath();

    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    // Both recoveries can fall within the same second, when a name built from the time alone would
    // be the same twice; the second must find another one.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadBytes(firstAside), first);
    EXPECT_EQ(ReadBytes(secondAside), second);
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PreferenceStoreFileTest, UnusableLocationFallsBackToMemory) {
    WriteBytes(dir_ / "blocker", "a file where a directory should be");
    // The parent of this path is an ordinary file, so the directory can be neither found nor
    // created.
    auto store = PreferenceStore::Open(dir_ / "blocker" / "prefs.db");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->WasRecovered());
    EXPECT_TRUE(store->FilePath().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("memory"), std::string::npos) << errors_[0];

    store->SetString("name", "still works");
    // A flush in memory succeeds, so a caller can go on as usual; IsPersistent is what tells that
    // nothing reaches a file.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetString("name"), "still works");
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a directory should be");
}

// ---- Disk faults ----------------------------------------------------------------------------

// A VFS over the default one that can make every write fail as a full disk does, and counts the
// syncs that reach the disk, telling those made on the test's own thread (the game's frame thread)
// from those of the store's checkpoint worker. It can also kill the process at the worker's Nth sync.
// Registered as the default for the test's lifetime, so the store uses it.
struct ShimFile {
    // SQLite knows the file by a pointer to this first member, so it has to stay first for the
    // casts between the two types to hold.
    sqlite3_file base;
    // Points at the underlying VFS's own file object, which lies further on in the same block of
    // memory SQLite allocated.
    sqlite3_file* real;
};

// SQLite calls plain function pointers, which cannot capture anything, so the whole state is
// static. The counters and the full switch are atomic because the checkpoint worker uses them at
// the same time as the test's thread.
struct DiskShim {
    static inline std::atomic<bool> full = false;
    static inline std::atomic<int> syncs = 0;
    static inline std::atomic<int> callerSyncs = 0;
    static inline std::atomic<int> workerSyncs = 0;
    static inline int killAtWorkerSync = 0;  // 0: never
    static inline std::thread::id caller;
    static inline sqlite3_vfs* lower = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods io{};

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

    static void Install() {
        lower = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so the functions not replaced below remain those of the underlying
        // VFS.
        vfs = *lower;
        vfs.zName = "colossus-test-disk";
        vfs.pNext = nullptr;
        // Room for the wrapper and the underlying file object, with 16 spare bytes because Open
        // moves that object up to a multiple of 16.
        vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + lower->szOsFile + 16;
        vfs.xOpen = &Open;
        // The underlying functions are given their own VFS rather than the shim, as they expect to
        // find their own data behind that pointer.
        vfs.xDelete = [](sqlite3_vfs*, const char* name, int dirSync) { return lower->xDelete(lower, name, dirSync); };
        vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return lower->xAccess(lower, name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return lower->xFullPathname(lower, name, n, out);
        };
        // Version 2 includes the shared-memory calls WAL mode needs and stops short of the
        // memory-mapped reads of version 3, so page reads come through xRead.
        io.iVersion = 2;
        io.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = Real(f);
            const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
            f->pMethods = nullptr;
            return rc;
        };
        io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
        io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            // Writes alone are refused; reads still work, so a test can look at the committed rows
            // while the disk is full.
            return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); };
        io.xSync = [](sqlite3_file* f, int flags) {
            ++syncs;
            // Counts the sync for the thread that makes it. The worker's count starts at 1, so a
            // killAtWorkerSync of 0 never matches, and the kill comes before the call is passed
            // on: the sync it names does not happen.
            if (std::this_thread::get_id() == caller) {
                ++callerSyncs;
            } else if (++workerSyncs == killAtWorkerSync) {
                kill(getpid(), SIGKILL);
            }
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
        io.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); };
        io.xFileControl = [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); };
        io.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
        io.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        };
        io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        io.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        io.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
        // Static state outlives a test, so it is reset here, before the shim is registered and can
        // be called. The thread that installs it counts as the caller.
        full = false;
        syncs = 0;
        callerSyncs = 0;
        workerSyncs = 0;
        killAtWorkerSync = 0;
        caller = std::this_thread::get_id();
        // The 1 makes this the default VFS, so connections opened from now on without naming one
        // go through it, the test's own included.
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
    }

    static void Remove() { sqlite3_vfs_unregister(&vfs); }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* shim = reinterpret_cast<ShimFile*>(f);
        const auto address = reinterpret_cast<std::uintptr_t>(shim + 1);
        // Rounds the address up to a multiple of 16, since the underlying object may need that
        // alignment: an address ending in 0x08 moves on to 0x10, and one already aligned stays.
        shim->real = reinterpret_cast<sqlite3_file*>((address + 15) & ~std::uintptr_t{15});
        shim->real->pMethods = nullptr;
        f->pMethods = nullptr;
        const int rc = lower->xOpen(lower, name, shim->real, flags, outFlags);
        // SQLite calls xClose if pMethods is set, even after a failed open. The shim therefore
        // sets its own exactly when the underlying VFS did, so there is something to close.
        if (shim->real->pMethods) f->pMethods = &io;
        return rc;
    }
};

class PreferenceStoreDiskTest : public PreferenceStoreFileTest {
protected:
    void SetUp() override {
        PreferenceStoreFileTest::SetUp();
        // Installed before the test opens its store, because a connection keeps the VFS it was
        // opened with.
        DiskShim::Install();
    }
    void TearDown() override {
        DiskShim::Remove();
        PreferenceStoreFileTest::TearDown();
    }

    // A new connection for each call, which sees committed rows and none of the store's pending
    // ones.
    Rows Committed() { return RawDb(File(), SQLITE_OPEN_READONLY).Query("SELECT key, value FROM prefs ORDER BY key"); }
};

// A full disk loses nothing: the store keeps every write since its last commit, reads keep seeing
// them, and the first flush after space returns commits them all. The failure is told once, not at
// every retry.
TEST_F(PreferenceStoreDiskTest, AFullDiskKeepsPendingWritesUntilSpaceReturns) {
    auto store = OpenFile();
    store->SetInt("boss", 1);
    store->SetInt("doomed", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->SavesFailing());

    DiskShim::full = true;
    store->SetInt("boss", 2);
    store->SetString("name", "勇者");
    store->DeleteKey("doomed");
    // The failed flush must keep its writes: an overwrite, a new key and a delete are all read
    // back below as if they had been saved.
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->SavesFailing());
    EXPECT_EQ(store->GetInt("boss"), 2);
    EXPECT_EQ(store->GetString("name"), "勇者");
    EXPECT_FALSE(store->HasKey("doomed"));

    // Play goes on: more writes and more failed flushes, inside a held group too.
    store->SetInt("boss", 3);
    store->HoldCommits();
    store->SetInt("gold", 500);
    store->SetInt("chapter", 4);
    // The release ends the hold and tries to commit, so it reports the failure just as a flush
    // would.
    EXPECT_FALSE(store->ReleaseCommits());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("boss"), 3);
    // The file still shows the last good commit whole, with no part of the later writes.
    EXPECT_EQ(Committed(), (Rows{{"boss", "1"}, {"doomed", "1"}}));
    EXPECT_EQ(errors_.size(), 1u) << "told once, not at every retry";

    DiskShim::full = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->SavesFailing());
    // The overwritten "boss" arrives with its latest value, 3, and "doomed" is gone, so the delete
    // was kept along with the writes.
    EXPECT_EQ(Committed(), (Rows{{"boss", "3"}, {"chapter", "4"}, {"gold", "500"}, {"name", "勇者"}}));
    store.reset();
    auto reopened = OpenFile();
    EXPECT_FALSE(reopened->WasRecovered());
    EXPECT_EQ(reopened->GetInt("gold"), 500);
}

// Order matters here: leaving out the DeleteAll would bring back "old" and "early", and applying
// it last would lose "late".
TEST_F(PreferenceStoreDiskTest, WritesMadeWhileFailingAndADeleteAllAreReplayedInOrder) {
    auto store = OpenFile();
    store->SetInt("old", 1);
    ASSERT_TRUE(store->Flush());
    DiskShim::full = true;
    store->SetInt("early", 1);
    EXPECT_FALSE(store->Flush());
    store->DeleteAll();
    store->SetInt("late", 2);
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_FALSE(store->HasKey("early"));
    EXPECT_FALSE(store->Flush());
    DiskShim::full = false;
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Committed(), (Rows{{"late", "2"}}));
}

TEST_F(PreferenceStoreDiskTest, FlushIfDueRetriesOnceThePendingLimitHasPassedAgain) {
    auto store = OpenFile();
    // With a limit of zero the retry is due at once; a longer limit would put the second
    // FlushIfDue off until it had passed again.
    store->SetMaxPending(std::chrono::milliseconds(0));
    DiskShim::full = true;
    store->SetInt("coins", 9);
    EXPECT_FALSE(store->FlushIfDue());
    DiskShim::full = false;
    EXPECT_TRUE(store->FlushIfDue());
    EXPECT_EQ(Committed(), (Rows{{"coins", "9"}}));
}

// The file alone, as a power loss right now would find it were the log lost: what checkpoints
// have folded in.
Rows FoldedRows(const fs::path& file) {
    sqlite3* db = nullptr;
    // With immutable=1 SQLite takes the file as unchanging and ignores the log, so the rows come
    // from the main file alone.
    const std::string uri = "file:" + file.string() + "?immutable=1";
    EXPECT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    // If the table itself is still only in the log, the statement cannot be prepared and the
    // result is empty, which is a valid answer here and not a failure.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))});
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return rows;
}

// A commit waits for no disk sync (WAL, synchronous=NORMAL), yet a kill right after it loses nothing.
// The log reaches the file only at a checkpoint, whose syncs are made by the worker, never by the
// thread that asked for it; nor does making a new store sync (the first login of an installation).
TEST_F(PreferenceStoreDiskTest, CommitsAndCheckpointRequestsDoNotSyncTheCallersThread) {
    auto store = OpenFile();
    store->SetInt("warm", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(DiskShim::syncs, 0) << "a new store and its first commit wait on no disk";
    for (int i = 0; i < 20; ++i) {
        store->SetInt("coins", i);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(DiskShim::syncs, 0);
    // Each of the 20 flushes changes a page and so adds at least one frame to the log.
    EXPECT_GE(store->WalFrames(), 20);
    EXPECT_EQ(RawDb(File(), SQLITE_OPEN_READONLY).Query("SELECT value FROM prefs WHERE key = 'coins'"),
              (Rows{{"19"}}));

    // The argument is the log length, in frames, from which a checkpoint is worth starting. A
    // shorter log still returns true, but no worker run is counted.
    EXPECT_TRUE(store->Checkpoint(1000));
    store->WaitForCheckpoints();
    EXPECT_EQ(DiskShim::syncs, 0) << "a short log is left for a later pause";
    EXPECT_EQ(store->BackgroundCheckpoints(), 0);
    EXPECT_TRUE(store->Checkpoint(1));
    // The store's count is back to zero as soon as the request is made, before the wait for the
    // worker.
    EXPECT_EQ(store->WalFrames(), 0);
    store->WaitForCheckpoints();
    EXPECT_EQ(store->BackgroundCheckpoints(), 1);
    // The worker has synced, while callerSyncs must stay zero: the frame thread paid nothing for
    // the checkpoint.
    EXPECT_GT(DiskShim::workerSyncs, 0);
    EXPECT_EQ(DiskShim::callerSyncs, 0);
    EXPECT_EQ(FoldedRows(File()), (Rows{{"coins", "19"}, {"warm", "1"}}));
}

// The worker folds the log while the store goes on committing, and reads always see the latest
// commit. A passive checkpoint leaves the pages a commit under way still reads, so what one request
// folds depends on timing; a request made once the commits stop folds everything.
TEST_F(PreferenceStoreDiskTest, TheBackgroundCheckpointFoldsTheLogWhileCommitsGoOn) {
    auto store = OpenFile();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            store->SetInt("coins", round * 100 + i);
            // The letter changes with the round, so each round rewrites all forty slots with new
            // contents and gives the worker real pages to fold.
            store->SetString("slot" + std::to_string(i), std::string(200, static_cast<char>('a' + round)));
            ASSERT_TRUE(store->Flush());
        }
        ASSERT_TRUE(store->Checkpoint(1));
        // Commits made while the checkpoint may be running.
        for (int i = 0; i < 40; ++i) {
            // These commits compete with the worker, and each is read back at once, so a read that
            // fell back to older pages would show.
            store->SetInt("late", round * 100 + i);
            ASSERT_TRUE(store->Flush());
            ASSERT_EQ(store->GetInt("late"), round * 100 + i);
        }
        store->WaitForCheckpoints();
        // No commit is running now, so this second request can fold what the first had to leave.
        ASSERT_TRUE(store->Checkpoint(1));
        store->WaitForCheckpoints();
        const Rows file = FoldedRows(File());
        // 40 slots plus "coins" and "late" make 42 rows. In key order those two come before
        // "slot0", hence the indexes 0 and 1 below.
        ASSERT_EQ(file.size(), 42u) << "round " << round;
        EXPECT_EQ(file[0], (std::vector<std::string>{"coins", std::to_string(round * 100 + 39)}));
        EXPECT_EQ(file[1], (std::vector<std::string>{"late", std::to_string(round * 100 + 39)}));
    }
    // Two requests in each of three rounds, and each one has led to a run of the worker.
    EXPECT_EQ(store->BackgroundCheckpoints(), 6);
    // A log folded whole restarts at the next commit, whose new header SQLite syncs once; every other
    // sync is the worker's.
    EXPECT_LE(DiskShim::callerSyncs, 3);
    EXPECT_GE(DiskShim::workerSyncs, 3);
    EXPECT_EQ(RawDb(File(), SQLITE_OPEN_READONLY).Query("PRAGMA integrity_check"), (Rows{{"ok"}}));
}

// Closing right after a request, with commits after it, joins the worker and leaves one consistent
// file holding everything, without a log beside it.
TEST_F(PreferenceStoreDiskTest, CloseJoinsTheWorkerAndFoldsEverything) {
    {
        auto store = OpenFile();
        for (int i = 0; i < 30; ++i) {
            store->SetInt("coins", i);
            ASSERT_TRUE(store->Flush());
        }
        // No wait follows, so the store may be closed while the worker is still busy; the
        // destructor has to cope with both that and the two writes below.
        ASSERT_TRUE(store->Checkpoint(1));
        store->SetInt("coins", 500);
        store->SetString("name", "勇者");  // left for the destructor's flush
    }
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
    EXPECT_EQ(FoldedRows(File()), (Rows{{"coins", "500"}, {"name", "勇者"}}));
    EXPECT_EQ(RawDb(File(), SQLITE_OPEN_READONLY).Query("PRAGMA integrity_check"), (Rows{{"ok"}}));
    EXPECT_TRUE(errors_.empty());
}

// A kill at any sync of a background checkpoint (the log's, before the file's pages are written, with
// commits going on meanwhile; or the file's, after they are written, before they reach the disk)
// loses no commit.
struct CheckpointKillCase {
    const char* name;
    // Which of the worker's syncs is fatal, counting from 1.
    int killAtWorkerSync;
    bool commitDuringCheckpoint;  // a commit landing mid-checkpoint leaves the file's sync for later
};

class PreferenceStoreCheckpointKillTest : public PreferenceStoreDiskTest,
                                          public ::testing::WithParamInterface<CheckpointKillCase> {};

TEST_P(PreferenceStoreCheckpointKillTest, NothingCommittedIsLost) {
    // Carries the number of each commit from the child to the parent. What was written before the
    // kill can still be read after it.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(pipeFds[0]);
        // The child's main thread does the committing, so its syncs must count as the caller's and
        // not bring the kill forward.
        DiskShim::caller = std::this_thread::get_id();
        DiskShim::killAtWorkerSync = GetParam().killAtWorkerSync;
        auto store = PreferenceStore::Open(File());
        if (!store || !store->IsPersistent()) _exit(3);
        for (int i = 1; i <= 3000; ++i) {
            // Both writes go into one commit, so the number sent afterwards stands for the pair.
            store->SetInt("coins", i);
            store->SetString("slot" + std::to_string(i % 50), std::string(100, 'x'));
            if (!store->Flush()) _exit(4);
            // Tells the parent what is committed; the last number read is the least the file must hold.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
            if (i == 200) {
                // By now the log is long enough to be folded. The loop goes on well past this
                // point, so in the committing case commits and checkpoint overlap until the kill.
                store->Checkpoint(1);
                if (!GetParam().commitDuringCheckpoint) store->WaitForCheckpoints();
            }
        }
        store->WaitForCheckpoints();
        _exit(6);  // the checkpoint never reached the sync it was to die at
    }
    // While the parent held its own writing end open, the read loop below would never see the end
    // of the data.
    close(pipeFds[1]);
    int committed = 0;
    int value = 0;
    // Ends when the child is dead and the pipe is drained; committed is then the last number that
    // was sent whole.
    while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        committed = value;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // The checkpoint is requested only after number 200 has been sent, so a smaller value would
    // mean the child died somewhere else.
    ASSERT_GE(committed, 200);

    auto store = OpenFile();
    EXPECT_FALSE(store->WasRecovered());
    // If 250 was the last number read, the store must hold 250 or 251: the kill may fall between a
    // commit and the sending of its number.
    EXPECT_GE(store->GetInt("coins"), committed);
    EXPECT_LE(store->GetInt("coins"), committed + 1);  // the commit whose number was not yet sent
    EXPECT_EQ(RawDb(File(), SQLITE_OPEN_READONLY).Query("PRAGMA integrity_check"), (Rows{{"ok"}}));
}

INSTANTIATE_TEST_SUITE_P(AtSync, PreferenceStoreCheckpointKillTest,
                         ::testing::Values(CheckpointKillCase{"LogSyncWhileCommitting", 1, true},
                                           CheckpointKillCase{"LogSync", 1, false},
                                           CheckpointKillCase{"FileSync", 2, false}),
                         [](const ::testing::TestParamInfo<CheckpointKillCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- A store that can be read but not written -----------------------------------------------

// Run as another user when the tests run as root, for whom no directory is read-only.
int RunAsUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because once the user is no longer root the process may not
        // change it. Code 90 tells a failed switch from a result of the body.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Passes on the body's own result. A death by signal is given as 100 plus its number, so
    // SIGKILL, 9, appears as 109.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST_F(PreferenceStoreFileTest, AReadOnlyDirectoryShowsTheProgressAndSavesNothing) {
    {
        auto store = OpenFile();
        store->SetInt("GA-ChapterIndex", 7);
        store->SetString("name", "勇者");
    }
    // With no log left, the main file holds all the data, and comparing its bytes is enough to
    // show that nothing was changed.
    ASSERT_FALSE(fs::exists(File().string() + "-wal"));
    ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(File().c_str(), 65534, 65534), 0);
    // Even the owner may now list and enter the directory but create nothing in it, so SQLite
    // cannot put its -wal and -shm files beside the store.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    const std::string before = ReadBytes(File());

    const int result = RunAsUnprivileged([this] {
        // Runs in the child, whose copy of the error list nobody would read.
        Log::SetSink({});
        auto store = PreferenceStore::Open(File());
        if (!store) return 1;
        // A file that cannot be written is still a sound store: it must be opened read-only, not
        // set aside and not replaced by one in memory.
        if (!store->IsPersistent() || !store->IsReadOnly() || store->WasRecovered()) return 2;
        if (!store->SavesFailing()) return 3;
        if (store->GetInt("GA-ChapterIndex") != 7 || store->GetString("name") != "勇者") return 4;
        store->SetInt("GA-ChapterIndex", 8);
        if (store->GetInt("GA-ChapterIndex") != 8) return 5;  // the run goes on as played
        // The change is visible to reads but cannot be saved, and the flush has to say so.
        if (store->Flush()) return 6;
        return 0;
    });
    // Makes the directory writable again before the checks, so that TearDown can empty it whatever
    // they find.
    chmod(dir_.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
}

}  // namespace
}  // namespace engine
