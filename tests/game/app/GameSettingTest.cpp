/*
 * Checks how the game settings are read: the defaults that stand in when the asset is absent or
 * unreadable, what a partial asset leaves alone, which input FromJson refuses, and whether the
 * shipped settings agree with the level table. Cases that call Instance() see a fresh temporary
 * directory as the resource root, while the rest fill a local GameSetting and leave the shared one
 * alone. The last case covers the choice between the two style lists by group number.
 */
#include "game/app/GameSetting.h"

#include <fstream>
#include <set>
#include <sstream>

#include "game/app/StartupContent.h"
#include "support/Harness.h"

using game::GameSetting;

namespace {

class GameSettingTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    void SetUp() override { world.resources().SetRoot(dir.path()); }

    // The row keys of a table text: field 0 of every record.
    static std::set<std::string> TableKeys(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::set<std::string> keys;
        // With "a%^%1%-%b" the first record ends at 5 and the next starts at 8; that one ends at
        // the text's size, 9, so start becomes 12 and the loop stops. An empty or unopened file
        // still yields one key, the empty string.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find("%-%", start);
            if (end == std::string::npos) end = text.size();
            const std::string record = text.substr(start, end - start);
            // A record without a field separator is its own key, because substr accepts npos as a
            // length.
            keys.insert(record.substr(0, record.find("%^%")));
            start = end + 3;
        }
        return keys;
    }
};

TEST_F(GameSettingTest, WithoutTheAssetEveryFieldHasTheDefaultOfANewAsset) {
    const GameSetting& s = GameSetting::Instance();
    EXPECT_EQ(s.CamareMaxAngle_X, 7);
    EXPECT_EQ(s.Camare_X_Offect, -5);
    EXPECT_EQ(s.ABTestNewLevel, "newlevel");
    EXPECT_EQ(s.v2_OfflineEarningsTime, glm::vec2(300, 21600));
    EXPECT_EQ(s.f_AdsProb, 10);
    EXPECT_FLOAT_EQ(s.f_HitDelayed, 0.004f);
    EXPECT_TRUE(s.lis_SceneStyle.empty());
    EXPECT_TRUE(s.AdQualityKey.empty()) << "no key is part of the code";
    EXPECT_EQ(&GameSetting::Instance(), &s) << "loaded once";
}

TEST_F(GameSettingTest, FieldsTheAssetLeavesOutKeepTheirDefaultsAndABadAssetIsRefused) {
    GameSetting s;
    std::string error;
    ASSERT_TRUE(s.FromJson(R"({"f_force": 2, "lis_SceneStyle": [{"SceneStyleName": "City"}]})", error))
        << error;
    EXPECT_EQ(s.f_force, 2);
    EXPECT_EQ(s.f_PenetrateUnit, 0.5f);
    ASSERT_EQ(s.lis_SceneStyle.size(), 1u);
    // Defaults apply inside list elements too: this style gave only its name.
    EXPECT_EQ(s.lis_SceneStyle[0].Kill, 10);
    EXPECT_FALSE(s.FromJson(R"({"f_force": "heavy"})", error));
    // Well-formed JSON is not enough; the top level has to be an object.
    EXPECT_FALSE(s.FromJson("[]", error));
    // Hostile numbers and nesting are refused with the reason, never converted or recursed into.
    EXPECT_FALSE(s.FromJson(R"({"i_BulletUnlockTime": 1e30})", error));
    EXPECT_NE(error.find("i_BulletUnlockTime"), std::string::npos) << error;
    EXPECT_FALSE(s.FromJson(R"({"f_force": 1e999})", error));
    EXPECT_FALSE(s.FromJson(R"({"v2_OfflineEarningsTime": [1e300, 5]})", error));
    EXPECT_NE(error.find("v2_OfflineEarningsTime"), std::string::npos) << error;
    EXPECT_FALSE(s.FromJson(std::string(100000, '[') + std::string(100000, ']'), error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Instance() looks for it.
    std::ofstream(dir.path() / "GameSetting.json") << "{ not json";
    testing_support::LogCapture capture;
    EXPECT_EQ(GameSetting::Instance().f_force, 0.5f) << "an unreadable asset gives the defaults";
}

TEST_F(GameSettingTest, TheShippedStylesNameRowsOfTheLevelTable) {
    GameSetting s;
    std::ifstream in(startup_test::ContentDir() / "GameSetting.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(s.FromJson(text.str(), error)) << error;
    const auto keys = TableKeys(startup_test::ContentDir() / "tables" / "MapTemplate.txt");
    // Shows that the table was really read before its keys are relied on.
    ASSERT_TRUE(keys.count("City1"));
    EXPECT_EQ(s.lis_SceneStyle.size(), 3u);
    for (const auto* list : {&s.lis_SceneStyle, &s.lis_SceneStyleTestBoss}) {
        ASSERT_GE(list->size(), 2u);
        for (const auto& style : *list) {
            // The style "City" passes through the row "City1"; at(0) is evaluated only when no
            // such row exists, and throws if the list is empty.
            EXPECT_TRUE(keys.count(style.SceneStyleName + "1") || keys.count(style.LevelList.at(0)));
            EXPECT_TRUE(keys.count(style.BossLevelName)) << style.BossLevelName;
            EXPECT_TRUE(keys.count(style.AwardLevelName)) << style.AwardLevelName;
            EXPECT_GE(style.LevelList.size(), 5u);
            for (const auto& level : style.LevelList)
                EXPECT_TRUE(keys.count(level)) << level;
        }
    }
    EXPECT_EQ(s.AdQualityKey.size(), 36u);
}

TEST_F(GameSettingTest, TheNewLevelGroupsCAndDUseTheTestBossStyles) {
    GameSetting s;
    s.lis_SceneStyle.resize(3);
    s.lis_SceneStyleTestBoss.resize(2);
    // Addresses are compared, so the result must be the member list itself and not a copy. Groups
    // 0, 1, 4 and 5 share the ordinary list.
    for (int group = 0; group <= 5; ++group)
        EXPECT_EQ(&s.ListSceneStyle(group),
                  group == 2 || group == 3 ? &s.lis_SceneStyleTestBoss : &s.lis_SceneStyle);
    EXPECT_EQ(&s.ListSceneStyle(), &s.lis_SceneStyle);
    // Without an argument the group comes from this hook, and with no hook set the ordinary list
    // is used.
    GameSetting::NewLevelGroup = [] { return 3; };
    EXPECT_EQ(&s.ListSceneStyle(), &s.lis_SceneStyleTestBoss);
    // The hook is static and would otherwise carry group 3 into later tests.
    GameSetting::NewLevelGroup = nullptr;
}

}  // namespace
