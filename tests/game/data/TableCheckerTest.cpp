/*
 * Runs the table checker on the shipped tables, which must give no problems, on a fixture folder
 * of broken ones, and on copies of the shipped ones that a test damages itself. Problems are
 * compared as formatted lines of file, record number and message, so wording and order are pinned
 * too; record 0 stands for a problem not tied to one record. The last tests start the built
 * command-line tool on the same folders and fix its exit status and which output stream it uses.
 */
#include "game/data/TableChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "support/Harness.h"
#include "support/Process.h"

namespace fs = std::filesystem;
using game::TableChecker;

namespace {

const fs::path kBroken = fs::path(COLOSSUS_TEST_FIXTURES) / "tables" / "broken";
// Two levels above the fixtures, so this is the source copy of the tables, not the one in the
// resources.
const fs::path kShipped = fs::path(COLOSSUS_TEST_FIXTURES).parent_path().parent_path() / "content" / "tables";

// The one line per problem, file names relative to the broken fixture folder.
const std::vector<std::string> kBrokenLines = {
    "BulletTemplate.txt:4: duplicate key \"bullet_2\"",
    "BulletTemplate.txt:5: column BulletIndex: 4 where 3 comes next in the unlock order",
    "MapTemplate.txt:2: column Gold: \"abc\" is not an int",
    "MessageTemplate.txt:0: table missing",
    "OnlineTemplate.txt:7: the text ends with a record separator",
    "SignIn30Template.txt:5: 3 fields, expected 7",
    "SignInTemplate.txt:7: column RewardKey: weapon \"nosuchgun\" not in WeaponTemplate",
    "SignInTemplate.txt:7: column RewardKey: string key \"@signin_nosuchgun\" missing from "
    "StringTemplate.txt",
    "SignInTemplate.txt:7: column RewardKey: string key \"@signin_nosuchgun\" missing from "
    "StringTemplate_Chinese.txt",
    "SoundTemplate.txt:0: sound \"gold_get\" missing",
    "SoundTemplate.txt:9: column ClipPath: \"../click\": '..' would leave the resource root",
    "StringTemplate.txt:113: key \"@HeadShot\" missing from StringTemplate_Chinese.txt",
    "StringTemplate_Chinese.txt:0: string key \"@HeadShot\" missing",
    "WeaponTemplate.txt:1: accessory row \"98k:5\" missing",
    "WeaponTemplate.txt:2: column en_WeaponType: \"sniper\" is not a value of its enumeration",
};

// Checks the folder without a resource root and keeps the checker's order.
std::vector<std::string> Lines(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& p : TableChecker::Check(dir))
        out.push_back(TableChecker::Format(p));
    return out;
}

// Joining with / appends the whole line without normalising it, so the slashes and the "../click"
// inside a message come through unchanged.
std::vector<std::string> Prefixed(const fs::path& dir, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back((dir / l).string());
    return out;
}

TEST(TableCheckerTest, TheShippedTablesAreClean) {
    // Comparing with an empty list, rather than asking for emptiness, prints the offending lines
    // when it fails.
    EXPECT_EQ(Lines(kShipped), std::vector<std::string>{});
    EXPECT_EQ(Lines(engine::Resources::DefaultRoot()), std::vector<std::string>{})
        << "as copied into the resources";
}

// The shipped tables and settings, each edited by hand the way a designer might slip.
class TableCheckerFaultTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so every test edits its own copies and
    // no slip carries over.
    testing_support::TempDir dir;
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(kShipped))
            if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        // The settings live with the resources, not with the tables, yet the checker looks for
        // them in the folder it is given.
        fs::copy_file(engine::Resources::DefaultRoot() / "GameSetting.json", dir.path() / "GameSetting.json");
    }
    // Replaces the first `from` in the file by `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        // Binary mode on both sides keeps the line ends and odd bytes as they are, so the wanted
        // slip is the sole change.
        std::ifstream in(dir.path() / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(from);
        // A pattern that is not found would leave the file intact and the test without its slip.
        // ASSERT leaves just this function, which is why callers check HasFatalFailure after
        // editing.
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the checker opens the file.
        std::ofstream(dir.path() / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Formats the problems of the edited copies; with `resources` given, templates are looked up
    // there as well.
    std::vector<std::string> Problems(const std::optional<fs::path>& resources = std::nullopt) {
        std::vector<std::string> out;
        for (const auto& p : TableChecker::Check(dir.path(), resources)) {
            std::string line = TableChecker::Format(p);
            // The temporary folder's name differs between runs, so it is cut off before comparing;
            // a line that starts otherwise is kept whole.
            const std::string prefix = dir.path().string() + "/";
            out.push_back(line.starts_with(prefix) ? line.substr(prefix.size()) : line);
        }
        return out;
    }
};

TEST_F(TableCheckerFaultTest, EachSlipIsReportedOnce) {
    Edit("MapTemplate.txt", "City1%^%3%^%", "City1%^%7%^%");
    Edit("MapTemplate.txt", "%^%120%^%icon_map_city", "%^%-120%^%icon_map_city");
    // awm takes over Level 0, which 98k in record 1 already has; the later record is the one
    // reported.
    Edit("WeaponTemplate.txt", "%-%awm%^%1%^%", "%-%awm%^%0%^%");
    Edit("WeaponTemplate.txt", "shot_awm", "shot_nope");
    Edit("OnlineTemplate.txt", "%-%online_1%^%180%^%100%^%", "%-%online_1%^%180%^%-100%^%");
    // %^% ends a field and %-% stands before the next record. Without its 150 the record has 2
    // fields: the separator left at the end does not open a third.
    Edit("OnlineTemplate.txt", "%-%online_2%^%300%^%150%^%", "%-%online_2%^%300%^%");
    Edit("OnlineTemplate.txt", "%-%online_3%^%", "%-%%^%");
    // The report must name the byte and show both control bytes as escapes. "tip_1%^%" is 8 bytes
    // and "Aim for the " 12, so the bad byte is the 21st, counted from 1.
    Edit("StringTemplate.txt", "Aim for the head", "Aim for the \xFF\x1b[31mhead");
    // The first match lies in the first scene style, hence index 0 in the expected line.
    Edit("GameSetting.json", "\"CityBoss\"", "\"CityBosss\"");
    ASSERT_FALSE(HasFatalFailure());
    // Nine edits and nine lines: no slip may hide another or be reported twice.
    const std::vector<std::string> expected = {
        "GameSetting.json:0: lis_SceneStyle[0].BossLevelName: level \"CityBosss\" not in MapTemplate",
        "MapTemplate.txt:1: column CameraType: 7 is not 0 (no platform), 1 (air), 2 (car) or 3 (city)",
        "MapTemplate.txt:1: column Gold: a quantity must not be negative",
        "OnlineTemplate.txt:2: column AwardGold: a quantity must not be negative",
        "OnlineTemplate.txt:3: 2 fields, expected 3",
        "OnlineTemplate.txt:4: empty key",
        "StringTemplate.txt:1: text is not UTF-8 at byte 21 of the record: \"tip_1%^%Aim for the \\xFF\\x1B[31mhead: it ends \"",
        "WeaponTemplate.txt:2: column ShotSound: sound \"shot_nope\" not in SoundTemplate",
        "WeaponTemplate.txt:2: column Level: 0 is also the Level of weapon \"98k\" (record 1)",
    };
    std::vector<std::string> got = Problems();
    // The string table's own cross-checks (keys missing from the other table) are not under test.
    std::erase_if(got, [](const std::string& l) { return l.find("missing from") != std::string::npos; });
    EXPECT_EQ(got, expected);
}

// The settings are checked by the game's own reader: what the game would refuse, the checker names.
TEST_F(TableCheckerFaultTest, SettingsOfTheWrongShapeAreReportedByField) {
    // The first three cases keep the JSON valid but change a value's kind, and the field's full
    // path is expected. The last breaks the syntax, and there just the start of the line is
    // pinned.
    const struct {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"\"Kill\": 10", "\"Kill\": \"10\"", "GameSetting.json:0: field 'lis_SceneStyle[0].Kill' should be a number"},
        {"\"SkinIcon_1\": \"icon_style_city\"", "\"SkinIcon_1\": 1",
         "GameSetting.json:0: field 'lis_SceneStyle[0].SkinIcon_1' should be a text"},
        {"\"f_force\": 0.5", "\"f_force\": [0.5]", "GameSetting.json:0: field 'f_force' should be a number"},
        {"\"f_force\": 0.5", "\"f_force\": 0.5,,", "GameSetting.json:0: "},
    };
    const fs::path shipped = engine::Resources::DefaultRoot() / "GameSetting.json";
    for (const auto& c : cases) {
        // Restores the settings so that the cases do not pile up. SetUp has already put a file
        // there, so overwriting must be allowed.
        fs::copy_file(shipped, dir.path() / "GameSetting.json", fs::copy_options::overwrite_existing);
        Edit("GameSetting.json", c.from, c.to);
        ASSERT_FALSE(HasFatalFailure());
        const auto got = Problems();
        // Has to stop the test on a mismatch, because got[0] is read next.
        ASSERT_EQ(got.size(), 1u) << c.to;
        EXPECT_TRUE(got[0].starts_with(c.says)) << got[0];
    }
}

TEST_F(TableCheckerFaultTest, TemplatesAreCheckedAgainstTheResourcesWhenGiven) {
    // Holds a single template, so level_city_1 is found and the other templates named by the
    // tables are not.
    testing_support::TempDir resources;
    fs::create_directories(resources.path() / "Entities/Prefabs/Map_1");
    std::ofstream(resources.path() / "Entities/Prefabs/Map_1/level_city_1.prefab") << "{}";
    const auto lines = Problems(resources.path());
    const auto mentions = [&](const std::string& part) {
        // Counts the lines containing `part`, as one template may be named by several problems.
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(mentions("\"Entities/Prefabs/Map_1/level_city_1\""), 0);
    // The missing sibling of the one file created above proves that the lookup did take place.
    EXPECT_EQ(mentions("\"Entities/Prefabs/Map_1/level_city_2\""), 1);
    EXPECT_GT(mentions("column WeaponPrefab: template \"Entities/Prefabs/Weapon/98k\""), 0);
    EXPECT_GT(mentions("column WeaponPrefab: template \"Entities/Prefabs/weapon_level/level_98k\""), 0)
        << "a weapon with upgrades needs its workshop model";
    EXPECT_GT(mentions("column BulletPrefab: template \"Entities/Prefabs/Bullet/bullet_0\""), 0);
    EXPECT_GT(mentions("column BulletPrefab: template \"Entities/Prefabs/Bullet/UI_Bullet/ui_bullet_0\""), 0);
    EXPECT_GT(mentions("column NodePrefab"), 0);
    // The same tables pass once no resource root is given, so the lines above come from the
    // template lookup alone.
    EXPECT_TRUE(Problems().empty()) << "without resources no template is looked for";
}

TEST(TableCheckerTest, BrokenTablesYieldOneLinePerProblem) {
    EXPECT_EQ(Lines(kBroken), Prefixed(kBroken, kBrokenLines));
}

// The built tool, next to the game program in the build tree.
fs::path Tool() {
    // Goes up from the game program's folder to the one that holds both programs; the tool's
    // folder and the tool share one name.
    return fs::path(COLOSSUS_BINARY).parent_path().parent_path() / "colossus-content" / "colossus-content";
}

TEST(ColossusContentTest, CheckExitsZeroSilentlyOnTheShippedTables) {
    ASSERT_TRUE(fs::exists(Tool())) << Tool() << " is built with the tree";
    // Run once without a folder, to cover the tool's default, and once with the tables named.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", kShipped.string()}}) {
        const auto run = testing_support::RunProcess(Tool().string(), args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
}

TEST(ColossusContentTest, CheckPrintsTheProblemsAndExitsOneOnBrokenTables) {
    ASSERT_TRUE(fs::exists(Tool()));
    const auto run = testing_support::RunProcess(Tool().string(), {"check", kBroken.string()});
    EXPECT_EQ(run.status, 1);
    std::string expected;
    for (const auto& l : Prefixed(kBroken, kBrokenLines))
        expected += l + "\n";
    // Problems go to standard output and nothing to the error stream, one line each in the
    // checker's order.
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

TEST(ColossusContentTest, BadUsageExitsTwo) {
    ASSERT_TRUE(fs::exists(Tool()));
    // No command, an unknown one, one folder too many, and a folder that does not exist. The last
    // counts as bad usage with status 2, not as a table problem with status 1.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"verify"},
          std::vector<std::string>{"check", "a", "b"},
          std::vector<std::string>{"check", (kBroken / "no-such-folder").string()}}) {
        const auto run = testing_support::RunProcess(Tool().string(), args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        // Usage text belongs on the error stream, so a reader of standard output sees problem
        // lines or nothing.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: colossus-content check [DIR]"), std::string::npos) << run.err;
    }
}

}  // namespace
