/*
 * Checks a folder of game tables and returns a sorted list of problems, each tied to a file and a
 * record number. Check first loads the tables through a Run, which collects the read errors, bad
 * UTF-8 and keys padded with white space, and keeps the rows with a map from key to record. Only
 * then does it compare tables with each other, because a row may name keys of a table loaded
 * later. A missing table is reported once by Load, and the cross-checks that look keys up in it
 * are skipped, so it does not produce a problem per reference. With a resources folder given, the
 * templates that rows name are looked up on disk as well.
 */
#include "game/data/TableChecker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include "engine/core/SplitText.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/data/ACCLevelTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/GameSetting.h"
#include "game/data/MapTemplate.h"
#include "game/data/MessageTemplate.h"
#include "game/data/OnlineTemplate.h"
#include "game/data/SignIn30Template.h"
#include "game/data/SignInTemplate.h"
#include "game/data/SoundTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/data/WeaponTemplate.h"

namespace fs = std::filesystem;

namespace game {
namespace {

// The workshop's upgrade types, in the order of its list: WeaponLevelUp has one flag per entry.
constexpr std::size_t kUpgradeTypes = 5;  // Muffler, Damage, Stability, Crit, Reload
constexpr int kAccessoryLevels = 6;       // levels 0..5

// The length of the valid UTF-8 sequence at `text[i]`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    // Going through unsigned char matters: where char is signed, a byte such as 0xE2 would be
    // negative and pass the `< 0x80` test as plain ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must pass `i` below text.size(); the first byte is read without a bounds test.
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The first byte gives the length and the top bits of the code point. 0xC0 and 0xC1 are left
    // out because they could only start overlong forms, 0xF5 and above because they would exceed
    // 0x10FFFF; a stray continuation byte (0x80 to 0xBF) also ends in the final else.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below from reading past the end.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the code starts at 0x02, becomes 0x82
        // and ends at 0x20AC, so the length 3 is accepted.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Gives the byte offset of the first invalid sequence, or nothing when the whole text is valid;
// empty text is valid. Stepping by whole sequences keeps continuation bytes from being taken for
// first bytes.
std::optional<std::size_t> FirstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceAt(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::nullopt;
}

// Visits a row's columns and notes the named numeric ones that hold a negative value.
struct NegativeColumns {
    // Held by reference, so the set must outlive the visitor; CheckQuantities uses both within one
    // call.
    const std::set<std::string>& quantities;
    std::vector<std::string> found;
    // A row's Columns calls this for columns of different types, so it must compile for each of
    // them. Strings, lists, enumerations and bools fall through the `if constexpr` and do nothing;
    // ints and floats are compared with zero, and zero itself passes.
    template <class T>
    void operator()(const char* name, T& member) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
            if (member < 0 && quantities.contains(name)) found.emplace_back(name);
    }
};

// What loading one table yields. When the table is missing, `present` is false and `rows` and
// `records` are empty, so loops over the rows do nothing, but lookups must test `present` first or
// each key would seem to be missing.
template <class Row>
struct Loaded {
    // The file that was found, or the ".txt" path when none was, so that a missing table still has
    // a name to report.
    fs::path file;
    bool present = false;
    // Record number and row; the number is what problems about the row are reported under.
    std::vector<std::pair<int, std::shared_ptr<const Row>>> rows;
    std::map<std::string, int> records;  // key -> record number

    // Linear search giving the first row with the key, or null when there is none. Existence tests
    // use `records` instead.
    std::shared_ptr<const Row> Find(const std::string& key) const {
        for (const auto& [n, row] : rows)
            if (row->key == key) return row;
        return nullptr;
    }
};

// The state of one check: the folder being read and the problems found so far. Problems are
// appended in the order they are found; sorting is left to the end of Check.
class Run {
public:
    explicit Run(fs::path dir) : m_dir(std::move(dir)) {}

    std::vector<TableChecker::Problem> problems;

    // Record 0 stands for the file as a whole, such as a missing table or a required key that has
    // no row.
    void Add(const fs::path& file, int record, std::string reason) {
        problems.push_back({file, record, std::move(reason)});
    }

    // Rows whose named quantity columns hold a negative number.
    template <class Row>
    void CheckQuantities(const Loaded<Row>& table, const std::set<std::string>& quantities) {
        for (const auto& [n, row] : table.rows) {
            // Columns hands out mutable references and so cannot be called on the shared const
            // row; the visitor goes over a copy.
            Row copy = *row;
            NegativeColumns finder{quantities, {}};
            copy.Columns(finder);
            for (const std::string& column : finder.found)
                Add(table.file, n, "column " + column + ": a quantity must not be negative");
        }
    }

    // Reads the table `name`, reports what is wrong with it on its own, and returns its rows for
    // the cross-checks. It never stops the run: a missing table comes back empty, and one with
    // errors comes back with the rows Validate delivered.
    template <class Row>
    Loaded<Row> Load(const std::string& name) {
        Loaded<Row> out;
        out.file = m_dir / (name + ".txt");
        // Extensions are tried in the order given and the first existing file wins, so two files
        // of the same name with different extensions are not reported.
        for (const std::string& ext : engine::TextAsset::Extensions()) {
            const fs::path candidate = m_dir / (name + ext);
            // With an error_code, a path that cannot be examined counts as not being a file
            // instead of throwing.
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) {
                out.file = candidate;
                out.present = true;
                break;
            }
        }
        if (!out.present) {
            Add(out.file, 0, "table missing");
            return out;
        }
        // Binary mode keeps the bytes as stored, without line-end translation, so the reported
        // byte offsets fit the file's own records.
        std::ifstream in(out.file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (const TableDataError& error : Row::Validate(text, &out.rows))
            Add(out.file, error.record, error.reason);
        std::string_view body = text;
        // The byte order mark is dropped before splitting; otherwise offsets in the first record
        // would be three too high.
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        const std::vector<std::string_view> records = engine::SplitText(body, Row::kRecordSeparator);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const std::optional<std::size_t> bad = FirstNonUtf8(records[r]);
            if (!bad) continue;
            // The excerpt is at most 40 bytes and starts up to 20 before the bad one: offset 50
            // shows bytes 30 to 69, offset 5 shows 0 to 39. It may begin or end inside a
            // character, which Format later turns into \x escapes.
            const std::size_t from = *bad > 20 ? *bad - 20 : 0;
            Add(out.file, static_cast<int>(r + 1),
                "text is not UTF-8 at byte " + std::to_string(*bad) + " of the record: \"" +
                    std::string(records[r].substr(from, 40)) + "\"");
        }
        for (const auto& [n, row] : out.rows) {
            // emplace keeps the first record number if a key comes twice, which agrees with Find
            // returning the first row.
            out.records.emplace(row->key, n);
            // The test for an empty key must come first, since front() and back() need at least
            // one character.
            if (!row->key.empty() &&
                (TableCell::IsWhite(row->key.front()) || TableCell::IsWhite(row->key.back())))
                Add(out.file, n, "key \"" + row->key + "\" has white space around it");
        }
        return out;
    }

private:
    fs::path m_dir;
};


// The settings read as the game reads them (a field of the wrong shape is reported by name), and the
// level keys their scene styles name are rows of the level table.
void CheckSceneStyles(Run& run, const fs::path& dir, const std::optional<fs::path>& resources,
                      const Loaded<MapTemplate>& maps) {
    fs::path file = dir / "GameSetting.json";
    std::error_code ec;
    // The settings beside the tables take precedence; the resources folder is only a fallback.
    // When neither has the file, the check ends without reporting a problem.
    if (!fs::is_regular_file(file, ec) && resources) file = *resources / "GameSetting.json";
    if (!fs::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    GameSetting setting;
    std::string error;
    if (!setting.FromJson(text.str(), error)) {
        run.Add(file, 0, error);
        return;
    }
    // Without the level table there is nothing to compare the keys with, but the settings
    // themselves have been parsed and reported by now.
    if (!maps.present) return;
    for (const auto& [list, styles] : {std::pair{"lis_SceneStyle", &setting.lis_SceneStyle},
                                       std::pair{"lis_SceneStyleTestBoss", &setting.lis_SceneStyleTestBoss}}) {
        for (std::size_t i = 0; i < styles->size(); ++i) {
            const GameSetting::SceneStyle& style = (*styles)[i];
            const std::string where = std::string(list) + "[" + std::to_string(i) + "]";
            // An empty level key is accepted as "none". A problem names the exact place, for
            // example lis_SceneStyle[2].LevelList, and goes under record 0 because the JSON file
            // has no records.
            auto need = [&](const char* field, const std::string& key) {
                if (!key.empty() && !maps.records.contains(key))
                    run.Add(file, 0, where + "." + field + ": level \"" + key + "\" not in MapTemplate");
            };
            need("BossLevelName", style.BossLevelName);
            need("AwardLevelName", style.AwardLevelName);
            for (const std::string& level : style.LevelList)
                need("LevelList", level);
        }
    }
}

// Each template a row names exists among the built resources, under the pool folder it is made from.
void CheckTemplates(Run& run, const fs::path& resources, const Loaded<MapTemplate>& maps,
                    const Loaded<WeaponTemplate>& weapons, const Loaded<BulletTemplate>& bullets) {
    // A path that CheckPath objects to counts as absent and is never looked up on disk; otherwise
    // one file with any of the template extensions is enough.
    const auto exists = [&](const std::string& path) {
        if (engine::Resources::CheckPath(path)) return false;
        std::error_code ec;
        for (const std::string& ext : engine::Template::Extensions())
            if (fs::is_regular_file(resources / (path + ext), ec)) return true;
        return false;
    };
    // Empty names are skipped here, as Check reports the columns that must not be empty. `folder`
    // is a plain prefix and may end in part of a file name, such as "level_" or "ui_". With
    // variants, the bare name or any one of the suffixed names satisfies the check.
    const auto need = [&](const fs::path& file, int n, const char* column, const std::string& folder,
                          const std::string& name, std::initializer_list<const char*> variants = {}) {
        if (name.empty()) return;
        bool found = exists(folder + name);
        for (const char* v : variants)
            found = found || exists(folder + name + v);
        if (!found)
            run.Add(file, n,
                    std::string("column ") + column + ": template \"" + folder + name + "\" not in " +
                        resources.string());
    };
    for (const auto& [n, row] : maps.rows) {
        need(maps.file, n, "LevelPrefab", "Entities/Prefabs/Map_1/", row->LevelPrefab);
        need(maps.file, n, "NodePrefab", "Entities/Prefabs/Node/", row->NodePrefab, {"_nomal", "_finish"});
    }
    for (const auto& [n, row] : weapons.rows) {
        need(weapons.file, n, "WeaponPrefab", "Entities/Prefabs/Weapon/", row->WeaponPrefab);
        need(weapons.file, n, "BulletPrefab", "Entities/Prefabs/Bullet/", row->BulletPrefab);
        // A weapon with anything to upgrade needs its workshop model.
        if (row->WeaponLevelUp.find('1') != std::string::npos)
            need(weapons.file, n, "WeaponPrefab", "Entities/Prefabs/weapon_level/level_", row->WeaponPrefab);
    }
    for (const auto& [n, row] : bullets.rows) {
        need(bullets.file, n, "BulletPrefab", "Entities/Prefabs/Bullet/", row->BulletPrefab);
        // The armoury's turning showcase of the type.
        need(bullets.file, n, "BulletPrefab", "Entities/Prefabs/Bullet/UI_Bullet/ui_", row->BulletPrefab);
    }
}

bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (value == a) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& TableChecker::QuotedStringKeys() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> keys{
        "@HeadShot",  "@EyeShot", "@armshot", "@legshot",    "@wingshot", "@Penetrate", "@adsfail",
        "@adsunload", "@1004",    "@2118",    "@2122",       "@2123",     "@2015",      "@1023",
        "@1024",      "@1025",    "@1125",    "@getsuccess", "@getfail",  "@daojishi",  "@receive",
        // the warning shown while progress cannot be saved (game/ui/SaveWarning)
        "@save_failed", "@save_free_space"};
    return keys;
}

const std::vector<std::string>& TableChecker::RequiredSoundKeys() {
    static const std::vector<std::string> keys{"gold_get", "laser_start", "laser_in"};
    return keys;
}

// Makes text fit on one printable line. Valid multi-byte characters pass through whole,
// backslashes are doubled so that escapes stay unambiguous, and control characters and invalid
// bytes become escapes: a lone 0xFF byte turns into \xFF.
std::string TableChecker::Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8SequenceAt(text, i);
        if (n > 1 || (n == 1 && c >= 0x20 && c != 0x7F && c != '\\')) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        // Reached only for escaped input, where exactly one byte is consumed; after an invalid
        // first byte the scan therefore resumes at the very next one.
        ++i;
    }
    return out;
}

// Gives "file:record: reason". Both texts are escaped, so a line break inside a cell cannot split
// a problem over two lines.
std::string TableChecker::Format(const Problem& problem) {
    return Escaped(problem.file.string()) + ":" + std::to_string(problem.record) + ": " + Escaped(problem.reason);
}

// Without a resources folder the template files are not checked, and GameSetting.json is looked
// for only in `dir`.
std::vector<TableChecker::Problem> TableChecker::Check(const fs::path& dir) {
    return Check(dir, std::nullopt);
}

std::vector<TableChecker::Problem> TableChecker::Check(const fs::path& dir,
                                                       const std::optional<fs::path>& resources) {
    Run run(dir);
    auto acc = run.Load<ACCLevelTemplate>("ACCLevelTemplate");
    auto bullets = run.Load<BulletTemplate>("BulletTemplate");
    auto maps = run.Load<MapTemplate>("MapTemplate");
    auto messages = run.Load<MessageTemplate>("MessageTemplate");
    auto online = run.Load<OnlineTemplate>("OnlineTemplate");
    auto signIn30 = run.Load<SignIn30Template>("SignIn30Template");
    auto signIn = run.Load<SignInTemplate>("SignInTemplate");
    auto sounds = run.Load<SoundTemplate>("SoundTemplate");
    auto english = run.Load<StringTemplate>("StringTemplate");
    auto chinese = run.Load<StringTemplate>("StringTemplate_Chinese");
    auto weapons = run.Load<WeaponTemplate>("WeaponTemplate");

    // A string key used at (file, record) must be a row of both string tables.
    auto needString = [&](const fs::path& file, int record, const std::string& column,
                          const std::string& key) {
        // An empty key is reported once here, rather than as missing from both string tables.
        if (key.empty()) {
            run.Add(file, record, "column " + column + ": empty string key");
            return;
        }
        for (const auto* table : {&english, &chinese})
            if (table->present && !table->records.contains(key))
                run.Add(file, record,
                        "column " + column + ": string key \"" + key + "\" missing from " +
                            table->file.filename().string());
    };

    // Both string tables hold the same keys, and every key the game quotes.
    for (const auto& [a, b] : {std::pair{&english, &chinese}, std::pair{&chinese, &english}}) {
        if (!a->present || !b->present) continue;
        for (const auto& [n, row] : a->rows)
            if (!b->records.contains(row->key))
                run.Add(a->file, n, "key \"" + row->key + "\" missing from " + b->file.filename().string());
    }
    for (const auto* table : {&english, &chinese}) {
        if (!table->present) continue;
        for (const std::string& key : QuotedStringKeys())
            if (!table->records.contains(key)) run.Add(table->file, 0, "string key \"" + key + "\" missing");
    }

    // Levels.
    bool normalLevel = false;
    for (const auto& [n, row] : maps.rows) {
        needString(maps.file, n, "strName", row->strName);
        needString(maps.file, n, "strData", row->strData);
        needString(maps.file, n, "strTips", row->strTips);
        if (row->ABTest == 0) normalLevel = true;
        if (row->ABTest != 0 && row->ABTest != 1) run.Add(maps.file, n, "column ABTest: must be 0 or 1");
        if (row->SceneType < 0 || row->SceneType > 3)
            run.Add(maps.file, n, "column SceneType: must be 0 to 3");
        if (row->LevelPrefab.empty()) run.Add(maps.file, n, "column LevelPrefab: empty");
        if (row->CameraType < 0 || row->CameraType > 3)
            run.Add(maps.file, n,
                    "column CameraType: " + std::to_string(row->CameraType) +
                        " is not 0 (no platform), 1 (air), 2 (car) or 3 (city)");
    }
    run.CheckQuantities(maps, {"Gold", "TreasureBoxGold"});
    // Guarded by `present`, since a missing table also leaves normalLevel false.
    if (maps.present && !normalLevel) run.Add(maps.file, 0, "no level with ABTest 0");

    // Weapons.
    for (const auto& [n, row] : weapons.rows) {
        needString(weapons.file, n, "WeaponName", row->WeaponName);
        needString(weapons.file, n, "WeaponTips", row->WeaponTips);
        needString(weapons.file, n, "UnlockTips", row->UnlockTips);
        if (!OneOf(row->UnlockType, {"gold", "ads", "signin"}))
            run.Add(weapons.file, n,
                    "column UnlockType: \"" + row->UnlockType + "\" is not gold, ads or signin");
        const std::string& flags = row->WeaponLevelUp;
        // More than five flags are accepted; fewer, or any character other than 0 and 1, are not.
        if (flags.size() < kUpgradeTypes || flags.find_first_not_of("01") != std::string::npos)
            run.Add(weapons.file, n,
                    "column WeaponLevelUp: \"" + flags + "\" is not " + std::to_string(kUpgradeTypes) +
                        " flags of 0 and 1");
        // Flags 2 to 4 (Stability, Crit, Reload) are the ones that need accessory rows. "11010"
        // has a 1 there, so the rows key:0 to key:5 must exist; "11000" needs none. The size test
        // comes first because substr throws when the string is shorter than its start position.
        const bool accessories =
            flags.size() >= kUpgradeTypes && flags.substr(2, 3).find('1') != std::string::npos;
        if (accessories && acc.present)
            for (int level = 0; level < kAccessoryLevels; ++level)
                if (!acc.records.contains(row->key + ":" + std::to_string(level)))
                    run.Add(weapons.file, n,
                            "accessory row \"" + row->key + ":" + std::to_string(level) + "\" missing");
        if (row->WeaponPrefab.empty()) run.Add(weapons.file, n, "column WeaponPrefab: empty");
        if (row->ShotSound.empty())
            run.Add(weapons.file, n, "column ShotSound: empty");
        else if (sounds.present && !sounds.records.contains(row->ShotSound))
            run.Add(weapons.file, n, "column ShotSound: sound \"" + row->ShotSound + "\" not in SoundTemplate");
    }
    run.CheckQuantities(weapons, {"BaseDamage", "MinDamage", "GetProgress", "UnlockCount", "GetCondition"});
    // The win screen advances to the weapon whose Level is one higher: two weapons on one Level make
    // the next one ambiguous.
    {
        std::map<int, std::pair<std::string, int>> byLevel;  // Level -> (first key, record)
        for (const auto& [n, row] : weapons.rows) {
            // Sign-in weapons and those with a negative Level are left out of the comparison, so
            // they may share a Level.
            if (row->UnlockType == "signin" || row->Level < 0) continue;
            // The first weapon on a Level keeps the entry, so a second and a third on the same
            // Level are both reported against that first one.
            const auto [it, fresh] = byLevel.emplace(row->Level, std::pair{row->key, n});
            if (!fresh)
                run.Add(weapons.file, n,
                        "column Level: " + std::to_string(row->Level) + " is also the Level of weapon \"" +
                            it->second.first + "\" (record " + std::to_string(it->second.second) + ")");
        }
    }
    if (weapons.present) {
        for (const char* key : {"98k", "awm", "justin2", "rpg", "det"})
            if (!weapons.records.contains(key))
                run.Add(weapons.file, 0, std::string("weapon \"") + key + "\" missing");
        if (auto rpg = weapons.Find("rpg")) {
            // at() cannot throw here: Load enters the key of every row it returns, and Find has
            // just returned one with this key.
            const int n = weapons.records.at("rpg");
            if (rpg->en_SightType != SightType::unfollow)
                run.Add(weapons.file, n, "weapon \"rpg\" needs sight unfollow");
            if (rpg->Level >= 0) run.Add(weapons.file, n, "reward weapon \"rpg\" needs a negative Level");
        }
        if (auto det = weapons.Find("det")) {
            const int n = weapons.records.at("det");
            if (det->en_SightType != SightType::common && det->en_SightType != SightType::unfollow)
                run.Add(weapons.file, n, "weapon \"det\" needs a scope sight (common or unfollow)");
            if (det->Level >= 0) run.Add(weapons.file, n, "reward weapon \"det\" needs a negative Level");
        }
    }

    // Accessory rows name an existing weapon and a level 0..5.
    for (const auto& [n, row] : acc.rows) {
        // Split at the last colon, so a weapon key may itself contain colons.
        const auto colon = row->key.rfind(':');
        const std::string weapon = colon == std::string::npos ? row->key : row->key.substr(0, colon);
        const auto level =
            colon == std::string::npos ? std::nullopt : TableCell::TryInt(row->key.substr(colon + 1));
        // Comparing with the number written back out admits a single spelling per level. TryInt
        // would also read "98k:05" or "98k:+5" as 5, but a lookup of "98k:5" would not find such a
        // row.
        if (!level || *level < 0 || *level >= kAccessoryLevels ||
            row->key.substr(colon + 1) != std::to_string(*level))
            run.Add(acc.file, n, "key \"" + row->key + "\" is not a weapon key, \":\" and a level 0 to 5");
        else if (weapons.present && !weapons.records.contains(weapon))
            run.Add(acc.file, n, "weapon \"" + weapon + "\" not in WeaponTemplate");
    }

    // Ammunition: the key is also the projectile template, and the unlock order is dense.
    int expectedIndex = 0;
    std::vector<std::pair<int, int>> indices;  // (BulletIndex, record) of non-signin rows
    for (const auto& [n, row] : bullets.rows) {
        needString(bullets.file, n, "BulletName", row->BulletName);
        needString(bullets.file, n, "BulletDescription", row->BulletDescription);
        needString(bullets.file, n, "BulletGet", row->BulletGet);
        if (row->BulletPrefab != row->key)
            run.Add(bullets.file, n,
                    "column BulletPrefab: \"" + row->BulletPrefab + "\" differs from the key");
        if (!OneOf(row->UnlockType, {"gold", "ads", "signin"}))
            run.Add(bullets.file, n,
                    "column UnlockType: \"" + row->UnlockType + "\" is not gold, ads or signin");
        if (row->UnlockType != "signin") indices.emplace_back(row->BulletIndex, n);
    }
    // Sorting makes the check independent of table order; on equal indices the lower record comes
    // first, so the later row is the one reported.
    std::sort(indices.begin(), indices.end());
    for (const auto& [index, n] : indices) {
        if (index != expectedIndex)
            run.Add(bullets.file, n,
                    "column BulletIndex: " + std::to_string(index) + " where " +
                        std::to_string(expectedIndex) + " comes next in the unlock order");
        // Continuing from the index found, not the one expected, reports a gap once: 0, 1, 3, 4
        // gives a problem for 3 only. For 0, 1, 1, 2 only the second 1 is reported.
        expectedIndex = index + 1;
    }
    run.CheckQuantities(bullets, {"Condition"});
    if (bullets.present && !bullets.records.contains("bullet_0"))
        run.Add(bullets.file, 0, "ammunition \"bullet_0\" missing");

    // Sign-in days: rewards name existing weapons and ammunition.
    auto checkDay = [&](const fs::path& file, int n, const std::string& name, const std::string& type,
                        const std::string& rewardKey) {
        needString(file, n, "Name", name);
        if (type == "Weapon" || type == "Bullet") {
            const bool weapon = type == "Weapon";
            const bool present =
                weapon ? weapons.records.contains(rewardKey) : bullets.records.contains(rewardKey);
            // A reward is only called unknown when its table was loaded; an absent table has no
            // records and would make every reward look wrong.
            if ((weapon ? weapons.present : bullets.present) && !present)
                run.Add(file, n,
                        "column RewardKey: " + std::string(weapon ? "weapon" : "ammunition") + " \"" +
                            rewardKey + "\" not in " + (weapon ? "WeaponTemplate" : "BulletTemplate"));
            // A weapon or ammunition reward needs its own text too: the reward "awm" needs the
            // string key "@signin_awm". Gold needs neither a reward key nor this text.
            needString(file, n, "RewardKey", "@signin_" + rewardKey);
        } else if (type != "Gold") {
            run.Add(file, n, "column RewardType: \"" + type + "\" is not Gold, Weapon or Bullet");
        }
    };
    for (const auto& [n, row] : signIn.rows)
        checkDay(signIn.file, n, row->Name, row->RewardType, row->RewardKey);
    for (const auto& [n, row] : signIn30.rows)
        checkDay(signIn30.file, n, row->Name, row->RewardType, row->RewardKey);

    for (const auto& [n, row] : online.rows)
        if (row->Time <= 0) run.Add(online.file, n, "column Time: must be above 0");
    run.CheckQuantities(online, {"AwardGold"});
    run.CheckQuantities(signIn, {"RewardCount"});
    run.CheckQuantities(signIn30, {"RewardCount"});
    run.CheckQuantities(acc, {"GoldStability", "GoldCrit", "GoldReload", "AdsStability", "AdsCrit", "AdsReload"});

    // Runs even without a resources folder, as the settings may lie beside the tables.
    CheckSceneStyles(run, dir, resources, maps);
    if (resources) CheckTemplates(run, *resources, maps, weapons, bullets);

    for (const auto& [n, row] : messages.rows)
        for (const std::string& key : row->textList)
            needString(messages.file, n, "textList", key);

    // Sounds: clip paths are resource paths of audio clips.
    for (const auto& [n, row] : sounds.rows) {
        // The folder test applies only to paths CheckPath accepts, so one bad path gives one
        // problem.
        if (auto why = engine::Resources::CheckPath(row->ClipPath))
            run.Add(sounds.file, n, "column ClipPath: \"" + row->ClipPath + "\": " + *why);
        else if (!row->ClipPath.starts_with("Audio/"))
            run.Add(sounds.file, n, "column ClipPath: \"" + row->ClipPath + "\" is not under Audio/");
        // Both ends are allowed: 0 and 1 pass.
        if (row->volume < 0 || row->volume > 1) run.Add(sounds.file, n, "column volume: must be 0 to 1");
        if (row->Delay < 0) run.Add(sounds.file, n, "column Delay: must not be negative");
    }
    if (sounds.present)
        for (const std::string& key : RequiredSoundKeys())
            if (!sounds.records.contains(key)) run.Add(sounds.file, 0, "sound \"" + key + "\" missing");

    // Groups problems by file and record, with the whole-file ones (record 0) first. The sort must
    // be stable so that several problems of one record stay in the order they were found.
    std::stable_sort(run.problems.begin(), run.problems.end(), [](const Problem& a, const Problem& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.record < b.record;
    });
    return run.problems;
}

}  // namespace game
