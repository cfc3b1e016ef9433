/*
 * Checks how the game settings are read from JSON, both into a local object through FromJson and
 * into the shared instance, which takes GameSetting.json from the resource root. The fixture
 * points that root at an empty temporary directory, so a test has no asset until it writes one.
 * The two routes differ on bad input: an object passed to FromJson keeps the values it had, while
 * a failed LoadForRun leaves the shared instance at the defaults. The last two tests check the
 * shipped asset against the level table and the choice between the two style lists.
 */
#include "game/data/GameSetting.h"
#include "game/data/NewLevelGroup.h"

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
    // Nothing is written here, so a test that wants an asset must create it before the call to
    // Instance or LoadForRun that should see it.
    void SetUp() override { world.resources().SetRoot(dir.path()); }

    // The row keys of a table text: field 0 of every record.
    static std::set<std::string> TableKeys(const std::filesystem::path& file) {
        // Binary mode keeps the bytes as they are. A file that can't be opened gives an empty
        // text, and the set then holds just the empty key.
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::set<std::string> keys;
        // The bound includes text.size() so that the step after the last record, not the test
        // itself, ends the loop. For "a%^%1%-%b%^%2" the first record ends at 5, the next starts
        // at 8 and ends at 13, and start becomes 16, past the size. A text that ends with the
        // separator adds one empty key.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find("%-%", start);
            if (end == std::string::npos) end = text.size();
            const std::string record = text.substr(start, end - start);
            // A record without a field separator is its own key, because find then gives npos and
            // substr takes the whole record.
            keys.insert(record.substr(0, record.find("%^%")));
            // 3 is the length of the "%-%" separator.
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
    // The one style gives just its name, so the Kill of 10 checked below shows that the elements
    // of a list get defaults too, not only the top-level fields.
    ASSERT_TRUE(s.FromJson(R"({"f_force": 2, "lis_SceneStyle": [{"SceneStyleName": "City"}]})", error))
        << error;
    EXPECT_EQ(s.f_force, 2);
    EXPECT_EQ(s.f_PenetrateUnit, 0.5f);
    ASSERT_EQ(s.lis_SceneStyle.size(), 1u);
    EXPECT_EQ(s.lis_SceneStyle[0].Kill, 10);
    EXPECT_FALSE(s.FromJson(R"({"f_force": "heavy"})", error));
    EXPECT_FALSE(s.FromJson("[]", error));
    // Hostile numbers and nesting are refused with the reason, never converted or recursed into.
    EXPECT_FALSE(s.FromJson(R"({"i_BulletUnlockTime": 1e30})", error));
    // The reason must name the field, since that is all a content author gets to find the bad
    // value by.
    EXPECT_NE(error.find("i_BulletUnlockTime"), std::string::npos) << error;
    EXPECT_FALSE(s.FromJson(R"({"f_force": 1e999})", error));
    // 1e300 fits a double but not the float components of a vec2, so the range check has to be
    // made against the type of the field.
    EXPECT_FALSE(s.FromJson(R"({"v2_OfflineEarningsTime": [1e300, 5]})", error));
    EXPECT_NE(error.find("v2_OfflineEarningsTime"), std::string::npos) << error;
    EXPECT_FALSE(s.FromJson(std::string(100000, '[') + std::string(100000, ']'), error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;

    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Instance reads it.
    std::ofstream(dir.path() / "GameSetting.json") << "{ not json";
    testing_support::LogCapture capture;
    EXPECT_EQ(GameSetting::Instance().f_force, 0.5f) << "an unreadable asset gives the defaults";
}

// A field of the wrong JSON type refuses the whole asset with one reason naming the field, and the
// settings read before keep every value.
TEST_F(GameSettingTest, AFieldOfTheWrongShapeIsRefusedByName) {
    // Each row pairs an asset with the exact error text. Nested fields are named by their path
    // with indices from zero, so the second bad entry of a list is reported as [1].
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"CamareSmoothFactor": true})", "field 'CamareSmoothFactor' should be a number"},
        {R"({"f_AdsProb": 2.5e10})", "field 'f_AdsProb' should be a number in range"},
        {R"({"ABTestNewLevel": 3})", "field 'ABTestNewLevel' should be a text"},
        {R"({"AdQualityKey": ["a"]})", "field 'AdQualityKey' should be a text"},
        {R"({"v2_OfflineEarningsTime": {"x": 1, "y": 2}})", "field 'v2_OfflineEarningsTime' should be 2 numbers"},
        {R"({"v2_OfflineEarningsTime": [300, 21600, 5]})", "field 'v2_OfflineEarningsTime' should be 2 numbers"},
        {R"({"v2_OfflineEarningsTime": [300, "6h"]})", "field 'v2_OfflineEarningsTime' should be 2 numbers in range"},
        {R"({"dieMaterial": "Entities/Materials/Kit/Death"})", "field 'dieMaterial' should be a list of texts"},
        {R"({"dieMaterial": ["a", 7]})", "field 'dieMaterial[1]' should be a text"},
        {R"({"lis_SceneStyle": "City"})", "field 'lis_SceneStyle' should be a list of scene styles"},
        {R"({"lis_SceneStyle": [{"SceneStyleName": "City"}, 4]})",
         "field 'lis_SceneStyle[1]' should be a scene style (an object)"},
        {R"({"lis_SceneStyleTestBoss": [{"Kill": "ten"}]})", "field 'lis_SceneStyleTestBoss[0].Kill' should be a number"},
        {R"({"lis_SceneStyle": [{"SkinIcon_1": 12}]})", "field 'lis_SceneStyle[0].SkinIcon_1' should be a text"},
        {R"({"lis_SceneStyle": [{"LevelList": "City1"}]})", "field 'lis_SceneStyle[0].LevelList' should be a list of texts"},
        {R"({"lis_SceneStyle": [{"LevelList": ["City1", null]}]})",
         "field 'lis_SceneStyle[0].LevelList[1]' should be a text"},
    };
    for (const auto& c : cases) {
        // A new object for each row keeps one refused asset from hiding what the next one changes.
        GameSetting s;
        std::string error;
        // The values set first differ from the defaults (f_force 2 instead of 0.5, and one style),
        // so the checks below tell an untouched object from one that was reset.
        ASSERT_TRUE(s.FromJson(R"({"f_force": 2, "lis_SceneStyle": [{"SceneStyleName": "Harbor"}]})", error));
        EXPECT_FALSE(s.FromJson(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(s.f_force, 2) << c.json << ": a refused asset changes nothing";
        ASSERT_EQ(s.lis_SceneStyle.size(), 1u) << c.json;
        EXPECT_EQ(s.lis_SceneStyle[0].SceneStyleName, "Harbor") << c.json;
        EXPECT_EQ(s.v2_OfflineEarningsTime, glm::vec2(300, 21600)) << c.json;
    }
}

TEST_F(GameSettingTest, TheRunsSettingsLoadOnceAndABadAssetIsAnErrorNamingFileAndField) {
    std::string error;
    ASSERT_TRUE(GameSetting::LoadForRun(world, error)) << "no asset: the defaults, and no error";
    const GameSetting& first = GameSetting::Instance();
    EXPECT_EQ(first.f_force, 0.5f);

    // From here the asset exists, and a second LoadForRun must read it again rather than keep the
    // defaults of the first.
    std::ofstream(dir.path() / "GameSetting.json") << R"({"f_force": 3})";
    ASSERT_TRUE(GameSetting::LoadForRun(world, error)) << error;
    EXPECT_EQ(GameSetting::Instance().f_force, 3);

    // The valid f_force stands before the bad Kill. A reader that wrote fields as it went would
    // leave 4 behind, and one that kept the earlier run would leave 3; the check below wants 0.5.
    std::ofstream(dir.path() / "GameSetting.json") << R"({"f_force": 4, "lis_SceneStyle": [{"Kill": "ten"}]})";
    EXPECT_FALSE(GameSetting::LoadForRun(world, error));
    EXPECT_NE(error.find((dir.path() / "GameSetting.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("field 'lis_SceneStyle[0].Kill' should be a number"), std::string::npos) << error;
    EXPECT_EQ(GameSetting::Instance().f_force, 0.5f) << "the defaults, not half of the bad asset";
    EXPECT_EQ(&GameSetting::Instance(), &first) << "reloading keeps the object its readers hold";
}

TEST_F(GameSettingTest, TheShippedStylesNameRowsOfTheLevelTable) {
    GameSetting s;
    std::ifstream in(startup_test::ContentDir() / "GameSetting.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(s.FromJson(text.str(), error)) << error;
    const auto keys = TableKeys(startup_test::ContentDir() / "tables" / "MapTemplate.txt");
    // Stops here if the table was not read, before every style below fails for the same cause.
    ASSERT_TRUE(keys.count("City1"));
    EXPECT_EQ(s.lis_SceneStyle.size(), 9u);  // three rounds of city, harbour and desert
    for (const auto* list : {&s.lis_SceneStyle, &s.lis_SceneStyleTestBoss}) {
        ASSERT_GE(list->size(), 2u);
        for (const auto& style : *list) {
            // A style is found either by its name with "1" added, as "City" gives the row "City1",
            // or by the first entry of its level list. The list is asked only when the name has no
            // row, and at() throws on an empty list instead of reading past it.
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
    // Going from 0 to 5 covers the neighbours 1 and 4 as well, which must stay on the normal list.
    // Addresses are compared, so a copy of the right list would fail.
    for (int group = 0; group <= 5; ++group)
        EXPECT_EQ(&s.ListSceneStyle(group),
                  group == 2 || group == 3 ? &s.lis_SceneStyleTestBoss : &s.lis_SceneStyle);
    // Without an installed group the overload with no argument falls back to the normal list.
    EXPECT_EQ(&s.ListSceneStyle(), &s.lis_SceneStyle);
    struct GroupD final : game::NewLevelGroup {
        int Group() const override { return 3; }
    };
    world.MakeCurrent();
    game::NewLevelGroup::Install(world, std::make_unique<GroupD>());
    // The settings object has not changed since the same call above; the installed group alone
    // switches the list.
    EXPECT_EQ(&s.ListSceneStyle(), &s.lis_SceneStyleTestBoss);
}

}  // namespace
