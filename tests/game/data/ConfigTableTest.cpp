/*
 * Feeds table texts to the config templates and checks the rows, lookups and log lines that come
 * out. A text goes in through SetSerializeCsv, is parsed when its rows are read, and comes out
 * through Tem for one row or Lis for rows in table order. The first fixture sets texts by hand.
 * The second writes files to a temporary folder and lets ConfigManager fetch them, so there Reset
 * has to follow a change of file or language before the tables show it. The last test covers how
 * locale names become language names.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/data/ACCLevelTemplate.h"
#include "game/data/ConfigManager.h"
#include "game/data/MapTemplate.h"
#include "game/data/MessageTemplate.h"
#include "game/data/OnlineTemplate.h"
#include "game/data/SoundTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/platform/VornUtils.h"
#include "support/Harness.h"

using namespace game;

namespace {

// Tables fed by hand: the fetch from resources has run once (so it does not overwrite the text set
// here), then each test sets its own texts.
class ConfigTableTest : public testing_support::WorldTest {
protected:
    testing_support::LogCapture log;

    void SetUp() override {
        if (!ConfigManager::IsInitialized()) ConfigManager::Initialize();
    }

    // "k1%^%a%^%b%-%k2%^%..." from rows of cells.
    static std::string Text(const std::vector<std::vector<std::string>>& rows) {
        // Separators go between cells and between rows, not after the last one, because a text
        // that ends with a record separator counts as a data error. The rows {a, 1} and {b, 2}
        // become a%^%1%-%b%^%2.
        std::string out;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r) out += "%-%";
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                out += (c ? "%^%" : "") + rows[r][c];
        }
        return out;
    }
};

TEST_F(ConfigTableTest, RecordsMapFieldsToColumnsAndLenientCellsReadAsTheGameExpects) {
    // The cells cover three readings of an int column: "1,000" loses its comma and gives 1000,
    // "(5)" is a negative in brackets and gives -5, and "a" falls back to 0.
    OnlineTemplate::SetSerializeCsv(
        Text({{"gift", "1", "a"}, {"second", "1,000", "(5)"}}));
    auto gift = OnlineTemplate::Tem("gift");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->Time, 1);
    EXPECT_EQ(gift->AwardGold, 0) << "a letter in an int cell reads 0";
    auto second = OnlineTemplate::Tem("second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Time, 1000);
    EXPECT_EQ(second->AwardGold, -5);
    EXPECT_FALSE(OnlineTemplate::Tem("missing"));
    // Reading a row stays silent about such cells. Validate is the stricter path and does report
    // them, as the check on column AwardGold further down shows.
    EXPECT_TRUE(log.lines.empty()) << "unreadable cells are not data errors";
}

TEST_F(ConfigTableTest, LineBreaksAndBlanksArePartOfTheFields) {
    // The first line break stands inside the text field, so it is kept. The second follows the
    // record separator, so it becomes the first character of the next key, which is then "\nb" and
    // not "b".
    StringTemplate::SetSerializeCsv("a%^% text with blanks \n%-%\nb%^%x");
    ASSERT_TRUE(StringTemplate::Tem("a"));
    EXPECT_EQ(StringTemplate::Tem("a")->text, " text with blanks \n");
    EXPECT_FALSE(StringTemplate::Tem("b"));
    EXPECT_TRUE(StringTemplate::Tem("\nb"));
}

TEST_F(ConfigTableTest, TemJoinsKeysWithColonsAndLisKeepsTableOrder) {
    std::vector<std::vector<std::string>> rows;
    for (const char* key : {"98k:1", "98k:0", "awm:0", "98k2:0", "98k"}) {
        std::vector<std::string> row{key};
        // ColumnCount leaves out the key, hence the extra cell. A row with any other number of
        // fields would be a data error and end the table there.
        row.resize(ACCLevelTemplate::ColumnCount() + 1, "1");
        rows.push_back(row);
    }
    ACCLevelTemplate::SetSerializeCsv(Text(rows));
    auto row = ACCLevelTemplate::Tem("98k", 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->key, "98k:0");
    EXPECT_EQ(ACCLevelTemplate::Tem(std::string("awm"), 0)->key, "awm:0");

    std::vector<std::string> keys;
    for (const auto& r : ACCLevelTemplate::Lis())
        keys.push_back(r->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"98k:1", "98k:0", "awm:0", "98k2:0", "98k"}));
    keys.clear();
    // A partial key matches the whole key or a key that goes on with a colon, so "98k" finds
    // "98k:1" and "98k" itself. A plain prefix test would also let "98k2:0" in.
    for (const auto& r : ACCLevelTemplate::Lis("98k"))
        keys.push_back(r->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"98k:1", "98k:0", "98k"})) << "not 98k2";
    EXPECT_EQ(ACCLevelTemplate::Lis("98k", 1).size(), 1u);
    EXPECT_EQ(ACCLevelTemplate::Dic().size(), 5u);
}

TEST_F(ConfigTableTest, DataErrorsKeepTheRowsBeforeThemAndAreLogged) {
    struct Case {
        std::string text;
        std::vector<std::string> kept;
        std::string logged;
    };
    // Each text has one fault, and parsing stops there: where a well-formed row c follows, it is
    // lost too. Records count from 1, and 0 stands for the text as a whole. Three fields are the
    // key and two columns, so "b%^%1" has 2. In the rows ending in a separator and a line break
    // that last piece is not counted, which makes b with 1, 2 and 3 four fields.
    const Case cases[] = {
        {"a%^%1%^%2%-%b%^%1%-%c%^%1%^%2", {"a"}, "OnlineTemplate: record 2: 2 fields, expected 3"},
        {"a%^%1%^%2%-%a%^%3%^%4%-%c%^%1%^%2", {"a"}, "OnlineTemplate: record 2: duplicate key \"a\""},
        {"a%^%1%^%2%-%b%^%1%^%2%-%",
         {"a", "b"},
         "OnlineTemplate: record 3: the text ends with a record separator"},
        {"", {}, "OnlineTemplate: record 0: empty table text"},
        {"a%^%1%^%2%^%\n%-%b%^%1%^%2%^%3%^%\n%-%c%^%1%^%2", {"a"}, "OnlineTemplate: record 2: 4 fields, expected 3"},
        {"a%^%1%^%2%^%\n%-%b%^%1%^%\n%-%c%^%1%^%2", {"a"}, "OnlineTemplate: record 2: 2 fields, expected 3"},
        {"a%^%1%^%2%-%%^%1%^%2", {"a"}, "OnlineTemplate: record 2: empty key"},
    };
    for (const auto& c : cases) {
        // The capture lasts for the whole test, so it is emptied per case; otherwise the count of
        // one line below would include earlier cases.
        log.lines.clear();
        OnlineTemplate::SetSerializeCsv(c.text);
        std::vector<std::string> kept;
        for (const auto& r : OnlineTemplate::Lis())
            kept.push_back(r->key);
        EXPECT_EQ(kept, c.kept) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        // A table with a fault still counts as parsed. That is what keeps the second Lis from
        // parsing again and logging the same fault twice.
        EXPECT_TRUE(OnlineTemplate::IsParsed());
        OnlineTemplate::Lis();
        EXPECT_EQ(log.lines.size(), 1u) << "parsed once, reported once";
    }
    // The same faults, as the checker sees them: all of them, not just the first.
    const auto errors = OnlineTemplate::Validate("a%^%1%^%x%-%a%^%1%^%2%-%b%-%");
    // The four are the unreadable int in record 1, the repeated key a in record 2, the lone field
    // b in record 3, and the empty record 4 left by the closing separator.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].record, 1);
    EXPECT_EQ(errors[0].reason, "column AwardGold: \"x\" is not an int");
    EXPECT_EQ(errors[1].record, 2);
    EXPECT_EQ(errors[2].record, 3);
    EXPECT_EQ(errors[3].record, 4);
}

// A byte-order mark is not part of the first key, and the line break after a record's trailing
// separator is not a field.
TEST_F(ConfigTableTest, AByteOrderMarkAndTrailingLineBreaksAreNotData) {
    // The literal is split after the mark because the C of City1 is a hex digit and would be read
    // as part of the \xBF escape.
    OnlineTemplate::SetSerializeCsv("\xEF\xBB\xBF" "City1%^%60%^%50%^%\r\n%-%City2%^%5%^%%^%\n");
    ASSERT_NE(OnlineTemplate::Tem("City1"), nullptr);
    EXPECT_EQ(OnlineTemplate::Tem("City1")->AwardGold, 50);
    ASSERT_NE(OnlineTemplate::Tem("City2"), nullptr) << "an empty last column is still a column";
    EXPECT_EQ(OnlineTemplate::Tem("City2")->AwardGold, 0);
    // The message is only evaluated when the check fails, that is when there is a line, so front()
    // is not called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(OnlineTemplate::Validate("City1%^%60%^%50%^%x%^%\n").front().reason, "4 fields, expected 3");
}

TEST_F(ConfigTableTest, RowsHandedOutSurviveANewText) {
    OnlineTemplate::SetSerializeCsv("a%^%10%^%20");
    // The row handle keeps the old row alive and unchanged when the table is replaced, so callers
    // may hold it, but they must call Tem again to see new values.
    auto before = OnlineTemplate::Tem("a");
    OnlineTemplate::SetSerializeCsv("a%^%30%^%40");
    EXPECT_EQ(before->Time, 10);
    EXPECT_EQ(OnlineTemplate::Tem("a")->Time, 30);
}

TEST_F(ConfigTableTest, EnumerationAndBoolColumnsOfTheWeaponTable) {
    std::vector<std::string> row{"98k"};
    // Index 0 is the key, so row[n] is the nth column after it. Every cell not set below holds
    // "0".
    row.resize(WeaponTemplate::ColumnCount() + 1, "0");
    row[8] = "Sniper";
    row[21] = "4";
    // The blanks around the word are ignored for a bool, unlike in the text fields of the string
    // table.
    row[5] = " true ";
    row[30] = "1";
    WeaponTemplate::SetSerializeCsv(Text({row}));
    auto w = WeaponTemplate::Tem("98k");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->en_WeaponType, WeaponType::Sniper);
    EXPECT_EQ(w->en_SightType, SightType::unfollow);
    EXPECT_TRUE(w->b_ChangeBullet);
    EXPECT_FALSE(w->ReloadBullet) << "the digit 1 is not a bool";
}

TEST_F(ConfigTableTest, MessageRowsListTheTextsOfTheirKeys) {
    // Message rows look their keys up in the string table, so that table is filled first.
    StringTemplate::SetSerializeCsv("@a%^%Alpha%-%@b%^%Beta");
    MessageTemplate::SetSerializeCsv("m%^%@a,,@missing,@b%-%empty%^%");
    auto m = MessageTemplate::Tem("m");
    ASSERT_TRUE(m);
    // Four entries give three texts: of the empty entry and the unknown key, one adds an empty
    // string and the other adds nothing. The text field is the first of the list, or empty when
    // the list has none.
    EXPECT_EQ(m->textList, (std::vector<std::string>{"Alpha", "", "Beta"}));
    EXPECT_EQ(m->text, "Alpha");
    EXPECT_EQ(MessageTemplate::Tem("empty")->text, "");
}

// The fetch from resources, with a folder of stand-in table texts.
class ConfigManagerTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    testing_support::LogCapture log;

    void SetUp() override {
        // These only have to exist so that the fetch finds a file; the tests take rows from the
        // online and string tables alone.
        for (const char* name : {"ACCLevelTemplate", "BulletTemplate", "MapTemplate", "MessageTemplate",
                                 "SignIn30Template", "SignInTemplate", "SoundTemplate", "WeaponTemplate"})
            Write(name, std::string("row%^%") + name);
        Write("OnlineTemplate", "row%^%60%^%50");
        Write("StringTemplate", "@hello%^%Hello");
        Write("StringTemplate_Chinese", "@hello%^%你好");
        world.resources().SetRoot(dir.path());
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a fetch reads it.
        std::ofstream(dir.path() / (name + ".txt"), std::ios::binary) << text;
    }
};

TEST_F(ConfigManagerTest, TheStringTableFollowsTheLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    // Only simplified Chinese selects the Chinese file. Traditional Chinese (zh_TW) and Japanese
    // fall back to the plain string table, just as English does.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", "你好"}, Case{"ChineseSimplified", "你好"}, Case{"chinese", "你好"},
          Case{"en_US.UTF-8", "Hello"}, Case{"zh_TW", "Hello"}, Case{"japanese", "Hello"}}) {
        VornUtils::SetLanguage(std::string(c.language));
        ConfigManager::Reset();
        ASSERT_TRUE(StringTemplate::Tem("@hello")) << c.language;
        EXPECT_EQ(StringTemplate::Tem("@hello")->text, c.text) << c.language;
    }
    VornUtils::SetLanguage(std::string("english"));
    // The hook has the last word on the language used to pick the string table: english goes in,
    // chinese comes out, and the Chinese file is read.
    ConfigManager::onLanguageConvert() = [](const std::string&) { return std::string("chinese"); };
    ConfigManager::Reset();
    EXPECT_EQ(StringTemplate::Tem("@hello")->text, "你好");
}

TEST_F(ConfigManagerTest, FetchesOnceAndAMissingResourceIsAnEmptyTable) {
    // The missing file is logged twice, once by the fetch and once by the parser, which gets an
    // empty text.
    std::filesystem::remove(dir.path() / "SoundTemplate.txt");
    ConfigManager::Reset();
    EXPECT_TRUE(OnlineTemplate::Tem("row"));
    EXPECT_TRUE(SoundTemplate::Lis().empty());
    EXPECT_TRUE(log.Contains("\"SoundTemplate\": resource missing"));
    EXPECT_TRUE(log.Contains("SoundTemplate: record 0: empty table text"));

    Write("OnlineTemplate", "other%^%1%^%2");
    ConfigManager::Initialize();
    EXPECT_TRUE(OnlineTemplate::Tem("row")) << "a second Initialize fetches nothing";
    ConfigManager::Reset();
    EXPECT_FALSE(OnlineTemplate::Tem("row"));
    EXPECT_TRUE(OnlineTemplate::Tem("other"));
}

TEST(VornUtilsTest, LanguageNamesFromLocales) {
    // The encoding after the dot and the modifier after @ are dropped, and a dash separates as
    // well as an underscore. "C" and an empty locale mean english, while an unlisted language
    // gives "unknown".
    EXPECT_EQ(VornUtils::LanguageFromLocale("zh_CN.UTF-8"), "chinese");
    EXPECT_EQ(VornUtils::LanguageFromLocale("zh-Hans"), "chinese");
    EXPECT_EQ(VornUtils::LanguageFromLocale("zh_HK"), "chinesetraditional");
    EXPECT_EQ(VornUtils::LanguageFromLocale("de_DE@euro"), "german");
    EXPECT_EQ(VornUtils::LanguageFromLocale("C"), "english");
    EXPECT_EQ(VornUtils::LanguageFromLocale(""), "english");
    EXPECT_EQ(VornUtils::LanguageFromLocale("xx_YY"), "unknown");
    engine::World world;  // the language is chosen for a world
    VornUtils::SetLanguage(std::string("ChineseSimplified"));
    EXPECT_EQ(VornUtils::GetLanguage(), "chinese");
}

}  // namespace
