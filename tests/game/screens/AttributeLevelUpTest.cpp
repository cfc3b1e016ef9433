/*
 * Exercises the upgrade rows of the home screen: buying with gold, buying with a video, the
 * chance-driven five-level offer, the tutorial row and the clean-up when the screen closes.
 * OpenHome stores the chapter before it opens the panel, because the chapter decides which rows
 * exist, and Row then finds a row by object name and hooks its level-up callback. Levels, the
 * offer chance and the balance live outside the rows, so the tests set them through Archives and
 * MoneyManager and read the rows' text and buttons back. Tests in which the offer would be in the
 * way push its chance far below zero first.
 */
#include <string>
#include <vector>

#include "game/screens/AttributeLevelUp.h"
#include "game/screens/GuidePanel.h"
#include "game/screens/LevelUpAdsPanel.h"
#include "game/screens/ScreensTest.h"
#include "game/screens/Upgrades.h"

using namespace game;

namespace {

class AttributeLevelUpTest : public screens_test::ScreensTest {
protected:
    // Counts the level-up callbacks of rows fetched through Row; a row that was never fetched that
    // way adds nothing.
    int levelUps = 0;

    HomePanel* OpenHome(int chapter) {
        SetChapter(chapter);
        HomePanel* home = UIManager::Instance()->Open<HomePanel>(HomePanel::kTemplate, UIManager::Canvas());
        // Lets the opening run past its screen mask before a test clicks.
        Run(0.4);
        return home;
    }
    AttributeLevelUp* Row(const std::string& name) {
        engine::GameObject* go = Named(name);
        auto* row = go ? go->GetComponent<AttributeLevelUp>() : nullptr;
        if (row) {
            // Removing this owner first keeps one subscription however often a test fetches the
            // same row, so a level-up counts once.
            row->ED_LevelUpCallback.Remove(this);
            row->ED_LevelUpCallback.Add(this, [this] { ++levelUps; });
        }
        return row;
    }
    static std::string Text(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
    static bool Shows(const engine::Ref<engine::Button>& button) { return button && button->gameObject()->activeSelf(); }
    static int Level(ArchivesType type) { return Archives::GetArchiveCount(type); }
    static int Chance() { return Archives::GetArchiveCount(ArchivesType::Probability, Archives::AdLevelUp); }
    static void SetChance(int chance) {
        // The chance is kept as an ordinary archive count and may be negative, which the tests use
        // to rule an offer out.
        Archives::SetArchiveCount(ArchivesType::Probability, Archives::AdLevelUp, chance, "test");
    }
    bool OfferShown() { return Named(LevelUpAdsPanel::kTemplate) != nullptr; }
    void SetGold(int gold) {
        // Spends whatever is there and then adds the amount, so the balance is exactly `gold`
        // whatever came before. It passes through zero on the way.
        MoneyManager::Instance()->Use(MoneyType::Gold, Gold(), "test");
        MoneyManager::Instance()->Add(MoneyType::Gold, gold, "test");
    }
};

TEST_F(AttributeLevelUpTest, RowsHideUpToTheFirstChapterAndShowLevelAndPriceAfter) {
    OpenHome(1);
    EXPECT_EQ(Named("RangeLevel"), nullptr);
    EXPECT_EQ(Named("ViewLevel"), nullptr);
    EXPECT_EQ(Named("ProfitLevel"), nullptr);
    // The first panel has to go before the next one opens, or lookups by name could meet the rows
    // of both.
    UIManager::Instance()->Close(world.FindObjectOfType<HomePanel>());
    Run(0.1);

    // 150 covers the prices 100 and 150 but not 200, so two rows offer gold and the view row
    // offers the video.
    SetGold(150);
    OpenHome(3);
    struct Case {
        const char* row;
        const char* level;
        const char* price;
        bool gold;
    };
    for (const Case& c : {Case{"RangeLevel", "Lv.1", "100", true}, Case{"ViewLevel", "Lv.1", "200", false},
                          Case{"ProfitLevel", "Lv.1", "150", true}}) {
        SCOPED_TRACE(c.row);
        AttributeLevelUp* row = Row(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->tx_level), c.level);
        EXPECT_EQ(Text(row->tx_price), c.price);
        EXPECT_EQ(Shows(row->btn_Gold), c.gold);
        EXPECT_EQ(Shows(row->btn_Ads), !c.gold);
        ASSERT_NE(row->img_icon->GetSprite(), nullptr);
        EXPECT_EQ(row->img_icon->GetSprite()->name, std::string("icon_") + c.row);
    }
    // An affordable row pulses between 0.8 and 0.85; one out of reach shrinks to 0.8.
    Run(2.0);
    // The sample falls at an unknown point of the pulse, so the bounds leave 0.01 of slack on both
    // sides.
    const float pulsing = Named("RangeLevel")->transform()->localScale().x;
    EXPECT_GE(pulsing, 0.79f);
    EXPECT_LE(pulsing, 0.86f);
    EXPECT_NEAR(Named("ViewLevel")->transform()->localScale().x, 0.8f, 1e-4f);
}

TEST_F(AttributeLevelUpTest, GoldBuysOneLevelAndFollowsTheBalanceAndTheLevels) {
    SetChance(-1000);  // no offer in this test
    // Exactly the first price: the purchase leaves 0, the next price of 205 is out of reach, and
    // the row must swap its gold button for the video one.
    SetGold(100);
    OpenHome(3);
    AttributeLevelUp* damage = Row("RangeLevel");
    ASSERT_NE(damage, nullptr);
    ASSERT_TRUE(Click("gold"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Level(ArchivesType::RangeLevel), 2);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(Text(damage->tx_level), "Lv.2");
    EXPECT_EQ(Text(damage->tx_price), "205");
    EXPECT_FALSE(Shows(damage->btn_Gold));
    EXPECT_TRUE(Shows(damage->btn_Ads));

    // Short of gold: a plain-text tip, nothing spent or raised.
    damage->OnClickGlod();
    EXPECT_EQ(ShownTip(), "Not enough golds");
    EXPECT_EQ(Level(ArchivesType::RangeLevel), 2);
    EXPECT_EQ(levelUps, 1);

    // The rows follow the balance and the stored levels, whoever changes them.
    MoneyManager::Instance()->Add(MoneyType::Gold, 205, "test");
    EXPECT_TRUE(Shows(damage->btn_Gold));
    // 2 + 3 = 5, raised behind the row's back. The price is compared with Upgrades rather than a
    // literal, so the test does not fix the price curve at that level.
    Archives::AddArchiveCount(ArchivesType::RangeLevel, 3, "test");
    EXPECT_EQ(Text(damage->tx_level), "Lv.5");
    EXPECT_EQ(Text(damage->tx_price), std::to_string(Upgrades::DamagePrice(5)));

    damage->OnClickUn();
    EXPECT_EQ(ShownTip(), "Need Sight lv.2");
}

TEST_F(AttributeLevelUpTest, AVideoBuysOneLevelWithItsTagAndAFailedOneGrantsNothing) {
    SetChance(-1000);
    ads->SetAvailable(true);
    SetGold(0);
    OpenHome(3);
    AttributeLevelUp* profit = Row("ProfitLevel");
    AttributeLevelUp* damage = Row("RangeLevel");
    ASSERT_NE(profit, nullptr);
    ASSERT_NE(damage, nullptr);
    profit->OnClickAds();
    // Shown ads pile up in the list, so the last entry is the one this click asked for.
    EXPECT_EQ(ads->shows.back(), "Upgrade_Coin");
    WatchAd(false);
    Run(2.5);
    EXPECT_EQ(Level(ArchivesType::ProfitLevel), 1);
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    // A second try on the same row shows that the unfinished video left it usable; this time the
    // level goes from 1 to 2 and the price from 150 to 300.
    profit->OnClickAds();
    WatchAd(true);
    EXPECT_EQ(Level(ArchivesType::ProfitLevel), 2);
    EXPECT_EQ(Text(profit->tx_price), "300");
    damage->OnClickAds();
    EXPECT_EQ(ads->shows.back(), "Upgrade_Damage");
}

TEST_F(AttributeLevelUpTest, TheOfferChanceGrowsOnEveryMissAndIsSpentWhenTheOfferOpens) {
    Settings().f_AdsProb = 7;
    SetGold(100);
    OpenHome(3);
    AttributeLevelUp* damage = Row("RangeLevel");
    ASSERT_NE(damage, nullptr);

    // Still affordable afterwards: no roll at all.
    SetGold(1000);
    SetChance(0);
    damage->OnClickGlod();
    EXPECT_EQ(Chance(), 0);
    EXPECT_FALSE(OfferShown());

    // Out of reach afterwards, and a chance below any draw: it grows by the setting.
    for (int miss = 1; miss <= 3; ++miss) {
        // Paying the exact price empties the balance, which puts the next level out of reach and
        // forces a roll on every pass.
        SetGold(damage->i_Price);
        // Set on the first pass only, so the misses add up: -93, -86, -79.
        if (miss == 1) SetChance(-100);
        damage->OnClickGlod();
        Run(0.1);
        EXPECT_EQ(Chance(), -100 + 7 * miss);
        EXPECT_FALSE(OfferShown());
    }

    // A chance of 100 meets every draw: the offer opens and the chance starts again.
    SetChance(100);
    SetGold(damage->i_Price);
    // Taken before the purchase. One affordable buy and three misses have brought the level from 1
    // to 5; this buy makes it 6 and the video 11.
    const int before = Level(ArchivesType::RangeLevel);
    damage->OnClickGlod();
    Run(0.5);
    EXPECT_EQ(Chance(), 0);
    ASSERT_TRUE(OfferShown());
    auto* offer = Named(LevelUpAdsPanel::kTemplate)->GetComponent<LevelUpAdsPanel>();
    EXPECT_EQ(offer->en_ArchivesType, ArchivesType::RangeLevel);

    // Watching it adds five levels and the row celebrates them too.
    ads->SetAvailable(true);
    // Taken after the purchase, so the single extra callback belongs to the offer: five levels at
    // once are celebrated once.
    const int ups = levelUps;
    ASSERT_TRUE(Click("btn_ads"));
    WatchAd(true);
    Run(0.5);
    EXPECT_EQ(Level(ArchivesType::RangeLevel), before + 1 + 5);
    EXPECT_EQ(levelUps, ups + 1);
    EXPECT_EQ(Text(damage->tx_level), "Lv." + std::to_string(before + 6));
    EXPECT_FALSE(OfferShown());
}

TEST_F(AttributeLevelUpTest, DestroyedRowsLeaveNoSubscriptionBehind) {
    MoneyData& gold = MoneyManager::Instance()->GetMoney(MoneyType::Gold);
    // The baseline covers listeners that exist without the home panel, so the count after closing
    // can be compared exactly.
    const std::size_t goldBefore = gold.ED_OnBalanceChanged.Count();
    HomePanel* home = OpenHome(3);
    // Each row listens to all three levels and not just its own, which makes nine level
    // subscriptions in total.
    EXPECT_EQ(Archives::CallbackCount("RangeLevel"), 3u) << "one subscription per row";
    EXPECT_EQ(Archives::CallbackCount("ViewLevel"), 3u);
    EXPECT_EQ(Archives::CallbackCount("ProfitLevel"), 3u);
    // A lower bound, because other parts of the home panel may listen to the balance too.
    EXPECT_GE(gold.ED_OnBalanceChanged.Count(), goldBefore + 3);
    UIManager::Instance()->Close(home);
    Run(0.1);
    EXPECT_EQ(Archives::CallbackCount("RangeLevel"), 0u);
    EXPECT_EQ(Archives::CallbackCount("ViewLevel"), 0u);
    EXPECT_EQ(Archives::CallbackCount("ProfitLevel"), 0u);
    EXPECT_EQ(gold.ED_OnBalanceChanged.Count(), goldBefore);
    MoneyManager::Instance()->Add(MoneyType::Gold, 10, "test");  // reaches no destroyed row
    Archives::AddArchiveCount(ArchivesType::RangeLevel, 1, "test");
}

TEST_F(AttributeLevelUpTest, TheTutorialEndsWithTheFirstLevelBoughtOnItsRow) {
    SetChance(-1000);
    SetGold(100);
    OpenHome(2);
    ASSERT_NE(Named(GuidePanel::kTemplate), nullptr);
    // The guide has its own row under this name; it raises the same stored level as the ordinary
    // RangeLevel row.
    AttributeLevelUp* row = Row("attributeLevelUp");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->en_ArchivesType, ArchivesType::RangeLevel);
    ASSERT_TRUE(Click("gold"));
    EXPECT_EQ(Level(ArchivesType::RangeLevel), 2);
    // The done flag is stored at the moment of the purchase, while the guide panel itself gets
    // another half second to leave.
    EXPECT_TRUE(GamePlayerPrefs::GetBool(GuidePanel::kDoneKey));
    Run(0.5);
    EXPECT_EQ(Named(GuidePanel::kTemplate), nullptr);
    EXPECT_NE(Named("LevelUpA"), nullptr);
}

}  // namespace
