/*
 * Checks the win screen from opening to leaving: which gold it shows, when its buttons appear, and
 * what it pays and saves. The fixture builds the screens the panel can open, then opens the panel
 * through a callback that supplies the gold, kill and penetration figures. Time is stepped by
 * hand, so each check falls at a known moment of the count-up, the pointer swing or the coin
 * flight. Payment is read back from the gold, the stored preferences and the `nexts` counter. The
 * later cases follow the weapon, ammunition and boss progress that opening the panel advances
 * through Archives.
 */
#include "game/screens/WinPanel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/data/BulletTemplate.h"
#include "game/data/CurrencyGold.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MapTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "game/screens/BulletUnlockPanel.h"
#include "game/screens/KillProgressBars.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/ScreensTest.h"

using namespace game;

namespace {

// Fixture with the screens' templates built into its own resource folder. Its helpers read the
// live objects in `world`, so results reflect what is open at that moment, including panels left
// over from earlier in the same test.
class WinPanelTest : public screens_test::ScreensTest {
protected:
    // Counts how often a panel reported that it was left; 1 after a payment means the leave
    // callback ran exactly once.
    int nexts = 0;

    void SetUp() override {
        ScreensTest::SetUp();
        {
            // The offers the win screen opens: the new-weapon and the ammunition-unlock screens.
            engine::World builderWorld;
            // The builders write to the temporary Resources folder and work in a world of their
            // own, which ends with this block, so objects made while building do not turn up in
            // the searches the tests make.
            content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
            content::BuilderRegistry::RunAll(ctx, {"KitMaterials", "UiArmoury", "UiAmmunition"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        // Building used a second world, so the fixture's world is made current again before a test
        // opens anything.
        world.MakeCurrent();
        // No ammunition check unless a test asks for one.
        GamePlayerPrefs::SetInt(WinPanel::kUnlockChapterKey, GameManager::Inst().Chapter());
    }

    // The weapons of the new-weapon offers open now.
    std::vector<std::string> NewWeapons() {
        // An offer without a weapon is skipped, so an empty result means that no offer names a
        // weapon, not that no offer panel exists.
        std::vector<std::string> keys;
        for (NewWeaponPanel* offer : world.FindObjectsOfType<NewWeaponPanel>())
            if (offer->temp_Weapon) keys.push_back(offer->temp_Weapon->key);
        return keys;
    }
    // The rounds of the ammunition-unlock offers open now.
    std::vector<std::string> BulletOffers() {
        std::vector<std::string> keys;
        for (BulletUnlockPanel* offer : world.FindObjectsOfType<BulletUnlockPanel>())
            if (offer->temp_Bullet) keys.push_back(offer->temp_Bullet->key);
        return keys;
    }

    // Opens the panel and feeds it through the setup callback, which also hooks the leave event to
    // `nexts`. The result can be null if opening fails, so a caller that depends on it should
    // assert first.
    WinPanel* Open(int character, int shatter, int kills = 0, int penetrate = 0,
                   const char* path = WinPanel::kTemplateB) {
        engine::ED_1Param<WinPanel*> setUp;
        setUp.Add([=, this](WinPanel* panel) {
            panel->i_characterGold = character;
            panel->i_shatterGold = shatter;
            panel->i_KillCount = kills;
            panel->i_Penetrate = penetrate;
            panel->ED_OnNext.Add([this] { ++nexts; });
        });
        return UIManager::Instance()->Open<WinPanel>(path, UIManager::Canvas(), setUp);
    }
    // Holds the pointer at x (the swing stopped) and lets the panel read it.
    void HoldPointer(WinPanel* panel, float x) {
        // The swing is a tween identified by the pointer's transform. Left running, its next
        // update would overwrite the position set below. Only x is replaced, and the single step
        // gives the panel a frame to refresh its label and amount.
        engine::Tweens::Kill(engine::TweenId(panel->mPointRectTrans.Get()));
        panel->mPointRectTrans->SetAnchoredPosition({x, panel->mPointRectTrans->anchoredPosition().y});
        Steps(1, kStep);
    }
    float PointerX(WinPanel* panel) { return panel->mPointRectTrans->anchoredPosition().x; }
};

TEST(WinPanelPointer, PositionsMapToLabelsAndMultipliersAtTheEdges) {
    struct Case {
        float x;
        int label;
        float rank;
    };
    // Each upper edge belongs to the band on its left: -200 is still label 0 at x1, while -199.9
    // is label 1 at x1.5. The centre band includes both -34.9 and 35. The multipliers mirror
    // around it, but the labels run on from 0 to 6, so labels 2 and 4 both mean x2.
    const Case cases[] = {{-300, 0, 1},    {-200, 0, 1},   {-199.9f, 1, 1.5f}, {-110, 1, 1.5f},
                          {-109.9f, 2, 2}, {-35, 2, 2},    {-34.9f, 3, 3},     {0, 3, 3},
                          {35, 3, 3},      {35.1f, 4, 2},  {110, 4, 2},        {110.1f, 5, 1.5f},
                          {200, 5, 1.5f},  {200.1f, 6, 1}, {300, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(WinPanel::PosNoAt(c.x), c.label);
        EXPECT_EQ(WinPanel::RankAt(c.x), c.rank);
    }
}

TEST_F(WinPanelTest, CountsUpTheGoldAndSwingsThePointerWhileNextWaitsASecond) {
    // One penetration at 0.2 a unit gives 1 + 1 * 0.2 = 1.2, so the total is (100 + 50) * 1.2 =
    // 180.
    Settings().f_PenetrateUnit = 0.2f;
    // Read before opening, because the panel lowers the cap to 30 and has to put this value back
    // when it leaves.
    const int frameCap = engine::Time::Get().targetFrameRate();
    WinPanel* panel = Open(100, 50, 0, 1, WinPanel::kTemplateD);
    ASSERT_NE(panel, nullptr);
    Steps(1, kStep);
    EXPECT_EQ(TextOf("tx_penetrate"), "x1.2");
    EXPECT_EQ(Named("btn_Next"), nullptr);
    EXPECT_EQ(engine::Time::Get().targetFrameRate(), 30);
    EXPECT_EQ(engine::RenderSettings::Get().shadows(), engine::ShadowQuality::Disable);
    Run(0.5);
    EXPECT_LT(PointerX(panel), -200) << "the swing goes left first";
    Run(0.6);
    // About 1.1 seconds have passed by now, just over the second for which Next is held back.
    EXPECT_NE(Named("btn_Next"), nullptr);
    Run(1.0);
    EXPECT_EQ(TextOf("tx_character"), " 100");
    EXPECT_EQ(TextOf("tx_shatter"), " 50");
    EXPECT_EQ(TextOf("tx_all"), " 180");
    EXPECT_EQ(TextOf("tx_level"), "Level " + std::to_string(GameManager::Inst().Chapter() - 1) + " cleared");

    // The centre pays x3, so the offered amount is 180 * 3 = 540. At 250 the pointer is in the
    // outer band and the offer falls back to 180.
    HoldPointer(panel, 0);
    EXPECT_EQ(TextOf("tx_RrewardNumberText"), "540");
    Run(0.4);
    EXPECT_FLOAT_EQ(panel->numberTextList[3]->anchoredPosition().y, 30)
        << "the label under the pointer rises";
    HoldPointer(panel, 250);
    // Long enough for both moves to finish: label 3 sinks back to 0 while label 6 rises to 30.
    Run(0.7);
    EXPECT_FLOAT_EQ(panel->numberTextList[3]->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(panel->numberTextList[6]->anchoredPosition().y, 30);
    EXPECT_EQ(TextOf("tx_RrewardNumberText"), "180");

    const int before = Gold();
    ASSERT_TRUE(Click("btn_Next"));
    EXPECT_EQ(engine::Time::Get().targetFrameRate(), 30) << "restored only when leaving";
    // Leaving waits for the coin flight, so the callback, frame rate and shadows are checked only
    // after these seconds.
    Run(6);
    EXPECT_EQ(Gold(), before + 180);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(engine::Time::Get().targetFrameRate(), frameCap);
    EXPECT_EQ(engine::RenderSettings::Get().shadows(), engine::ShadowQuality::All);
}

TEST_F(WinPanelTest, ThePenetrationMultiplierStopsAtTwo) {
    // Fifty penetrations would take the multiplier far past the limit; the panel holds it at 2,
    // and the label drops the decimals.
    WinPanel* panel = Open(10, 0, 0, 50, WinPanel::kTemplateD);
    Steps(1, kStep);
    EXPECT_FLOAT_EQ(panel->f_Penetrate, 2);
    EXPECT_EQ(TextOf("tx_penetrate"), "x2");
}

TEST_F(WinPanelTest, AWatchedAdPaysTheMultiplierOnceAndNextCannotPayAgain) {
    Settings().f_PenetrateUnit = 0.2f;
    ads->SetAvailable(true);
    WinPanel* panel = Open(100, 50, 0, 1);
    Run(1.2);
    HoldPointer(panel, 0);
    const int before = Gold();
    ASSERT_TRUE(Click("btn_Ads"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"End_Level_Winnings"});
    // `b_next` is raised as soon as the video starts, not when it ends. This is what blocks Next
    // while the answer is still open.
    EXPECT_TRUE(panel->b_next);
    // Called directly, because the point is the handler's own guard, whatever state the button is
    // in.
    panel->OnClickNext();
    EXPECT_NE(Named("btn_Ads"), nullptr) << "ignored: a leave action is under way";
    WatchAd(true);
    EXPECT_EQ(Named("btn_Ads"), nullptr);
    EXPECT_EQ(Named("btn_Next"), nullptr);
    EXPECT_EQ(Named("mPointRectTrans"), nullptr);
    Run(6);
    EXPECT_FLOAT_EQ(panel->numberTextList[3]->transform()->localScale().x, 1.8f);
    EXPECT_EQ(Gold(), before + 540);
    EXPECT_EQ(nexts, 1);
    // Both ways of being paid are tried again after leaving. Gold and `nexts` must stay as they
    // were, which shows that the guard outlasts the flight.
    panel->OnClickNext();
    panel->CallBackClickDouble(true);
    Run(6);
    EXPECT_EQ(Gold(), before + 540) << "paid once";
    EXPECT_EQ(nexts, 1);
}

// Next and the video pay the final amount and clear the pending reward in one commit at the click;
// the flight only shows it, and a later start finds nothing left to pay.
TEST_F(WinPanelTest, LeavingPaysTheFinalAmountOnceAtTheClickAndClearsThePendingReward) {
    struct Case {
        const char* name;
        bool video;
        int paid;
    };
    const Case cases[] = {{"Next", false, 180}, {"the video at x3", true, 540}};
    // Set before BaseGoldOf is called, since the pending amount uses the same unit: (100 + 50) *
    // 1.2 = 180.
    Settings().f_PenetrateUnit = 0.2f;
    ads->SetAvailable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nexts = 0;
        WinPanel::StorePendingReward(WinPanel::BaseGoldOf(100, 50, 1));
        ASSERT_EQ(WinPanel::PendingReward(), 180);
        WinPanel* panel = Open(100, 50, 0, 1, WinPanel::kTemplateD);
        Run(1.2);
        // The pointer rests on x3 in both cases, so the 180 paid by Next shows that the multiplier
        // belongs to the video alone.
        HoldPointer(panel, 0);
        const int before = Gold();
        if (c.video) {
            ASSERT_TRUE(Click("btn_Ads"));
            WatchAd(true);
        } else {
            ASSERT_TRUE(Click("btn_Next"));
        }
        // What a kill right now would leave: the gold paid and nothing pending.
        EXPECT_EQ(Gold(), before + c.paid);
        // Reads the stored preference next to the in-memory gold, so a payment that had not yet
        // been written would be caught.
        EXPECT_EQ(world.prefs()->GetInt("Currency_Gold"), before + c.paid);
        EXPECT_FALSE(GamePlayerPrefs::HasKey(WinPanel::kPendingRewardKey));
        EXPECT_EQ(CurrencyGold::HeldBack(), c.paid) << "the counter waits for the coins";
        EXPECT_EQ(nexts, 0);
        Run(6);
        EXPECT_EQ(CurrencyGold::HeldBack(), 0);
        EXPECT_EQ(nexts, 1);
        WinPanel::PayPendingReward();  // the next start
        EXPECT_EQ(Gold(), before + c.paid) << "paid once";
        // Removes this case's panel, so the next case's searches by name cannot find its buttons.
        world.DestroyImmediate(panel->gameObject());
    }
}

TEST_F(WinPanelTest, APendingRewardLeftByAQuitIsPaidAtXOneOnceByTheNextStart) {
    // Stored by hand to stand for the reward of the level just won: 100 + 50 with no penetration,
    // so 150 at x1.
    WinPanel::StorePendingReward(150);
    WinPanel* panel = Open(100, 50);
    Run(1.2);
    const int before = Gold();
    // Destroying the panel without a click must not pay. The reward stays stored until
    // PayPendingReward, which clears it as it pays; the second call therefore adds nothing.
    world.DestroyImmediate(panel->gameObject());  // the game is quit on the win screen
    EXPECT_EQ(Gold(), before);
    WinPanel::PayPendingReward();
    EXPECT_EQ(Gold(), before + 150);
    EXPECT_FALSE(GamePlayerPrefs::HasKey(WinPanel::kPendingRewardKey));
    WinPanel::PayPendingReward();
    EXPECT_EQ(Gold(), before + 150) << "paid once";
}

TEST_F(WinPanelTest, AFailedAdPaysNothingAndLeavesThePointerWhereItStopped) {
    ads->SetAvailable(true);
    WinPanel* panel = Open(100, 0);
    Run(1.2);
    // At -150 the pointer is on x1.5, so a video counted by mistake would pay 150 instead of
    // leaving the gold alone.
    HoldPointer(panel, -150);
    ASSERT_TRUE(Click("btn_Ads"));
    const int before = Gold();
    WatchAd(false);
    Run(2.5);  // the answer to a video closed early comes after the reward wait
    // The lock is released after a failed video; otherwise neither another try nor Next would work
    // below.
    EXPECT_FALSE(panel->b_next);
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    Run(1.0);
    EXPECT_FLOAT_EQ(PointerX(panel), -150) << "the pointer stays stopped";
    EXPECT_EQ(Gold(), before);
    EXPECT_NE(Named("btn_Ads"), nullptr) << "another try remains";

    ASSERT_TRUE(Click("btn_Next"));
    Run(6);
    EXPECT_EQ(Gold(), before + 100) << "Next pays the plain amount";
    EXPECT_EQ(nexts, 1);
}

TEST_F(WinPanelTest, AnAdThatIsNotReadyChangesNothing) {
    // No video was made available, so the click ends in a tip. The lock stays down and the pointer
    // stays on screen, leaving the panel usable.
    WinPanel* panel = Open(100, 0);
    Run(1.2);
    ASSERT_TRUE(Click("btn_Ads"));
    EXPECT_FALSE(panel->b_next);
    EXPECT_EQ(tips, std::vector<std::string>{"@adsunload"});
    EXPECT_NE(Named("mPointRectTrans"), nullptr);
}

TEST_F(WinPanelTest, PartsReachingTheUnlockCountOfferTheWeaponAndAwaitTheNextOne) {
    const auto awm = WeaponTemplate::Tem("awm");
    ASSERT_NE(awm, nullptr);
    ASSERT_GT(awm->UnlockCount, awm->GetProgress);
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "awm");
    // Leaves the count short by exactly one win's worth of parts. Opening the panel adds
    // GetProgress, so the total lands on UnlockCount, the smallest value that triggers the offer.
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "awm", awm->UnlockCount - awm->GetProgress, "null");
    GamePlayerPrefs::SetInt(WinPanel::kUnlockChapterKey, 0);  // the ammunition check is due, yet does not run

    WinPanel* panel = Open(10, 0);
    Steps(1, kStep);
    EXPECT_NE(Named("go_WeaponExp"), nullptr);
    EXPECT_NE(panel->img_fill->GetSprite(), nullptr);
    EXPECT_EQ(panel->img_fill->GetSprite()->name, "wep_fill_awm");
    EXPECT_FALSE(panel->mGroup->blocksRaycasts) << "touches wait for the parts";
    Run(1.0);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "awm"), awm->UnlockCount);
    EXPECT_EQ(NewWeapons(), std::vector<std::string>{"awm"});
    EXPECT_TRUE(panel->mGroup->blocksRaycasts);
    // The weapon offer takes precedence: the ammunition check was due, but no second offer may
    // open on top.
    EXPECT_TRUE(BulletOffers().empty());

    std::string expected;
    // There is no break, so the last matching row of the next level wins. Rows unlocked by signing
    // in are passed over, as they are not earned with parts.
    for (const auto& row : WeaponTemplate::Lis())
        if (row->Level == awm->Level + 1 && row->UnlockType != "signin") expected = row->key;
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, ""), expected);
}

TEST_F(WinPanelTest, PartsShortOfTheCountOnlyFillTheBar) {
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "awm");
    WinPanel* panel = Open(10, 0);
    Run(1.0);
    // One win's parts are saved even though no offer follows, and the same weapon stays awaited.
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "awm"),
              WeaponTemplate::Tem("awm")->GetProgress);
    EXPECT_TRUE(NewWeapons().empty());
    EXPECT_TRUE(panel->mGroup->blocksRaycasts);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, ""), "awm");
}

TEST_F(WinPanelTest, AnAwaitedWeaponTheTableDoesNotKnowCountsAsNone) {
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "no_such_weapon");
    Open(10, 0);
    Run(1.0);
    EXPECT_EQ(Named("go_WeaponExp"), nullptr);
    EXPECT_TRUE(NewWeapons().empty());
}

TEST_F(WinPanelTest, TheAmmunitionOfferComesEveryUnlockTimeChapters) {
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, "");
    Settings().i_BulletUnlockTime = 2;
    SetChapter(5);
    // Chapter 5 is one past the stored 4, below the interval of 2, so nothing opens and the stored
    // chapter stays. At chapter 6 the distance is 6 - 4 = 2, the check runs and 6 is stored.
    GamePlayerPrefs::SetInt(WinPanel::kUnlockChapterKey, 4);
    // Past the round every profile starts with: the next one is not owned, so its offer can open.
    Archives::AddArchiveCount(ArchivesType::Bullet, "level", 1, "null");
    const int level = Archives::GetArchiveCount(ArchivesType::Bullet, "level");
    Open(10, 0);
    Run(1.0);
    EXPECT_TRUE(BulletOffers().empty()) << "one chapter since the last check";
    EXPECT_EQ(GamePlayerPrefs::GetInt(WinPanel::kUnlockChapterKey), 4);
    EXPECT_EQ(Named("go_WeaponExp"), nullptr);

    SetChapter(6);
    Open(10, 0);
    Run(1.0);
    std::string expected;
    // The offered round is the first one whose BulletIndex equals the level before the offer. The
    // level then moves on by one, so the next check would look at the following row.
    for (const auto& row : BulletTemplate::Lis())
        if (row->BulletIndex == level && row->UnlockType != "signin") {
            expected = row->key;
            break;
        }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(BulletOffers(), std::vector<std::string>{expected});
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::Bullet, "level"), level + 1);
    EXPECT_EQ(GamePlayerPrefs::GetInt(WinPanel::kUnlockChapterKey), 6);
}

TEST_F(WinPanelTest, TheKillBarShowsTheStyleAndSchedulesTheBossWhenFull) {
    // Eight saved kills plus the three of this level make 11, past the bar's target of 10, so the
    // boss level is scheduled.
    Archives::SetArchiveCount(ArchivesType::SceneKill, 8, "null");
    WinPanel* panel = Open(10, 0, 3);
    ASSERT_NE(panel->KillProgress, nullptr);
    EXPECT_EQ(panel->KillProgress->progressBars->unit, "/10");
    EXPECT_EQ(panel->KillProgress->sp_now->GetSprite()->name, "icon_style_city");
    EXPECT_EQ(panel->KillProgress->sp_next->GetSprite()->name, "icon_style_harbor");
    Steps(1, kStep);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill), 11);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, ""), "CityBoss");
    EXPECT_EQ(KillProgressBars::NowStyleIndex(), 1);
    EXPECT_EQ(KillProgressBars::NextStyleIndex(), 2);
    EXPECT_TRUE(panel->KillProgress->bossTips2->enabled()) << "the bar is moving";
    // The two tips swap once the bar has finished moving: bossTips2 shows during the fill and
    // bossTips after it.
    Run(1.5);
    EXPECT_FALSE(panel->KillProgress->bossTips2->enabled());
    EXPECT_TRUE(panel->KillProgress->bossTips->enabled());
}

}  // namespace
