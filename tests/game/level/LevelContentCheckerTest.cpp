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
        for (const auto& entry : fs::directory_iterator(ContentDir() / "tables"))
            if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        fs::copy_file(ContentDir() / "GameSetting.json", dir.path() / "GameSetting.json");
    }
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = dir.path() / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void Template(const std::string& path, const std::string& name = "x") {
        Write(path + ".prefab", "{\"name\": \"" + name + "\"}");
    }
    std::string All() {
        std::string text;
        for (const auto& p : LevelContentChecker::Check(dir.path()))
            text += game::TableChecker::Format(p) + "\n";
        return text;
    }
};

TEST_F(LevelContentCheckerTest, ATableFolderWithoutTemplatesHasNothingToCheck) {
    EXPECT_TRUE(LevelContentChecker::Check(dir.path()).empty());
}

TEST_F(LevelContentCheckerTest, MissingLevelNodeAndChestTemplatesAreReportedByRow) {
    Template("Entities/Prefabs/Map_1/level_city_1");
    Template("Entities/Prefabs/Node/node_city_nomal");
    const std::string text = All();
    EXPECT_EQ(text.find("level City1: no level template"), std::string::npos);
    EXPECT_NE(text.find("MapTemplate.txt:2: level City2: no level template Entities/Prefabs/Map_1/level_city_2"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("level_test"), std::string::npos);
    EXPECT_NE(text.find("level City1: no node template Entities/Prefabs/Node/node_city_finish"), std::string::npos);
    EXPECT_EQ(text.find("level City1: no node template Entities/Prefabs/Node/node_city_nomal"), std::string::npos);
    EXPECT_NE(text.find("no template Effect/Prefabs/Treasurechest"), std::string::npos);
    // Weapons are checked once weapon templates are built at all.
    EXPECT_EQ(text.find("weapon 98k"), std::string::npos);
    Template("Entities/Prefabs/Weapon/awm");
    const std::string withWeapons = All();
    EXPECT_NE(withWeapons.find("weapon 98k: no template Entities/Prefabs/Weapon/98k"), std::string::npos);
    EXPECT_EQ(withWeapons.find("weapon awm: no template Entities/Prefabs/Weapon/awm"), std::string::npos);
}

TEST_F(LevelContentCheckerTest, SceneStylesMustNameLevelRowsWithFiveEntriesAndAnAtlasIcon) {
    Template("Entities/Prefabs/map/level_test");
    Write("UI/Game.atlas", R"({"sprites": [{"name": "icon_style_city"}]})");
    Write("GameSetting.json", R"({"lis_SceneStyle": [
        {"SceneStyleName": "City", "SkinIcon_1": "icon_style_city", "BossLevelName": "CityBoss",
         "AwardLevelName": "Nowhere", "LevelList": ["City1", "City2", "City3", "City4", "City5"]}]})");
    const std::string text = All();
    EXPECT_NE(text.find("fewer than two scene styles"), std::string::npos) << text;
    EXPECT_NE(text.find("AwardLevelName \"Nowhere\" is no level row"), std::string::npos) << text;
    EXPECT_EQ(text.find("BossLevelName"), std::string::npos) << text;
    EXPECT_EQ(text.find("SkinIcon_1"), std::string::npos) << text;

    Write("GameSetting.json", R"({"lis_SceneStyle": [
        {"SceneStyleName": "City", "SkinIcon_1": "icon_x", "BossLevelName": "CityBoss",
         "AwardLevelName": "CityAward", "LevelList": ["City1"]},
        {"SceneStyleName": "Harbor", "SkinIcon_1": "icon_style_city", "BossLevelName": "HarborBoss",
         "AwardLevelName": "HarborAward", "LevelList": ["Harbor6", "Harbor7", "Harbor8", "Harbor9", "Harbor10"]}]})");
    const std::string second = All();
    EXPECT_NE(second.find("lis_SceneStyle[0] City: LevelList has fewer than five entries"), std::string::npos);
    EXPECT_NE(second.find("SkinIcon_1 \"icon_x\" is not in the game atlas"), std::string::npos);
    EXPECT_EQ(second.find("Harbor:"), std::string::npos) << second;
}

TEST_F(LevelContentCheckerTest, StringKeysOfTemplatesMustBeInBothStringTables) {
    Template("Entities/Prefabs/map/level_test");
    Write("StringTemplate.txt", "@known%^%Known%-%@english%^%English");
    Write("StringTemplate_Chinese.txt", "@known%^%已知");
    Write("UI/Prefabs/Panel.prefab",
          R"({"name": "Panel", "children": [{"name": "@known"}, {"name": "@english"}, {"name": "@missing"}]})");
    const std::string text = All();
    EXPECT_EQ(text.find("@known"), std::string::npos) << text;
    EXPECT_NE(text.find("string key @english is not in StringTemplate_Chinese"), std::string::npos) << text;
    EXPECT_EQ(text.find("string key @english is not in StringTemplate\n"), std::string::npos) << text;
    EXPECT_NE(text.find("string key @missing is not in StringTemplate\n"), std::string::npos) << text;
}

}  // namespace
