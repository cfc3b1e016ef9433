/*
 * Runs the level content check over a scratch copy of the shipped tables and expects findings only
 * for the gaps a test plants. SetUp fills the folder, Write and Template then add or replace files
 * in it, and All checks the whole folder and joins the findings into one text. The check runs anew
 * at each call of All, so a test can change a file and ask again.
 */
#include "game/level/LevelContentChecker.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Harness.h"

using game::LevelContentChecker;

namespace {

namespace fs = std::filesystem;

fs::path ContentDir() { return fs::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content"; }

class LevelContentCheckerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    void SetUp() override {
        // The tables go straight into the scratch root, beside GameSetting.json, since the checker
        // is given that one folder. Tests overwrite these copies, not the shipped files.
        for (const auto& entry : fs::directory_iterator(ContentDir() / "tables"))
            if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        fs::copy_file(ContentDir() / "GameSetting.json", dir.path() / "GameSetting.json");
    }
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = dir.path() / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void Template(const std::string& path) { Write(path + ".prefab", "{\"name\": \"x\"}"); }
    // Each finding ends in a newline, so a search can include it to pin the end of a message.
    std::string All() {
        std::string text;
        for (const auto& p : LevelContentChecker::Check(dir.path()))
            text += game::TableChecker::Format(p) + "\n";
        return text;
    }
};

TEST_F(LevelContentCheckerTest, TheShippedTablesAndSettingsAreClean) {
    EXPECT_EQ(All(), "");
}

TEST_F(LevelContentCheckerTest, BuiltContentNeedsTheTestLevelAndTheChest) {
    // One template is enough to make the checker ask for the required ones; with none in the
    // folder, as in the test above, it reports nothing missing.
    Template("Entities/Prefabs/Map_1/level_city_1");
    std::string text = All();
    EXPECT_NE(text.find("no template Entities/Prefabs/map/level_test"), std::string::npos) << text;
    EXPECT_NE(text.find("no template Effect/Prefabs/Treasurechest"), std::string::npos) << text;
    Template("Entities/Prefabs/map/level_test");
    Template("Effect/Prefabs/Treasurechest");
    EXPECT_EQ(All(), "");
}

TEST_F(LevelContentCheckerTest, SceneStylesNeedTwoStylesFiveEntriesAndAnAtlasIcon) {
    Template("Entities/Prefabs/map/level_test");
    Template("Effect/Prefabs/Treasurechest");
    Write("UI/Game.atlas", R"({"sprites": [{"name": "icon_style_city"}]})");
    Write("GameSetting.json", R"({"lis_SceneStyle": [
        {"SceneStyleName": "City", "SkinIcon_1": "icon_style_city", "BossLevelName": "CityBoss",
         "AwardLevelName": "CityAward", "LevelList": ["City1", "City2", "City3", "City4"]}]})");
    const std::string text = All();
    EXPECT_NE(text.find("lis_SceneStyle: fewer than two scene styles"), std::string::npos) << text;
    EXPECT_NE(text.find("lis_SceneStyle[0] City: LevelList has fewer than five entries"), std::string::npos);
    EXPECT_EQ(text.find("SkinIcon_1"), std::string::npos) << text;

    Write("UI/Game.atlas", R"({"sprites": []})");
    EXPECT_NE(All().find("SkinIcon_1 \"icon_style_city\" is not in the game atlas"), std::string::npos);
}

TEST_F(LevelContentCheckerTest, StringKeysOfTemplatesMustBeInBothStringTables) {
    Template("Entities/Prefabs/map/level_test");
    Template("Effect/Prefabs/Treasurechest");
    // Rows are parted by %-% and a key from its text by %^%, so @known is in both tables and
    // @english in the first only.
    Write("StringTemplate.txt", "@known%^%Known%-%@english%^%English");
    Write("StringTemplate_Chinese.txt", "@known%^%已知");
    Write("UI/Prefabs/Panel.prefab",
          R"({"name": "Panel", "children": [{"name": "@known"}, {"name": "@english"}, {"name": "@missing"}]})");
    const std::string text = All();
    EXPECT_EQ(text.find("@known"), std::string::npos) << text;
    EXPECT_NE(text.find("string key @english is not in StringTemplate_Chinese"), std::string::npos) << text;
    // Without the newline this search would also match the start of StringTemplate_Chinese, which
    // the line above expects to find.
    EXPECT_EQ(text.find("string key @english is not in StringTemplate\n"), std::string::npos) << text;
    EXPECT_NE(text.find("string key @missing is not in StringTemplate\n"), std::string::npos) << text;
}

}  // namespace
