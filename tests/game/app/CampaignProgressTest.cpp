#include "game/app/CampaignProgress.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace game;

namespace {

// Two styles of three rows each, a boss and a bonus level per style: "A" needs 4 kills, "B" 3.
struct Campaign {
    std::vector<GameSetting::SceneStyle> styles;
    std::map<std::string, CampaignProgress::Row> rows;

    Campaign() {
        styles.push_back({"A", "", "ABoss", "AAward", 4, {"A1", "A2", "A3"}});
        styles.push_back({"B", "", "BBoss", "BAward", 3, {"B5", "B6", "B7"}});
        for (const auto& [key, enemies] : std::map<std::string, int>{{"A1", 1}, {"A2", 2}, {"A3", 2}, {"B5", 2}, {"B6", 2}, {"B7", 3}})
            rows[key] = {false, false, enemies};
        rows["ABoss"] = rows["BBoss"] = {true, false, 4};
        rows["AAward"] = rows["BAward"] = {false, true, 0};
    }
    CampaignProgress::RowLookup Lookup() const {
        return [this](const std::string& key) -> std::optional<CampaignProgress::Row> {
            auto it = rows.find(key);
            if (it == rows.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Draws the first choice every time, so the cases can be worked out by hand.
int First(int) { return 0; }

}  // namespace

TEST(CampaignProgressTest, UnbrokenWinsPlayEachStyleFromItsFirstRowThenItsBoss) {
    const Campaign c;
    struct Case {
        int chapter;
        bool bonus;
        std::vector<std::string> played;
        CampaignProgress::State state;
    };
    const Case cases[] = {
        {1, false, {}, {1, 0, 1, 0, 0, "", ""}},
        // A1 + A2 = 3 kills < 4; A3 makes 5: the boss is due and B comes next.
        {4, false, {"A1", "A2", "A3"}, {4, 1, 0, 5, 0, "ABoss", ""}},
        // The boss win spends the kills; B starts at chapter 5 with its own row B5.
        {5, false, {"A1", "A2", "A3", "ABoss"}, {5, 1, 0, 0, 0, "", ""}},
        // B5 + B6 = 4 >= 3 after two rows: the only other style is drawn next.
        {8, false, {"A1", "A2", "A3", "ABoss", "B5", "B6", "BBoss"}, {8, 0, 1, 0, 0, "", ""}},
        // With bonus levels, the fifth ordinary win schedules the style's bonus level; it keeps the chapter.
        {7, true, {"A1", "A2", "A3", "ABoss", "B5", "BAward", "B6"}, {7, 0, 1, 4, 1, "BBoss", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("chapter " + std::to_string(k.chapter) + (k.bonus ? " with bonus levels" : ""));
        std::vector<std::string> played;
        const CampaignProgress::State s =
            CampaignProgress::Replay(k.chapter, c.styles, c.Lookup(), {"A1"}, k.bonus, First, &played);
        EXPECT_EQ(played, k.played);
        EXPECT_EQ(s.chapter, k.state.chapter);
        EXPECT_EQ(s.now, k.state.now);
        EXPECT_EQ(s.next, k.state.next);
        EXPECT_EQ(s.kill, k.state.kill);
        EXPECT_EQ(s.award, k.state.award);
        EXPECT_EQ(s.bossSign, k.state.bossSign);
        EXPECT_EQ(s.awardSign, k.state.awardSign);
    }
}

TEST(CampaignProgressTest, ARowMissingForTheChapterFallsBackToTheStylesList) {
    Campaign c;
    c.rows.erase("A2");  // chapter 2 has no row of its own: the list is drawn from (A1 first)
    std::vector<std::string> played;
    CampaignProgress::Replay(3, c.styles, c.Lookup(), {}, false, First, &played);
    EXPECT_EQ(played, (std::vector<std::string>{"A1", "A1"}));
}

TEST(CampaignProgressTest, NoLevelToChooseStopsTheReplayWhereItIs) {
    const Campaign c;
    std::vector<GameSetting::SceneStyle> none;
    const CampaignProgress::State s = CampaignProgress::Replay(40, none, c.Lookup(), {}, false, First);
    EXPECT_EQ(s.chapter, 1);
}
