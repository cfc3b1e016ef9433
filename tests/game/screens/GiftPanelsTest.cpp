/*
 * Tests the two gift screens, the sign-in calendar and the list of timed online gifts, by opening
 * their prefabs, claiming through buttons or handlers and moving the world's clock. The calendar's
 * progress lives in Archives as a day count, the date of the last claim and a mark for the
 * finished first week; the online gifts keep their claims there too, with countdowns in
 * GamePlayerPrefs. Most checks therefore compare stored state and gold before and after a claim.
 * Frames have to run between an action and the check of anything the screens do over time, such as
 * closing or re-sorting.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/CurrencyGold.h"
#include "game/data/ActionType.h"
#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/OnlineTemplate.h"
#include "game/data/SignInTemplate.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/OffLinePanel.h"
#include "game/screens/OnlineItem.h"
#include "game/screens/OnlinePanel.h"
#include "game/screens/ScreensTest.h"
#include "game/screens/SignInItem.h"
#include "game/screens/SignInPanel.h"

using namespace game;

namespace {

// The screens' fixture with the gift panels built too.
class GiftPanelsTest : public screens_test::ScreensTest {
protected:
    // The prefabs are built in a world of their own and written under the fixture's directory, so
    // the base SetUp has to come first. The fixture's world is then made current again, because
    // the panels are opened there.
    void SetUp() override {
        ScreensTest::SetUp();
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
        content::BuilderRegistry::RunAll(ctx, {"UiGiftPanels"});
        EXPECT_TRUE(ctx.errors().empty());
        world.MakeCurrent();
    }
};

// Sign-in calendar tests. They start in chapter 3, the first of the tested chapters in which the
// calendar opens by itself.
class SignInPanelTest : public GiftPanelsTest {
protected:
    void SetUp() override {
        GiftPanelsTest::SetUp();
        SetChapter(3);
    }
    // The stored progress: 0 before the first claim, and also the index of the next reward in the
    // table.
    static int Day() { return Archives::GetArchiveCount(ArchivesType::SignIn, SignInPanel::kDayKey); }
    // Opens the calendar and waits `wait` seconds (the screen mask of an opening lasts 0.3 s).
    SignInPanel* Open(double wait = 0.4) {
        engine::GameObject* go =
            ScreenUtils::OpenPlain(SignInPanel::kTemplate, UIManager::CanvasTop(), false);
        Run(wait);
        return go ? go->GetComponent<SignInPanel>() : nullptr;
    }
    // Null once the calendar has closed, which is how the tests tell that a claim or a close
    // button ended it.
    SignInPanel* Shown() {
        engine::GameObject* go = Named(SignInPanel::kTemplate);
        return go ? go->GetComponent<SignInPanel>() : nullptr;
    }
    // Opens the calendar and claims plainly; true when a day was recorded.
    bool ClaimPlainly() {
        // The count is taken before opening, so that a refused claim, which leaves it unchanged,
        // can be told from a recorded one.
        const int before = Day();
        // 0.02 s is shorter than the opening mask, so the handler is called directly instead of
        // pressing the button through the screen.
        SignInPanel* panel = Open(0.02);
        if (!panel) return false;
        panel->OnClickCan();
        Run(0.05);
        // A refused claim leaves the calendar open. It is closed here so that the next Open does
        // not meet an old copy.
        if (SignInPanel* left = Shown()) left->OnClickOff();
        Run(0.05);
        // The count normally grows by one, but the last day of the repeating week wraps: claiming
        // at 13 stores 7, not 14.
        return Day() == before + 1 || (Day() == 7 && before == 13);
    }
    static bool Active(engine::GameObject* go) { return go && go->activeSelf(); }
};

TEST_F(SignInPanelTest, AClaimPaysTheDayAndTheNextWaitsForTheNextCalendarDay) {
    SignInPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->lis_SignInItem.size(), 7u);
    SignInItem* first = panel->lis_SignInItem[0].Get();
    // The panel's claimable item must be the very cell of the first day, while the second day's
    // cell shows that it is waiting.
    EXPECT_EQ(panel->CanSignInItem.Get(), first);
    EXPECT_TRUE(Active(first->go_can.Get()));
    EXPECT_TRUE(Active(panel->lis_SignInItem[1]->go_wait.Get()));
    EXPECT_EQ(first->tx_description->text, "200");
    // The third day pays goods, so its cell shows a name and hides the amount text that gold days
    // use.
    EXPECT_FALSE(Active(panel->lis_SignInItem[2]->tx_description->gameObject()));
    EXPECT_EQ(panel->lis_SignInItem[2]->tx_goods_name->text, "Golden Round");
    EXPECT_TRUE(Active(panel->btn_Can->gameObject()));
    EXPECT_FALSE(Active(panel->btn_No->gameObject()));

    const int gold = Gold();
    ASSERT_TRUE(Click("btn_Can"));
    // Long enough for the reward to play out and the calendar to close before both are checked.
    Run(6);
    EXPECT_EQ(Gold(), gold + 200);
    EXPECT_EQ(Day(), 1);
    EXPECT_EQ(Shown(), nullptr) << "a claim closes the calendar";
    // The claim's date is kept as year, month and day without a time, so two moments on one date
    // compare equal.
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SignIn, ActionType::LastSignInTime, ""), "20240308");

    // Later the same day (23:00): only the close button, and a claim attempt is refused.
    world.clock().Advance(11 * 3600);
    // With today's gift taken, nothing is due and the popup must report that it did not open.
    EXPECT_FALSE(SignInPanel::PopupSignInPanel());
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CanSignInItem.Get(), nullptr);
    EXPECT_TRUE(Active(panel->lis_SignInItem[0]->go_end.Get()));
    EXPECT_TRUE(Active(panel->lis_SignInItem[1]->go_wait.Get()));
    EXPECT_FALSE(Active(panel->btn_Can->gameObject()));
    EXPECT_FALSE(Active(panel->btn_Ads->gameObject()));
    EXPECT_TRUE(Active(panel->btn_No->gameObject()));
    // btn_Can is hidden now, so the handler is called directly: the refusal has to come from the
    // claim itself, not merely from a missing button.
    panel->OnClickCan();
    Run(0.05);
    EXPECT_EQ(Day(), 1);
    EXPECT_NE(ShownTip(), "");
    ASSERT_TRUE(Click("btn_No"));
    EXPECT_EQ(Shown(), nullptr);

    // Midnight: the next calendar day, one hour after the 23:00 look.
    world.clock().Advance(3600);
    // Only about 12 hours have passed since the noon claim, so a rule of 24 full hours would fail
    // here.
    EXPECT_TRUE(SignInPanel::PopupSignInPanel());
    EXPECT_TRUE(ClaimPlainly());
    EXPECT_EQ(Day(), 2);
}

TEST_F(SignInPanelTest, AMissedStretchOfDaysCostsNothing) {
    ASSERT_TRUE(ClaimPlainly());
    // Five days go by without a claim. The day count stays at 1, so the cell at index 1 is next.
    world.clock().Advance(5 * 24 * 3600);
    ASSERT_TRUE(SignInPanel::PopupSignInPanel());
    SignInPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CanSignInItem.Get(), panel->lis_SignInItem[1].Get()) << "the next day, not a later one";
    // Closed without claiming, which must leave the day open for the plain claim that follows.
    panel->OnClickOff();
    Run(0.05);
    EXPECT_TRUE(ClaimPlainly());
    EXPECT_FALSE(ClaimPlainly()) << "one claim per calendar day";
    EXPECT_EQ(Day(), 2);
}

TEST_F(SignInPanelTest, TheVideoDoublesGoldButNotGoods) {
    ads->SetAvailable(true);
    SignInPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Read before the video, so the sum below covers the failed try as well: twice the day's 200
    // gold, once.
    int gold = Gold();
    ASSERT_TRUE(Click("btn_Ads"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"Gift_Login"});
    WatchAd(false);
    EXPECT_EQ(Day(), 0) << "an unfinished video claims nothing";
    ASSERT_NE(Shown(), nullptr);
    ASSERT_TRUE(Click("btn_Ads"));
    WatchAd(true);
    Run(6);
    EXPECT_EQ(Gold(), gold + 400);
    EXPECT_EQ(Day(), 1) << "one day, not two";

    // Day 2 is a round of ammunition: the video gives it once and puts it in use.
    Archives::SetArchiveCount(ArchivesType::SignIn, SignInPanel::kDayKey, 2, "test");
    // Today is already claimed, so the clock must reach the next date before the third cell, index
    // 2, can be taken.
    world.clock().Advance(24 * 3600);
    gold = Gold();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Click("btn_Ads"));
    WatchAd(true);
    Run(6);
    EXPECT_EQ(Gold(), gold);
    // One round and not two, as doubling is for gold; the unchanged balance above shows that no
    // gold was paid in its place.
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::Bullet, "bullet_10"), 1);
    EXPECT_EQ(Archives::GetUseingArchiveItem(ArchivesType::Bullet, ""), "bullet_10");
    EXPECT_EQ(Day(), 3);
}

TEST_F(SignInPanelTest, TheFirstWeekIsPlayedOnceAndTheSecondRepeats) {
    // Three weeks of claims: the first week once and the repeating week twice, so the wrap from 13
    // back to 7 is met two times.
    for (int claim = 1; claim <= 21; ++claim) {
        ASSERT_TRUE(ClaimPlainly()) << claim;
        world.clock().Advance(24 * 3600);
        // The seventh claim finishes the first week, so the mark and the second week's rows must
        // be in place right after it.
        const bool second = claim >= 7;
        EXPECT_EQ(Archives::IsHaveArchive(ArchivesType::SignIn, SignInPanel::kCycleKey), second) << claim;
        // Claims 1 to 6 count straight up. From the seventh on the count stays within 7 to 13:
        // claim 13 gives 7 + 6 = 13, claim 14 gives 7 + 0 = 7, and claim 21 gives 7 again.
        const int expected = claim < 7 ? claim : 7 + (claim - 7) % 7;
        EXPECT_EQ(Day(), expected) << claim;
        const auto cycle = SignInPanel::CurrentCycle();
        ASSERT_EQ(cycle.size(), 7u);
        // The first row's Level tells the weeks apart: the first starts at 0 and the repeating one
        // at 7.
        EXPECT_EQ(cycle.front()->Level, second ? 7 : 0) << claim;
    }
    // The seventh day of the first week was its weapon, now the weapon in use.
    EXPECT_EQ(Archives::GetUseingArchiveItem(ArchivesType::Weapon, ""), "tomahawk");
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Weapon, "gold98k"));
}

TEST_F(SignInPanelTest, TheCalendarOpensByItselfFromTheThirdChapterOnce) {
    struct Case {
        int chapter;
        bool opens;
    };
    // Chapter 3 comes last on purpose for the code below, which goes on with the calendar this
    // case leaves open.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SetChapter(c.chapter);
        OffLinePanel::OpenGame();
        // The second call stands for another trigger while the calendar may already be up. It must
        // not stack a second copy.
        OffLinePanel::OpenGame();
        Run(0.1);
        int open = 0;
        // Counts visible objects by name, because finding one calendar would not reveal a
        // duplicate.
        Visit(uiRoot, [&](engine::GameObject* go) { open += go->name() == SignInPanel::kTemplate && go->activeInHierarchy(); });
        EXPECT_EQ(open, c.opens ? 1 : 0) << c.chapter;
    }
    // Closing it lets the next due claim open it again.
    ASSERT_NE(Shown(), nullptr);
    Shown()->OnClickOff();
    Run(0.05);
    // The handle must be empty again after closing. Nothing was claimed, so the gift is still due
    // and the next OpenGame may show the calendar once more.
    EXPECT_FALSE(OffLinePanel::sSignInPanel());
    OffLinePanel::OpenGame();
    Run(0.05);
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(SignInPanelTest, ACycleShorterThanTheCalendarHidesItsEmptyCells) {
    // A table of ten days: the second cycle has three.
    const auto rows = SignInTemplate::Lis();
    // rows is a copy taken before the file is truncated, so it can be written back. Rows are
    // parted by %-% and fields by %^%, with no separator ahead of the first row.
    std::ofstream out(dir.path() / "Resources" / "SignInTemplate.txt", std::ios::trunc);
    for (int i = 0; i < 10; ++i) {
        const auto& r = rows[static_cast<std::size_t>(i)];
        out << (i ? "\n%-%" : "") << r->key << "%^%" << r->Level << "%^%" << r->Name << "%^%" << r->RewardType
            << "%^%" << r->RewardCount << "%^%" << r->RewardKey << "%^%";
    }
    // Closing flushes the text to disk. The reset after it drops the loaded tables, so the next
    // Lis() reads the ten rows.
    out.close();
    ConfigManager::Reset();
    ASSERT_EQ(SignInTemplate::Lis().size(), 10u);
    Archives::AddArchive(ArchivesType::SignIn, SignInPanel::kCycleKey, "test");
    // 9 is 7 + 2: two days of the second week are claimed, so the third of its three rows is due.
    Archives::SetArchiveCount(ArchivesType::SignIn, SignInPanel::kDayKey, 9, "test");
    SignInPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (std::size_t i = 0; i < panel->lis_SignInItem.size(); ++i)
        EXPECT_EQ(panel->lis_SignInItem[i]->gameObject()->activeSelf(), i < 3) << i;
    EXPECT_EQ(panel->CanSignInItem.Get(), panel->lis_SignInItem[2].Get());
}

// Online gift tests. Gifts are looked up by key and not by position, since claiming re-sorts the
// list.
class OnlinePanelTest : public GiftPanelsTest {
protected:
    bool closed = false;
    OnlinePanel* Open() {
        // The callback sets the fixture's flag when the list closes, and the call itself reports
        // whether the list could open.
        EXPECT_TRUE(OnlinePanel::Open([this] { closed = true; }));
        Run(0.5);
        engine::GameObject* go = Named(OnlinePanel::kTemplate);
        return go ? go->GetComponent<OnlinePanel>() : nullptr;
    }
    // Searches by the gift a row shows at this moment. Rows can show other gifts after a re-sort,
    // so look a row up again after frames have run instead of keeping the pointer.
    static OnlineItem* Row(OnlinePanel* panel, const std::string& key) {
        for (auto& [cell, item] : panel->mDic_Item)
            if (item && item->temp_Online && item->temp_Online->key == key) return item.Get();
        return nullptr;
    }
    // A due gift offers both the plain and the doubled claim, with the countdown and the received
    // mark hidden. The row must not be null.
    static bool Claimable(OnlineItem* row) {
        return row->btn_get->gameObject()->activeSelf() && row->btn_ad->gameObject()->activeSelf() &&
               !row->btn_time->gameObject()->activeSelf() && !row->btn_received->gameObject()->activeSelf();
    }
};

TEST_F(OnlinePanelTest, AGiftTurnsClaimableWhileTheListIsOpenAndPaysOnce) {
    OnlinePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const auto gifts = OnlineTemplate::Lis();
    ASSERT_EQ(panel->mDic_Item.size(), gifts.size());
    OnlineItem* first = Row(panel, gifts[0]->key);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->btn_time->gameObject()->activeSelf());
    EXPECT_EQ(first->tx_count->text, std::to_string(gifts[0]->AwardGold));
    EXPECT_FALSE(first->tx_time->text.empty());

    // One second past the first gift's time. The clock jumps without frames, so the open list is
    // then run for just over a second to notice it.
    world.clock().Advance(gifts[0]->Time + 1);
    Run(1.1);
    first = Row(panel, gifts[0]->key);
    ASSERT_TRUE(Claimable(first));
    EXPECT_FALSE(Claimable(Row(panel, gifts[1]->key)));

    const int gold = Gold();
    first->OnClickGet();
    // Pressed again before any frame runs, so the second claim meets the list before it had time
    // to re-sort. It must pay nothing.
    Row(panel, gifts[0]->key)->OnClickGet();
    Run(6);
    EXPECT_EQ(Gold(), gold + gifts[0]->AwardGold) << "once only";
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Online, gifts[0]->key));
    EXPECT_EQ(panel->lis_OnlineTemplate.back()->key, gifts[0]->key) << "claimed gifts go last";
    EXPECT_TRUE(Row(panel, gifts[0]->key)->btn_received->gameObject()->activeSelf());
}

TEST_F(OnlinePanelTest, GiftsComeDueWhileTheGameIsAwayAndTheVideoDoubles) {
    const auto gifts = OnlineTemplate::Lis();
    ASSERT_GE(gifts.size(), 3u);
    // No frame runs: the list is closed and the game is away.
    world.clock().Advance(gifts[1]->Time + 1);
    OnlinePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Passing the second gift's time makes the first due as well, while the third needs longer.
    EXPECT_TRUE(Claimable(Row(panel, gifts[0]->key)));
    EXPECT_TRUE(Claimable(Row(panel, gifts[1]->key)));
    EXPECT_FALSE(Claimable(Row(panel, gifts[2]->key)));

    ads->SetAvailable(true);
    const int gold = Gold();
    Row(panel, gifts[1]->key)->OnClickAd();
    EXPECT_EQ(ads->shows, std::vector<std::string>{"Gift_Online"});
    WatchAd(true);
    Run(6);
    EXPECT_EQ(Gold(), gold + 2 * gifts[1]->AwardGold);
    EXPECT_EQ(panel->lis_OnlineTemplate.front()->key, gifts[0]->key);
    // The claimed gift drops to the end, and the first one, still unclaimed, stays in front.
    EXPECT_EQ(panel->lis_OnlineTemplate.back()->key, gifts[1]->key);

    // The next day's first login starts the timers again and forgets the claims.
    world.clock().Advance(24 * 3600);
    // Dropping the process state and asking for the manager again acts as a relaunch, which is
    // where the new day is noticed.
    GameManager::ResetProcessState();
    GameManager::Inst();
    EXPECT_FALSE(Archives::IsHaveArchive(ArchivesType::Online, gifts[1]->key));
    EXPECT_TRUE(GamePlayerPrefs::IsCountdown(gifts[0]->key, 0));
}

// "Double it" on one gift, then "Collect" on another while the video plays: the list re-sorts and its
// rows show other gifts, but the video's reward belongs to the gift whose button was pressed. And each
// gift is paid at the click, with the claim, while its coins are still flying.
TEST_F(OnlinePanelTest, TheDoubledRewardBelongsToTheGiftWhoseButtonWasPressed) {
    const auto gifts = OnlineTemplate::Lis();
    ASSERT_GE(gifts.size(), 3u);
    world.clock().Advance(gifts[1]->Time + 1);
    OnlinePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ads->SetAvailable(true);
    const int gold = Gold();
    // The order is the point: the video for the second gift starts first, then the first gift is
    // claimed, which moves the rows under the pending reward.
    Row(panel, gifts[1]->key)->OnClickAd();
    Row(panel, gifts[0]->key)->OnClickGet();
    EXPECT_EQ(Gold(), gold + gifts[0]->AwardGold) << "paid at the click";
    EXPECT_EQ(CurrencyGold::HeldBack(), gifts[0]->AwardGold) << "the counter waits for the coins";
    Run(0.2);  // the list re-sorts while the video plays
    WatchAd(true);
    Run(6);
    // Both sums must be there: the first gift once and the second twice.
    EXPECT_EQ(Gold(), gold + gifts[0]->AwardGold + 2 * gifts[1]->AwardGold);
    EXPECT_EQ(CurrencyGold::HeldBack(), 0) << "all coins have landed";
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Online, gifts[0]->key));
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Online, gifts[1]->key));
    // A reward handed to whatever gift the pressed row shows after the re-sort could end up on a
    // neighbour, so the third must stay unclaimed.
    EXPECT_FALSE(Archives::IsHaveArchive(ArchivesType::Online, gifts[2]->key));
}

TEST_F(OnlinePanelTest, ClosingTheListTellsTheOpener) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Click("btn_Close2"));
    EXPECT_TRUE(closed);
    // The opener hears of the closing at once, while the list's object is given half a second to
    // go.
    Run(0.5);
    EXPECT_EQ(Named(OnlinePanel::kTemplate), nullptr);
}

}  // namespace
