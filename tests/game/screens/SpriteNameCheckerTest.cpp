/*
 * Tests the check that the sprite names used by prefabs, string tables and icon tables exist in an
 * atlas. Two temporary folders take the place of the tables and the built resources; a test writes
 * small files into them, and All turns the problems Check returns into text, which is searched for
 * names that must or must not appear. The last test runs the same check on the shipped tables and
 * the built resources and expects no problem at all.
 */
#include "game/screens/SpriteNameChecker.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "support/Harness.h"

using game::SpriteNameChecker;

namespace {

namespace fs = std::filesystem;

class SpriteNameCheckerTest : public ::testing::Test {
protected:
    testing_support::TempDir tables;
    testing_support::TempDir built;

    void Write(const fs::path& root, const std::string& path, const std::string& text) {
        const fs::path file = root / path;
        // ofstream creates no folders, so they are made first. The stream is a temporary that
        // closes at the end of its statement, so the file is complete by the time Check reads it.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A game atlas holding the names the game looks up by rule, plus `extra`.
    void GameAtlas(const std::string& extra) {
        std::string sprites;
        // Each rule name ends with a comma, so `extra` must hold at least one sprite object, with
        // no comma after the last, to keep the JSON valid.
        for (const std::string& name : SpriteNameChecker::RuleNames())
            sprites += "{\"name\": \"" + name + "\"}, ";
        Write(built.path(), "UI/Game.atlas", "{\"texture\": \"UI/GameAtlas\", \"sprites\": [" + sprites + extra + "]}");
    }
    // One line per problem: counting newlines counts problems, and an empty result means none were
    // found.
    std::string All() {
        std::string text;
        for (const auto& p : SpriteNameChecker::Check(tables.path(), built.path()))
            text += game::TableChecker::Format(p) + "\n";
        return text;
    }
};

// Sprite fields, "@" images and the tables' icons each name a sprite; every one missing is reported
// once per file with the name, and names that are present stay quiet.
TEST_F(SpriteNameCheckerTest, ReportsEveryNameNoAtlasHolds) {
    GameAtlas(R"({"name": "icon_gold"}, {"name": "icon_bullet_0"}, {"name": "gold_text"})");
    Write(built.path(), "UI/Kit.atlas", R"({"texture": "UI/KitAtlas", "sprites": [{"name": "panel"}]})");
    Write(tables.path(), "BulletTemplate.txt", "");
    // %-% separates the rows and %^% the fields, so this holds two rows: @gold with gold_text,
    // which the atlas has, and @gem with gem_text, which it lacks.
    Write(tables.path(), "StringTemplate.txt", "@gold%^%gold_text%-%@gem%^%gem_text");
    Write(tables.path(), "StringTemplate_Chinese.txt", "@gold%^%gold_text");
    // icon_gem is used by two children but may be reported only once for this file. The label's
    // text has a colon just like a sprite reference, yet it is not a sprite field and must be
    // ignored.
    Write(built.path(), "UI/Prefabs/Shop.prefab", R"({"name": "Shop", "children": [
        {"name": "coin", "components": [{"type": "Image", "fields": {"sprite": "UI/Game:icon_gold"}}]},
        {"name": "again", "components": [{"type": "Image", "fields": {"sprite": "UI/Game:icon_gem"}}]},
        {"name": "twice", "components": [{"type": "Image", "fields": {"sprite": "UI/Game:icon_gem"}}]},
        {"name": "frame", "components": [{"type": "Image", "fields": {"sprite": "UI/Kit:panel"}}]},
        {"name": "edge", "components": [{"type": "Image", "fields": {"sprite": "UI/Kit:ribbon"}}]},
        {"name": "lost", "components": [{"type": "Image", "fields": {"sprite": "UI/Gone:star"}}]},
        {"name": "@gold", "components": [{"type": "Image", "fields": {}}]},
        {"name": "@gem", "components": [{"type": "Image", "fields": {}}]},
        {"name": "label", "components": [{"type": "Text", "fields": {"text": "Time: 10:00"}}]}]})");
    const std::string text = All();
    EXPECT_NE(text.find("sprite \"icon_gem\" is not in the atlas UI/Game"), std::string::npos) << text;
    // The first and the last position agree only if the name occurs once in the whole report.
    EXPECT_EQ(text.find("icon_gem"), text.rfind("icon_gem")) << "one line per name and file\n" << text;
    EXPECT_NE(text.find("sprite \"ribbon\" is not in the atlas UI/Kit"), std::string::npos) << text;
    EXPECT_NE(text.find("names the atlas UI/Gone, which does not exist"), std::string::npos) << text;
    EXPECT_NE(text.find("sprite \"gem_text\" (the text of @gem)"), std::string::npos) << text;
    for (const char* quiet : {"icon_gold", "panel", "gold_text", "10:00"})
        EXPECT_EQ(text.find(quiet), std::string::npos) << quiet << "\n" << text;
    // The four are icon_gem, ribbon, the atlas UI/Gone and gem_text; a fifth line would be a false
    // report.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

TEST_F(SpriteNameCheckerTest, TableIconsAndRuleNamesNeedTheGameAtlas) {
    fs::copy_file(fs::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content" / "tables" / "BulletTemplate.txt",
                  tables.path() / "BulletTemplate.txt");
    // The first row gives gold and leaves its item blank, the second gives the weapon tomahawk.
    // Only the second asks for an icon named after its item, icon_tomahawk; joining the prefix to
    // the blank item would give the bare "icon_" ruled out below.
    Write(tables.path(), "SignInTemplate.txt",
          "day_0%^%0%^%@day_0%^%Gold%^%100%^%%^%\n%-%day_1%^%1%^%@day_1%^%Weapon%^%1%^%tomahawk%^%\n");
    // Written without GameAtlas, so the rule names are absent from the atlas and must be reported
    // along with the table icons.
    Write(built.path(), "UI/Game.atlas", R"({"texture": "UI/GameAtlas", "sprites": [{"name": "jinbi"}]})");
    const std::string text = All();
    for (const char* name : {"icon_bullet_1", "icon_tomahawk", "level_Crit", "icon_ads_ViewLevel", "@HeadShot",
                             "bg_icon2", "btn_PrivacySetting_cn"})
        EXPECT_NE(text.find(std::string("sprite \"") + name + "\""), std::string::npos) << name << "\n" << text;
    EXPECT_EQ(text.find("\"jinbi\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"icon_\""), std::string::npos) << "gold days show the coin\n" << text;

    // With the file gone, the report must name the missing atlas itself.
    fs::remove(built.path() / "UI/Game.atlas");
    EXPECT_NE(All().find("no atlas UI/Game"), std::string::npos);
}

// The shipped content: every sprite name it uses is drawn into an atlas.
TEST(SpriteNameCheckerBuiltTest, TheBuiltContentNamesNoMissingSprite) {
    // Reads the default resource root, so the content must have been built there before this test
    // runs.
    const fs::path resources = engine::Resources::DefaultRoot();
    std::string text;
    for (const auto& p : SpriteNameChecker::Check(fs::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content" / "tables",
                                                  resources))
        text += game::TableChecker::Format(p) + "\n";
    // Comparing the whole text, and not just a count, makes a failure print each problem found.
    EXPECT_EQ(text, "");
}

}  // namespace
