/*
 * Tests the gold and gifts a player earns by being away or by staying in the game: the offline
 * earnings panel, the pot on the home screen that fills while the game runs, and the countdown to
 * the next online gift. Time is faked by moving the world's clock or by storing a timer relative
 * to now; frames then run, and the tests read the balance, the shown texts and the stored keys.
 * The starting chapter and timers are stored before a screen opens, because opening it also runs
 * frames and so moves time on.
 */
#include <limits>
#include "game/data/CurrencyGold.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MapTemplate.h"
#include "game/data/OnlineTemplate.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineBPanel.h"
#include "game/screens/OnlineGold.h"
#include "game/screens/OnlineTips.h"
#include "game/screens/ScreensTest.h"

using namespace game;

namespace {

class OffLinePanelTest : public screens_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The base fixture does not build the gift panels, so they are added to the same Resources
        // folder here. The builder gets a world of its own, and the test's world is made current
        // again before the test body runs.
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
        content::BuilderRegistry::RunAll(ctx, {"UiGiftPanels"});
        EXPECT_TRUE(ctx.errors().empty());
        world.MakeCurrent();
    }
    // The sign-in calendar has a claim due from chapter 3 on: a calendar check then opens it.
    void MakeSignInClaimDue() { SetChapter(3); }
    static bool CalendarOpen() { return static_cast<bool>(OffLinePanel::sSignInPanel()); }
    // Leaves, spends `seconds` away, comes back and lets the panel open.
    void Away(double seconds) {
        // The order matters: CloseGame stores the leave time, the clock then moves, and OpenGame
        // works out the absence from the difference.
        OffLinePanel::CloseGame();
        world.clock().Advance(seconds);
        OffLinePanel::OpenGame();
        Run(1.2);
    }
    // Null while no panel is open, which is how the tests tell that nothing was offered or that
    // collecting has finished.
    OffLinePanel* Panel() { return OffLinePanel::sOffLinePanel().Get(); }
};

TEST_F(OffLinePanelTest, TimeAwayBelowTheLeastPaysNothingAndChecksTheCalendar) {
    MakeSignInClaimDue();
    // 299 s, one second short of five minutes. The return goes on to the calendar check, and the
    // leave key is removed so the same absence cannot be counted again.
    Away(4 * 60 + 59);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(CalendarOpen());
    EXPECT_FALSE(GamePlayerPrefs::HasKey(OffLinePanel::kLeaveTimer));
}

TEST_F(OffLinePanelTest, TenMinutesAwayPayFortyEightGoldOrNinetySixDoubled) {
    MakeSignInClaimDue();
    // Ten minutes at 4.8 gold give 48, and the video doubles that to 96. The calendar has a claim
    // due as well but stays shut until the earnings are collected.
    Away(600);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->goldCount, 48);
    EXPECT_EQ(TextOf("tx_Earnings"), "48");
    EXPECT_FALSE(CalendarOpen());
    const int before = Gold();
    ads->SetAvailable(true);
    // The tap only requests the video. The doubled gold is paid after WatchAd reports that it was
    // watched to the end.
    ASSERT_TRUE(Click("btn_Ads"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"Gift_Offline"});
    WatchAd(true);
    Run(6);
    EXPECT_EQ(Gold(), before + 96);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(GamePlayerPrefs::HasKey(OffLinePanel::kLeaveTimer));
    EXPECT_TRUE(CalendarOpen()) << "collecting turns to the calendar";
}

// Each profit level bought in the workshop adds 3.2 gold a started minute to the 4.8 every player
// earns.
TEST_F(OffLinePanelTest, ProfitLevelsRaiseTheOfflineRate) {
    struct Case {
        const char* what;
        int workshopLevel;
        int gold;  // for ten minutes away
    };
    // Level 1 is the starting level, so the levels bought are workshopLevel - 1: level 6 gives 4.8
    // + 5 * 3.2 = 20.8 a minute, 208 for ten minutes. Level 0 pays the base 48 and does not drop
    // to 4.8 - 3.2 = 1.6 a minute.
    const Case cases[] = {
        {"a new player at level 1", 1, 48},
        {"one level bought", 2, 80},
        {"five levels bought", 6, 208},
        {"a store without the level", 0, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archives::SetArchiveCount(ArchivesType::ProfitLevel, c.workshopLevel, "test");
        Away(600);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Panel()->goldCount, c.gold);
        EXPECT_EQ(TextOf("tx_Earnings"), std::to_string(c.gold));
        const int before = Gold();
        ASSERT_TRUE(Click("btn_Get"));
        Run(6);
        EXPECT_EQ(Gold(), before + c.gold);
        // Stops the test here, as a panel left over from this case would be read as the next
        // one's.
        ASSERT_EQ(Panel(), nullptr);
    }
}

TEST_F(OffLinePanelTest, SevenHoursAreCreditedAsSixAndLeavingTwiceKeepsTheFirstLeave) {
    OffLinePanel::CloseGame();
    world.clock().Advance(3 * 3600);
    // This second leave, three hours in, must not overwrite the stored one. With the first kept,
    // the absence is 7 hours, cut to 6: 360 minutes * 4.8 = 1728. Counted from the second it would
    // be 4 hours and 1152.
    OffLinePanel::CloseGame();
    world.clock().Advance(4 * 3600);
    OffLinePanel::OpenGame();
    Run(1.2);
    ASSERT_NE(Panel(), nullptr);
    // The credited seconds after the cut to six hours, not the 25200 s really spent away.
    EXPECT_FLOAT_EQ(Panel()->OfflineTime, 21600);
    EXPECT_EQ(Panel()->goldCount, 1728);
    const int before = Gold();
    ASSERT_TRUE(Click("btn_Get"));
    Run(6);
    EXPECT_EQ(Gold(), before + 1728);
    ASSERT_TRUE(Named("btn_Get") == nullptr);
}

TEST_F(OffLinePanelTest, AClockSetBackPaysNothing) {
    OffLinePanel::CloseGame();
    // The stored leave now lies an hour in the future, so the time away is negative. It counts as
    // nothing, and the key is still removed.
    world.clock().Advance(-3600);
    OffLinePanel::OpenGame();
    Run(1.2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(GamePlayerPrefs::HasKey(OffLinePanel::kLeaveTimer));
}

TEST_F(OffLinePanelTest, ReturningTwiceOpensOnePanel) {
    OffLinePanel::CloseGame();
    world.clock().Advance(900);
    OffLinePanel::OpenGame();
    // The second return comes after 0.3 s, well before the 1.2 s the other tests allow for
    // opening; the third comes once the panel has had that time.
    Run(0.3);
    OffLinePanel::OpenGame();
    Run(1.2);
    OffLinePanel::OpenGame();
    Run(1.2);
    int panels = 0;
    // Visit walks inactive objects as well, so a hidden second panel would also be counted.
    Visit(uiRoot, [&](engine::GameObject* go) { panels += go->GetComponent<OffLinePanel>() != nullptr; });
    EXPECT_EQ(panels, 1);
}

class OnlineGoldTest : public screens_test::ScreensTest {
protected:
    // Set by OpenPot and owned by the world: once the home panel is destroyed the pointer is
    // invalid until the next OpenPot.
    OnlineGold* pot = nullptr;
    void OpenPot() {
        engine::GameObject* home =
            UIManager::Instance()->Open<HomePanel>(HomePanel::kTemplate, UIManager::Canvas())->gameObject();
        pot = home->transform()->FindDeep("OnlineGold")->gameObject()->GetComponent<OnlineGold>();
        // These 0.4 s already count towards the pot's 15 s cycle.
        Run(0.4);
    }
};

TEST(OnlineGoldCap, GrowsWithTheChapterAndStopsPastTheLevelTable) {
    // The second argument is 40 throughout, and 41 is one level above it, with a cap of 36000. The
    // pairs 10/11, 20/21 and 30/31 pin the cap on both sides of each ten.
    const std::pair<int, int> cases[] = {{1, 300},   {10, 900},   {11, 1100},  {20, 3300},
                                         {21, 4300}, {30, 13800}, {31, 15600}, {41, 36000}};
    for (auto [level, cap] : cases)
        EXPECT_EQ(OnlineGold::CapFor(level, 40), cap) << level;
}

TEST_F(OnlineGoldTest, FillsFiftyGoldEveryFifteenSecondsInTheForegroundOnly) {
    SetChapter(1);
    GamePlayerPrefs::DeleteKey(OnlineGold::kLevelKey);
    // Action timers are given in seconds from now: 0 starts a fresh cycle, -30 makes the pot 30 s
    // old, and 3600 puts its start an hour ahead.
    GamePlayerPrefs::SetActionTimer(OnlineGold::kCycleTimer, 0);
    OpenPot();
    EXPECT_EQ(pot->i_MaxGoldCount, 300);
    // With the 0.4 s spent in OpenPot this makes 14.9 s, just short of the first cycle. The next
    // second brings it to 15.9 s, which is one full cycle and 50 gold.
    Run(14.5);
    EXPECT_EQ(pot->i_NowGold, 0);
    Run(1.0);
    EXPECT_EQ(pot->i_NowGold, 50);
    EXPECT_EQ(TextOf("tx_Gold"), "50");

    // OfflineRestTime and OnlineRestTime must enclose the absence. If it were not taken out, the
    // 600 s would be 40 cycles and fill the pot at once.
    OnlineGold::OfflineRestTime();
    world.clock().Advance(600);
    Run(5);
    EXPECT_EQ(pot->i_NowGold, 50) << "nothing fills in the background";
    OnlineGold::OnlineRestTime();
    Run(0.1);
    EXPECT_EQ(pot->i_NowGold, 50) << "the time away is taken out";
    // About 106 s in the foreground are 7 full cycles, or 350 gold, which the cap cuts to 300.
    Run(90);
    EXPECT_EQ(pot->i_NowGold, 300) << "full at the cap";
}

TEST_F(OnlineGoldTest, ASmallPotPaysAtOnceAndALargeOneAsksFirst) {
    SetChapter(1);
    GamePlayerPrefs::DeleteKey(OnlineGold::kLevelKey);
    GamePlayerPrefs::SetActionTimer(OnlineGold::kCycleTimer, -30);  // 100 gold
    OpenPot();
    EXPECT_EQ(pot->i_NowGold, 100);
    const int before = Gold();
    // 100 is under half of the 300 cap, so the click pays with no question.
    pot->OnClickGet();
    Run(6);
    EXPECT_EQ(Gold(), before + 100);
    EXPECT_EQ(pot->i_NowGold, 0);

    GamePlayerPrefs::SetActionTimer(OnlineGold::kCycleTimer, -45);  // 150 gold: half the cap
    Run(0.1);
    EXPECT_EQ(pot->i_NowGold, 150);
    // The boundary belongs to the asking side: 150 is exactly half the cap and already opens the
    // panel.
    pot->OnClickGet();
    Run(0.4);
    ASSERT_NE(Named("UI/Prefabs/OnlineBPanel"), nullptr);
    EXPECT_EQ(TextOf("tx_Gold"), "150");
    EXPECT_EQ(pot->i_NowGold, 150) << "the pot waits for the answer";
    ASSERT_TRUE(Click("btn_Close"));
    Run(6);
    EXPECT_EQ(Gold(), before + 100) << "closing forfeits the pot";
    EXPECT_EQ(pot->i_NowGold, 0);
}

// The pot is emptied and paid in one commit at the click: a quit while its coins fly loses neither,
// and the counter shows the new balance only when they land.
TEST_F(OnlineGoldTest, ThePotIsPaidAtTheClickAndTheCounterWaitsForTheCoins) {
    SetChapter(1);
    GamePlayerPrefs::DeleteKey(OnlineGold::kLevelKey);
    GamePlayerPrefs::SetActionTimer(OnlineGold::kCycleTimer, -30);  // 100 gold
    OpenPot();
    const int before = Gold();
    pot->OnClickGet();
    EXPECT_EQ(Gold(), before + 100);
    // The balance already includes the 100; HeldBack is the share the counter leaves out until the
    // coins land.
    EXPECT_EQ(CurrencyGold::HeldBack(), 100);
    // A timer near 0 means the cycle starts over at the click, so the same gold cannot be claimed
    // twice.
    EXPECT_NEAR(GamePlayerPrefs::GetActionTimer(OnlineGold::kCycleTimer, 0), 0, 1) << "spent with it";
    // What a kill right now would leave: the store already holds both.
    EXPECT_EQ(world.prefs()->GetInt("Currency_Gold"), before + 100);
    Run(0.5);
    // The counter is optional here: with no instance, only the balance and the held-back amount
    // are checked.
    if (CurrencyGold* counter = CurrencyGold::Instance()) {
        EXPECT_LE(counter->i_GoldCount, before);
    }
    Run(6);
    EXPECT_EQ(CurrencyGold::HeldBack(), 0);
    if (CurrencyGold* counter = CurrencyGold::Instance()) {
        EXPECT_EQ(counter->i_GoldCount, before + 100);
    }
}

TEST_F(OnlineGoldTest, AClockSetBackLeavesThePotEmpty) {
    // The cycle starts an hour from now, so the elapsed time is negative. It must read as an empty
    // pot, and a click on that opens no question.
    GamePlayerPrefs::SetActionTimer(OnlineGold::kCycleTimer, 3600);
    OpenPot();
    EXPECT_EQ(pot->i_NowGold, 0);
    pot->OnClickGet();
    Run(0.4);
    EXPECT_EQ(Named("UI/Prefabs/OnlineBPanel"), nullptr);
}

// A stored timer or level beyond any real one (missing, hand-edited, from a clock gone wrong) fills
// the pot at most to its cap, with nothing overflowing on the way.
TEST_F(OnlineGoldTest, StoredValuesBeyondAnyRealOneFillThePotWithinItsCap) {
    const struct {
        const char* name;
        const char* timer;  // null: no timer stored (counts from the epoch)
        int level;          // 0: no level stored
        int pot;            // -1: the cap
    } cases[] = {
        {"no timer", nullptr, 0, -1},
        {"timer long before the epoch", "-1E+300", 0, -1},
        {"timer far in the future", "1E+300", 0, 0},
        {"timer at the int limit", "2147483647", 0, 0},
        {"level at the int limit", nullptr, std::numeric_limits<int>::max(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetChapter(1);
        // The timer is stored as raw text, past SetActionTimer, so that a case can hold a value
        // like -1E+300.
        if (c.timer)
            GamePlayerPrefs::SetString(OnlineGold::kCycleTimer, c.timer);
        else
            GamePlayerPrefs::DeleteKey(OnlineGold::kCycleTimer);
        if (c.level)
            GamePlayerPrefs::SetInt(OnlineGold::kLevelKey, c.level);
        else
            GamePlayerPrefs::DeleteKey(OnlineGold::kLevelKey);
        OpenPot();
        // -1 stands for the cap the opened pot worked out itself, because the cap depends on the
        // level of the case.
        EXPECT_EQ(pot->i_NowGold, c.pot < 0 ? pot->i_MaxGoldCount : c.pot);
        EXPECT_GT(pot->i_MaxGoldCount, 0);
        // 36000 is also what CapFor gives just past the level table, so even a level at the int
        // limit must not exceed it.
        EXPECT_LE(pot->i_MaxGoldCount, 36000);
        // Each case needs a pot that reads the stored values afresh, so the home panel is
        // destroyed and frames run before the next one opens.
        world.Destroy(pot->gameObject()->GetComponentInParent<HomePanel>()->gameObject());
        Run(0.1);
    }
}

class OnlineTipsTest : public screens_test::ScreensTest {};

TEST_F(OnlineTipsTest, CountsDownToTheFirstUnclaimedGiftThenInvitesTheClaim) {
    SetChapter(3);
    const auto gifts = OnlineTemplate::Lis();
    ASSERT_GE(gifts.size(), 2u);
    ASSERT_TRUE(GamePlayerPrefs::IsCountdown(gifts[0]->key, 0)) << "the day's first login starts the timers";
    UIManager::Instance()->Open<HomePanel>(HomePanel::kTemplate, UIManager::Canvas());
    Run(0.4);
    OnlineTips* tips = Named("Online")->GetComponent<OnlineTips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->timekey, gifts[0]->key);
    EXPECT_NE(TextOf("tx_time"), "Claim");
    EXPECT_FALSE(tips->an_self->GetBool("b_timeend"));

    // One second past the first gift's time; the frames that follow let the label and the animator
    // catch up.
    world.clock().Advance(gifts[0]->Time + 1);
    Run(1.1);
    EXPECT_EQ(TextOf("tx_time"), "Claim");
    EXPECT_TRUE(tips->an_self->GetBool("b_timeend"));

    // A gift counts as claimed once its key is in the Online archive. The test calls
    // InitOnlineData itself to make the tips pick the next unclaimed gift.
    Archives::AddArchive(ArchivesType::Online, gifts[0]->key, "null");
    tips->InitOnlineData();
    EXPECT_EQ(tips->timekey, gifts[1]->key);
    for (const auto& gift : gifts)
        Archives::AddArchive(ArchivesType::Online, gift->key, "null");
    tips->InitOnlineData();
    // Named finds active objects only, so null also covers an object that is merely hidden.
    EXPECT_EQ(Named("Online"), nullptr) << "nothing left to claim today";
}

}  // namespace
