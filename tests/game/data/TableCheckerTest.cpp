#include "game/data/TableChecker.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "support/Process.h"

namespace fs = std::filesystem;
using game::TableChecker;

namespace {

const fs::path kBroken = fs::path(COLOSSUS_TEST_FIXTURES) / "tables" / "broken";
const fs::path kShipped = fs::path(COLOSSUS_TEST_FIXTURES).parent_path().parent_path() / "content" / "tables";

// The one line per problem, file names relative to the broken fixture folder.
const std::vector<std::string> kBrokenLines = {
    "BulletTemplate.txt:4: duplicate key \"bullet_2\"",
    "BulletTemplate.txt:5: column BulletIndex: 4 where 3 comes next in the unlock order",
    "MapTemplate.txt:2: column Gold: \"abc\" is not an int",
    "MessageTemplate.txt:0: table missing",
    "OnlineTemplate.txt:7: the text ends with a record separator",
    "SignIn30Template.txt:5: short record: 4 fields, 7 needed",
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

std::vector<std::string> Lines(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& p : TableChecker::Check(dir))
        out.push_back(TableChecker::Format(p));
    return out;
}

std::vector<std::string> Prefixed(const fs::path& dir, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back((dir / l).string());
    return out;
}

TEST(TableCheckerTest, TheShippedTablesAreClean) {
    EXPECT_EQ(Lines(kShipped), std::vector<std::string>{});
    EXPECT_EQ(Lines(engine::Resources::DefaultRoot()), std::vector<std::string>{})
        << "as copied into the resources";
}

TEST(TableCheckerTest, BrokenTablesYieldOneLinePerProblem) {
    EXPECT_EQ(Lines(kBroken), Prefixed(kBroken, kBrokenLines));
}

// The built tool, next to the game program in the build tree.
fs::path Tool() {
    return fs::path(COLOSSUS_BINARY).parent_path().parent_path() / "colossus-content" / "colossus-content";
}

TEST(ColossusContentTest, CheckExitsZeroSilentlyOnTheShippedTables) {
    ASSERT_TRUE(fs::exists(Tool())) << Tool() << " is built with the tree";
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
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

TEST(ColossusContentTest, BadUsageExitsTwo) {
    ASSERT_TRUE(fs::exists(Tool()));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"verify"},
          std::vector<std::string>{"check", "a", "b"},
          std::vector<std::string>{"check", (kBroken / "no-such-folder").string()}}) {
        const auto run = testing_support::RunProcess(Tool().string(), args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: colossus-content check [DIR]"), std::string::npos) << run.err;
    }
}

}  // namespace
