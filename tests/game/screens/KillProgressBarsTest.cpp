#include "game/screens/KillProgressBars.h"

#include "game/screens/ScreensTest.h"

using namespace game;

namespace {

class KillProgressBarsTest : public screens_test::ScreensTest {
protected:
    // An unset sign and a cleared one both read as an empty string, which the tests take as
    // nothing scheduled.
    static std::string Sign(ActionType action) {
        return Archives::GetSignArchive(ArchivesType::SceneStyle, action, "");
    }
    static void SetStyles(int now, int next) {
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NowSceneStyle, std::to_string(now));
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::NextSceneStyle, std::to_string(next));
    }
};

TEST_F(KillProgressBarsTest, AFullStyleSchedulesItsBossAndMovesToTheNextStyle) {
    // The shipped settings have nine styles, three rounds of city, harbour and desert, the first
    // round needing 10, 12 and 15 kills and the last style 30.
    struct Case {
        int now, next, total;
        std::string boss;
        int newNow, newNext;  // -1: drawn, anything but the new current style
    };
    const Case cases[] = {
        {0, 1, 9, "", 0, 1},              // short of the style's Kill
        {0, 1, 10, "CityBoss", 1, 2},     // exactly full
        {1, 2, 12, "HarborBoss", 2, 3},
        {7, 8, 27, "HarborBoss3", 8, -1},  // the last style: the next one is drawn
        {8, 0, 40, "DesertBoss3", 0, 1},
        {17, 19, 10, "CityBoss", 0, 1},  // signs naming no style count as style 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss + " " + std::to_string(c.total));
        SetStyles(c.now, c.next);
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "");
        KillProgressBars::ScheduleAfterKills(c.total);
        EXPECT_EQ(Sign(ActionType::AddBossLevel), c.boss);
        EXPECT_EQ(KillProgressBars::NowStyleIndex(), c.newNow);
        // The level choice reads the sign as text: it must find the new style there.
        EXPECT_EQ(Sign(ActionType::NowSceneStyle), std::to_string(c.newNow));
        if (c.newNext >= 0)
            EXPECT_EQ(KillProgressBars::NextStyleIndex(), c.newNext);
        else
            EXPECT_NE(KillProgressBars::NextStyleIndex(), c.newNow);
    }
}

TEST_F(KillProgressBarsTest, WithOneStyleTheNextStyleIsThatStyle) {
    Settings().lis_SceneStyle.resize(1);
    // With one style left, the stored next index 1 names nothing, and both indices must end at 0.
    SetStyles(0, 1);
    KillProgressBars::ScheduleAfterKills(10);
    EXPECT_EQ(Sign(ActionType::AddBossLevel), "CityBoss");
    EXPECT_EQ(KillProgressBars::NowStyleIndex(), 0);
    EXPECT_EQ(KillProgressBars::NextStyleIndex(), 0);
}

TEST_F(KillProgressBarsTest, EveryFifthOrdinaryWinSchedulesABonusLevelWhenTheTestIsOn) {
    flow.bonusTest = true;
    // Zero kills keep the boss out of it, so only the win count moves.
    for (int win = 1; win <= 4; ++win)
        KillProgressBars::ScheduleAfterKills(0);
    EXPECT_EQ(Sign(ActionType::AddAwardLevel), "");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::AwardLevel), 4);
    // The flow now reports the level just won as a bonus level.
    flow.award = true;
    KillProgressBars::ScheduleAfterKills(0);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::AwardLevel), 4) << "a won bonus level does not count";
    flow.award = false;
    // The fifth ordinary win: 4 + 1 reaches five, the sign is written and the count starts again
    // at 0.
    KillProgressBars::ScheduleAfterKills(0);
    EXPECT_EQ(Sign(ActionType::AddAwardLevel), "CityAward");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::AwardLevel), 0);

    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddAwardLevel, "");
    flow.bonusTest = false;
    // Six wins would pass the fifth if they were counted; with the test off the count does not
    // even start.
    for (int win = 1; win <= 6; ++win)
        KillProgressBars::ScheduleAfterKills(0);
    EXPECT_EQ(Sign(ActionType::AddAwardLevel), "");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::AwardLevel), 0);
}

}  // namespace
