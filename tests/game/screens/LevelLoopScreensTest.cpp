/*
 * Tests the screens around a level: the defeat screen, the upgrade offer, the home screen, the
 * in-level overlay and the bonus-level question. Each fixture opens its panel with a set-up
 * callback that fills in the panel's inputs and subscribes counters to its events, so a test can
 * see how often the panel handed control back. Stored progress, gold and the fake map and flow
 * objects carry the rest of the state. Many tests press a button a second time, since starting,
 * restarting or skipping twice would run the level flow twice.
 */
#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "engine/core/Time.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MapTemplate.h"
#include "game/data/StringTemplate.h"
#include "game/data/WeaponTemplate.h"
#include "game/player/RPGButton.h"
#include "game/screens/AwardTipsPanel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/GuidePanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LevelUpAdsPanel.h"
#include "game/screens/LosePanel.h"
#include "game/screens/ScreensTest.h"
#include "game/screens/TryWeaponPanel.h"

using namespace game;

namespace {

// Defeat screen tests; resets counts how often the panel asked for the level to be restarted.
class LosePanelTest : public screens_test::ScreensTest {
protected:
    int resets = 0;
    LosePanel* Open(int character, int shatter) {
        engine::ED_1Param<LosePanel*> setUp;
        // The amounts go in through the set-up callback because the panel pays as it starts;
        // setting them on the returned pointer could come too late.
        setUp.Add([=, this](LosePanel* panel) {
            panel->i_characterGold = character;
            panel->i_shatterGold = shatter;
            panel->ED_OnReset.Add([this] { ++resets; });
        });
        return UIManager::Instance()->Open<LosePanel>(LosePanel::kTemplate, UIManager::Canvas(), setUp);
    }
};

TEST_F(LosePanelTest, PaysAtOnceAndRestartsOnceTheLevelUpOfferHasClosed) {
    const int before = Gold();
    Open(0, 40);
    // A single step is enough for the payment, while the restart button must still be hidden.
    Steps(1, kStep);
    EXPECT_EQ(Gold(), before + 40) << "paid as the screen starts, not at the end of a flight";
    EXPECT_EQ(Named("btn_Reset"), nullptr);
    Run(1.3);
    // Named gives null when the offer is not up, so the component is fetched only after that check
    // and the assertion below reports the failure.
    LevelUpAdsPanel* offer = Named("UI/Prefabs/LevelUpAdsPanel")
                                 ? Named("UI/Prefabs/LevelUpAdsPanel")->GetComponent<LevelUpAdsPanel>()
                                 : nullptr;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->en_ArchivesType, ArchivesType::RangeLevel);
    EXPECT_EQ(offer->img_Icon->GetSprite()->name, "icon_ads_RangeLevel");
    // The restart button waits for the offer to be closed and not just for time to pass.
    EXPECT_EQ(Named("btn_Reset"), nullptr);
    // The label is read later than the payment: the money is already in the balance while the
    // shown total catches up.
    Run(0.4);
    EXPECT_EQ(TextOf("tx_all"), " 40");
    ASSERT_TRUE(Click("btn_close"));
    Run(0.5);
    EXPECT_EQ(Named("UI/Prefabs/LevelUpAdsPanel"), nullptr);
    ASSERT_TRUE(Click("btn_Reset"));
    EXPECT_EQ(resets, 1);
    // The second press goes straight to the button component, so it is the panel that has to
    // ignore it.
    Named("btn_Reset")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(resets, 1) << "once";
    EXPECT_EQ(Gold(), before + 40);
}

// Upgrade offer tests. Closings and level-ups are counted apart, because an unfinished video may
// cause neither.
class LevelUpAdsPanelTest : public screens_test::ScreensTest {
protected:
    int closes = 0, levelUps = 0;
    LevelUpAdsPanel* Open(ArchivesType type) {
        engine::ED_1Param<LevelUpAdsPanel*> setUp;
        setUp.Add([=, this](LevelUpAdsPanel* panel) {
            // The type decides which attribute is raised and which video tag is used, so it is set
            // before the panel starts.
            panel->en_ArchivesType = type;
            panel->ED_OnClose.Add([this] { ++closes; });
            panel->ED_LevelUp.Add([this] { ++levelUps; });
        });
        LevelUpAdsPanel* panel = UIManager::Instance()->Open<LevelUpAdsPanel>(
            LevelUpAdsPanel::kTemplate, UIManager::CanvasTop(), setUp, UIManager::OpenType::Popup);
        // Lets the opening finish, so that the buttons can be pressed.
        Run(0.4);
        return panel;
    }
};

TEST_F(LevelUpAdsPanelTest, AWatchedVideoAddsFiveLevelsAndAnUnwatchedOneKeepsTheOffer) {
    ads->SetAvailable(true);
    // The level is compared with its starting value, so the test does not depend on what a new
    // player begins with.
    const int level = Archives::GetArchiveCount(ArchivesType::ProfitLevel);
    Open(ArchivesType::ProfitLevel);
    ASSERT_TRUE(Click("btn_ads"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"Upgrade_Coin"});
    WatchAd(false);
    Run(2.5);
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::ProfitLevel), level);
    // After an unfinished video the button must remain, as it is pressed again below.
    EXPECT_NE(Named("btn_ads"), nullptr);
    EXPECT_EQ(closes, 0);

    ASSERT_TRUE(Click("btn_ads"));
    WatchAd(true);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::ProfitLevel), level + 5);
    EXPECT_EQ(levelUps, 1);
    // Closing is reported in the same call as the reward; the object itself goes a little later.
    EXPECT_EQ(closes, 1);
    Run(0.5);
    EXPECT_EQ(Named("UI/Prefabs/LevelUpAdsPanel"), nullptr);
}

// The tag follows the attribute: RangeLevel reports Upgrade_Damage, where ProfitLevel above
// reports Upgrade_Coin.
TEST_F(LevelUpAdsPanelTest, TheDamageOfferUsesTheDamageTag) {
    ads->SetAvailable(true);
    Open(ArchivesType::RangeLevel);
    ASSERT_TRUE(Click("btn_ads"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"Upgrade_Damage"});
}

// Home screen tests; starts counts how often the panel asked for the level to begin.
class HomePanelTest : public screens_test::ScreensTest {
protected:
    int starts = 0;
    HomePanel* Open(const std::string& mapKey = "") {
        engine::ED_1Param<HomePanel*> setUp;
        setUp.Add([=, this](HomePanel* panel) {
            // An empty key opens the screen without a map row, for the tests that do not look at
            // the level's name.
            panel->temp_map = mapKey.empty() ? nullptr : MapTemplate::Tem(mapKey);
            panel->ED_OnStart.Add([this] { ++starts; });
        });
        HomePanel* panel =
            UIManager::Instance()->Open<HomePanel>(HomePanel::kTemplate, UIManager::Canvas(), setUp);
        Run(0.4);
        return panel;
    }
    // The two steps let the closed screen leave the scene before a test looks for its objects or
    // opens it again.
    void Close(HomePanel* panel) {
        UIManager::Instance()->Close(panel);
        Steps(2, kStep);
    }
};

TEST_F(HomePanelTest, TheSecondChapterRunsTheTutorialOnceAndHidesTheShortcuts) {
    SetChapter(2);
    HomePanel* home = Open();
    EXPECT_EQ(Named("btn_Shop"), nullptr);
    EXPECT_EQ(Named("btn_SignIn"), nullptr);
    EXPECT_EQ(Named("Online"), nullptr);
    EXPECT_EQ(Named("LevelUpA"), nullptr) << "the tutorial points at its own row";
    ASSERT_NE(Named("UI/Prefabs/GuidePanel"), nullptr);
    Archives::AddArchiveCount(ArchivesType::RangeLevel, 1, "null");  // the first attribute bought
    // No frame has run since the purchase, so the row must come back from within the count change
    // itself.
    EXPECT_NE(Named("LevelUpA"), nullptr);
    // Saved before the guide's object is gone, which is what keeps the second opening below free
    // of it.
    EXPECT_TRUE(GamePlayerPrefs::GetBool(GuidePanel::kDoneKey));
    Run(0.5);
    EXPECT_EQ(Named("UI/Prefabs/GuidePanel"), nullptr);
    Close(home);

    Open();
    EXPECT_EQ(Named("UI/Prefabs/GuidePanel"), nullptr) << "once per player";
    EXPECT_NE(Named("LevelUpA"), nullptr);
}

TEST_F(HomePanelTest, LaterChaptersShowTheShortcutsAndOnlyTheFirstScreenShowsTheLogo) {
    SetChapter(3);
    HomePanel* home = Open("City3");
    EXPECT_EQ(Named("UI/Prefabs/GuidePanel"), nullptr);
    EXPECT_NE(Named("btn_Shop"), nullptr);
    EXPECT_NE(Named("btn_SignIn"), nullptr);
    EXPECT_NE(Named("Log"), nullptr);
    // For this map the kill display is shown in place of the level display.
    EXPECT_NE(Named("go_Kill"), nullptr);
    EXPECT_EQ(Named("go_Level"), nullptr);
    const auto row = MapTemplate::Tem("City3");
    ASSERT_NE(row, nullptr);
    // The row holds a key into the string table and not the text, so the expected name is looked
    // up the same way.
    EXPECT_EQ(TextOf("tx_name"), StringTemplate::Tem(row->strName)->text);
    ASSERT_TRUE(Click("btn_SignIn")) << "opens a calendar that is not built yet: nothing happens";
    Close(home);
    Open();
    EXPECT_EQ(Named("Log"), nullptr);
}

TEST_F(HomePanelTest, StartStartsTheLevelOnceAndGivesBackTheFrameRate) {
    SetChapter(3);
    // A known value to come back to: the home screen lowers the target to 30 while it is open and
    // must restore 60 on start.
    engine::Time::Get().SetTargetFrameRate(60);
    Open();
    EXPECT_EQ(engine::Time::Get().targetFrameRate(), 30);
    ASSERT_TRUE(Click("btn_StartGame"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(engine::Time::Get().targetFrameRate(), 60);
    // The result is ignored, because it does not matter whether the button can still be pressed,
    // just that no second start follows.
    Click("btn_StartGame");
    EXPECT_EQ(starts, 1);
}

TEST_F(HomePanelTest, AfterThreeWinsStartOffersAWeaponForOneLevel) {
    SetChapter(3);
    // Three wins are stored, the count at which the start button makes the offer first.
    GamePlayerPrefs::SetInt(HomePanel::kTryWeaponTimesKey, 3);
    {
        // The lent-weapon offer's screen.
        engine::World builderWorld;
        content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
        content::BuilderRegistry::RunAll(ctx, {"KitMaterials", "UiArmoury"});
        ASSERT_TRUE(ctx.errors().empty());
    }
    // Building used a separate world, which is gone by now, so the fixture's own world is made
    // current before a screen opens.
    world.MakeCurrent();
    Open();
    ASSERT_TRUE(Click("btn_StartGame"));
    // Collects the offers instead of taking the first one, so that a duplicate would fail the size
    // check.
    const std::vector<TryWeaponPanel*> offers = world.FindObjectsOfType<TryWeaponPanel>();
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_TRUE(offers[0]->temp_Weapon);
    const auto weapon = offers[0]->temp_Weapon;
    // The lent weapon is drawn, so the test checks the rules it must meet and not a key: Level
    // above 0, no sign-in reward, not owned yet.
    EXPECT_GT(weapon->Level, 0);
    EXPECT_NE(weapon->UnlockType, "signin");
    EXPECT_FALSE(Archives::IsHaveArchive(ArchivesType::Weapon, weapon->key));
    EXPECT_EQ(GamePlayerPrefs::GetInt(HomePanel::kTryWeaponTimesKey), 0) << "reset even if declined";
    // The start is held back until the offer is answered; declining it then starts the level.
    EXPECT_EQ(starts, 0);
    offers[0]->OnClickNo();
    EXPECT_EQ(starts, 1);
}

TEST_F(HomePanelTest, AWeaponOfferThatCannotOpenStartsAtOnce) {
    SetChapter(3);
    // Five is past the three needed, so an offer is due, but its prefab was not built in this
    // test. The level must start anyway, and the count is still spent.
    GamePlayerPrefs::SetInt(HomePanel::kTryWeaponTimesKey, 5);
    Open();
    ASSERT_TRUE(Click("btn_StartGame"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GamePlayerPrefs::GetInt(HomePanel::kTryWeaponTimesKey), 0);
}

// Overlay tests. The fake map counts wins and losses, and restarts counts how often the panel
// handed back for a new level.
class GamePanelTest : public screens_test::ScreensTest {
protected:
    screens_test::FakeMap map;
    int restarts = 0;
    void SetUp() override {
        ScreensTest::SetUp();
        map.life = Make("level");
    }
    GamePanel* Open() {
        engine::ED_1Param<GamePanel*> setUp;
        setUp.Add([this](GamePanel* panel) { panel->ED_OnNext.Add([this] { ++restarts; }); });
        GamePanel* panel =
            UIManager::Instance()->Open<GamePanel>(GamePanel::kTemplate, UIManager::Canvas(), setUp);
        // The map is handed over before any frame runs, so the overlay never updates without one.
        panel->LoadMapData(map);
        Run(0.4);
        return panel;
    }
};

TEST_F(GamePanelTest, TheTimeLimitEndsABonusLevelAsAWinAndAnyOtherAsALoss) {
    struct Case {
        bool award;
        float awardTime;
        int group;
        float seconds;  // 0: no timer
    };
    // An ordinary level ignores awardTime and takes its limit from the group: none, 30, 40 or 50
    // s. A bonus level with an awardTime uses it over the group, so 60 beats 50 in the fifth case;
    // with 0 it falls back to the group.
    const Case cases[] = {{false, 60, 0, 0}, {false, 60, 1, 30}, {false, 60, 2, 40}, {false, 60, 3, 50},
                          {true, 60, 3, 60}, {true, 0, 1, 30},   {true, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.award) + " group " + std::to_string(c.group));
        map.award = c.award;
        map.awardTime = c.awardTime;
        map.wins = map.losses = 0;
        flow.timerGroup = c.group;
        GamePanel* panel = Open();
        EXPECT_EQ(TextOf("tx_max"), "3");
        if (c.seconds == 0) {
            EXPECT_EQ(Named("timer"), nullptr);
            // Longer than the longest limit in the table, so a hidden countdown would have ended
            // the level by now.
            Run(70);
            EXPECT_EQ(map.wins + map.losses, 0);
        } else {
            EXPECT_NE(Named("timer"), nullptr);
            // Open has already run 0.4 s. For a 30 s limit that makes 24.9 s, leaving 5.1 s, just
            // short of the warning; one second more leaves 4.1 s, which is shown as 00:05.
            Run(c.seconds - 5.5);
            EXPECT_FALSE(panel->an_time->enabled());
            Run(1.0);
            EXPECT_TRUE(panel->an_time->enabled()) << "the warning at 5 s";
            EXPECT_EQ(TextOf("tx_time"), "00:05");
            Run(5.0);
            EXPECT_EQ(TextOf("tx_time"), "00:00");
            EXPECT_EQ(map.wins, c.award ? 1 : 0);
            EXPECT_EQ(map.losses, c.award ? 0 : 1);
            // Runs on past the end, because a countdown that kept firing would report a second
            // result.
            Run(3);
            EXPECT_EQ(map.wins + map.losses, 1) << "the countdown stops at 0";
        }
        // Each case needs a new overlay; an old one left open would keep its own timer and its own
        // objects.
        UIManager::Instance()->Close(panel);
        Steps(2, kStep);
    }
}

TEST_F(GamePanelTest, TheCountdownStopsWhenTheOverlayGoes) {
    flow.timerGroup = 1;
    GamePanel* panel = Open();
    Run(10);
    UIManager::Instance()->Close(panel);
    // 10 s were spent before closing, so 40 more would pass the 30 s limit if the countdown were
    // still running.
    Run(40);
    EXPECT_EQ(map.losses, 0);
}

TEST_F(GamePanelTest, SkipAdvancesTheChapterCountsTheGiantsAndReloadsOnce) {
    SetChapter(7);
    Archives::SetArchiveCount(ArchivesType::SceneKill, 2, "null");
    Open();
    ASSERT_TRUE(Click("btn_next"));
    EXPECT_EQ(GameManager::Inst().Chapter(), 8);
    // Skipping counts the level's giants as killed: 2 before and 6 after, so this map adds four.
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill), 6);
    EXPECT_EQ(flow.restGames, 1);
    EXPECT_TRUE(flow.noGame);
    // The press itself goes through, but the overlay must not act on it while the first skip is
    // pending.
    ASSERT_TRUE(Click("btn_next"));
    EXPECT_EQ(GameManager::Inst().Chapter(), 8) << "ignored while the level reloads";
    EXPECT_EQ(flow.restGames, 1);
}

TEST_F(GamePanelTest, SkippingWithABossScheduledSpendsTheKillsUnlessItIsABonusLevel) {
    Archives::SetArchiveCount(ArchivesType::SceneKill, 9, "null");
    // With a boss scheduled, a skip takes another path: the stored kills are spent instead of
    // added to.
    Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, "CityBoss");
    map.award = true;
    flow.award = true;
    SetChapter(7);
    GamePanel* panel = Open();
    ASSERT_TRUE(Click("btn_next"));
    EXPECT_EQ(GameManager::Inst().Chapter(), 7) << "a bonus level does not advance the chapter";
    // The scheduled boss must survive a skipped bonus level, as it belongs to the ordinary level
    // that follows.
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, ""), "CityBoss");
    UIManager::Instance()->Close(panel);
    Steps(2, kStep);

    map.award = flow.award = false;
    // The first skip left noGame set. It is cleared by hand to begin a new level, and the kill
    // count is put back to 9 as well.
    flow.noGame = false;
    Archives::SetArchiveCount(ArchivesType::SceneKill, 9, "null");
    Open();
    ASSERT_TRUE(Click("btn_next"));
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::SceneKill), 0);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, ""), "");
}

TEST_F(GamePanelTest, TheTwoRewardWeaponButtonsArePlacedForTheirWeapons) {
    GamePanel* panel = Open();
    // Returns the weapon key of the button under a holder, or a marker text, so that a missing
    // button fails as a mismatch instead of a null access.
    auto keyUnder = [](engine::GameObject* holder) -> std::string {
        RPGButton* button = holder->GetComponentInChildren<RPGButton>(true);
        return button ? button->WeaponKey : "<none>";
    };
    EXPECT_EQ(keyUnder(panel->go_Rpg.Get()), "rpg");
    EXPECT_EQ(keyUnder(panel->go_Det.Get()), "det");
}

TEST_F(GamePanelTest, RestartClearsTheLentWeaponAndHandsBackOnce) {
    // Marks awm as lent for this level. A restart must remove the mark, or the loan would carry
    // over into the next try.
    Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "awm");
    Open();
    ASSERT_TRUE(Click("btn_rest"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, ""), "");
    ASSERT_TRUE(Click("btn_rest"));
    EXPECT_EQ(restarts, 1);
}

// Bonus-level question tests. The answers are kept in order, so one comparison checks both their
// values and their number.
class AwardTipsPanelTest : public screens_test::ScreensTest {
protected:
    std::vector<bool> answers;
    void Open() {
        engine::ED_1Param<AwardTipsPanel*> setUp;
        setUp.Add([this](AwardTipsPanel* panel) {
            panel->ED_OnClick.Add([this](bool play) { answers.push_back(play); });
        });
        UIManager::Instance()->Open<AwardTipsPanel>(AwardTipsPanel::kTemplate, UIManager::Canvas(), setUp);
        Run(0.4);
    }
};

TEST_F(AwardTipsPanelTest, PlayNeedsAWatchedVideoAndDeclineAnswersOnce) {
    ads->SetAvailable(true);
    Open();
    ASSERT_TRUE(Click("btn_play"));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"BonusLevel"});
    WatchAd(false);
    Run(2.5);
    // An unfinished video is no answer at all: neither true nor false may be reported, and the
    // question stays open.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    ASSERT_TRUE(Click("btn_play"));
    WatchAd(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The panel closes by itself after answering, which takes a couple of steps.
    Steps(2, kStep);
    EXPECT_EQ(Named("UI/Prefabs/AwardTipsPanel"), nullptr);

    Open();
    ASSERT_TRUE(Click("btn_no"));
    // The list carries over from the first opening, so declining must add exactly one false behind
    // the earlier true.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
