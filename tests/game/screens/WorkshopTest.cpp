/*
 * Checks the weapon workshop: what each upgrade costs, which rows, tabs and buttons a weapon gets,
 * and how a level is bought with gold or videos. The price formulas are tested on their own first,
 * without any screen. The other tests open the panel, press its buttons and compare its texts with
 * the levels and gold stored through Archives and Upgrades. Damage uses one level shared by the
 * weapons, while accessories and mufflers are stored per weapon, and several cases check that
 * these do not mix. The weapon model follows a purchase later, when its clip reaches the
 * switchover.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/ArmouryTest.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/Upgrades.h"
#include "game/screens/WeaponACC.h"
#include "game/screens/WeaponLevelModel.h"
#include "game/screens/WeaponLevelUp.h"
#include "game/screens/WeaponPanel.h"
#include "game/screens/WeaponUpPanel.h"

using namespace game;

namespace {

// A plain TEST without the fixture: the formulas depend only on their arguments. Level 0 and
// negative damage levels cost 0, and a result too large for int is held at 2147483647 instead of
// wrapping to a negative price. AttributePrice picks the formula by archive type, so RangeLevel 2
// gives the same 205 as DamagePrice(2), and a type that is no attribute costs 0.
TEST(UpgradesTest, PricesFollowTheirFormulasInSinglePrecision) {
    struct Case {
        const char* what;
        int price;
        int expected;
    };
    const Case cases[] = {
        {"damage level 1", Upgrades::DamagePrice(1), 100},
        {"damage level 2", Upgrades::DamagePrice(2), 205},
        {"damage level 10", Upgrades::DamagePrice(10), 1120},
        {"damage level 0", Upgrades::DamagePrice(0), 0},
        {"sight level 3", Upgrades::SightPrice(3), 1800},
        {"profit level 4", Upgrades::ProfitPrice(4), 600},
        {"accessory level 0, factor 1", Upgrades::AccessoryPrice(0, 1.0f), 150},
        {"accessory level 0, factor 0 (the last row)", Upgrades::AccessoryPrice(0, 0.0f), 0},
        {"attribute RangeLevel 2", Upgrades::AttributePrice(ArchivesType::RangeLevel, 2), 205},
        {"attribute ViewLevel 3", Upgrades::AttributePrice(ArchivesType::ViewLevel, 3), 1800},
        {"attribute ProfitLevel 4", Upgrades::AttributePrice(ArchivesType::ProfitLevel, 4), 600},
        {"not an attribute", Upgrades::AttributePrice(ArchivesType::Weapon, 4), 0},
        {"a corrupt negative level prices as 0", Upgrades::DamagePrice(-3), 0},
        {"damage beyond int range is held", Upgrades::DamagePrice(100000000), 2147483647},
        {"sight beyond int range is held", Upgrades::SightPrice(1000000), 2147483647},
        {"accessory beyond int range is held", Upgrades::AccessoryPrice(2000000, 1.0f), 2147483647},
    };
    // The prices were already computed while the table was filled, so the row's text is what tells
    // a failing case apart.
    for (const Case& c : cases) EXPECT_EQ(c.price, c.expected) << c.what;
}

// Fixture that adds the workshop templates to the armoury ones. Its static helpers turn the
// panel's state into plain strings and numbers, so one comparison covers both what is shown and in
// which order.
class WorkshopTest : public screens_test::ArmouryTest {
protected:
    // Rises by one each time a workshop opened through Open reports that it was closed.
    int closes = 0;

    void SetUp() override {
        ArmouryTest::SetUp();
        {
            // As the builders need a world of their own, the fixture's world is made current again
            // after this block, before a panel is opened.
            engine::World builderWorld;
            content::BuildContext ctx(builderWorld, dir.path() / "Resources", SourceRoot() / "content");
            content::BuilderRegistry::RunAll(ctx, {"UiWorkshop"});
            EXPECT_TRUE(ctx.errors().empty());
        }
        world.MakeCurrent();
    }

    WeaponUpPanel* Open(const WeaponTemplate::RowPtr& weapon) {
        WeaponUpPanel* panel = WeaponUpPanel::Open(weapon, [this] { ++closes; });
        EXPECT_NE(panel, nullptr);
        // Gives the panel half a second to start up, so callers can read its texts and press its
        // buttons at once.
        Run(0.5);
        return panel;
    }
    // A copy of a weapon row with other upgrade flags (and key).
    static WeaponTemplate::RowPtr WithFlags(const std::string& key, const std::string& flags,
                                            const std::string& newKey = "") {
        // The row is copied before it is changed, so the shared weapon table stays as loaded for
        // the other tests. A new key also detaches the copy from the accessory rows and saved
        // levels of the original weapon.
        auto row = std::make_shared<WeaponTemplate>(*WeaponTemplate::Tem(key));
        row->WeaponLevelUp = flags;
        if (!newKey.empty()) row->key = newKey;
        return row;
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> shown;
        // The fixed order here is the order of the result, so expected lists must follow it.
        for (const char* name : {"btn_up_gold", "btn_up_ads", "btn_up_ads_count", "btn_up_max", "btn_muffler_select",
                                 "btn_muffler_ads", "btn_muffler_unselect"})
            if (Named(name)) shown.push_back(name);
        return shown;
    }
    // Finds a row by its type, not its position. The result is null if the panel has no entry of
    // that type; a hidden row is still found.
    static WeaponLevelUp* Row(WeaponUpPanel* panel, WeaponUpType type) {
        for (const WeaponLevelData& data : panel->lis_WeaponLevelDatas)
            if (data.en_Type == type) return data.weaponLevelUp.Get();
        return nullptr;
    }
    static std::string Text(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
    // The rows shown and the captions of the tabs shown, in order.
    static std::vector<std::string> Shown(WeaponUpPanel* panel) {
        std::vector<std::string> out;
        // Rows come before tabs, and a tab is reported with its own index. A gap such as "tab 2"
        // followed by "tab 4" therefore means that tab 3 is hidden.
        for (const WeaponLevelData& data : panel->lis_WeaponLevelDatas)
            if (data.weaponLevelUp->gameObject()->activeSelf()) out.push_back("row " + ToString(data.en_Type));
        for (std::size_t i = 0; i < panel->lis_tg.size(); ++i)
            if (panel->lis_tg[i]->gameObject()->activeSelf())
                out.push_back("tab " + std::to_string(i) + " " +
                              panel->lis_tg[i]->transform()->FindDeep("tx_name")->gameObject()->GetComponent<engine::Text>()->text);
        return out;
    }
    static int AccLevel(WeaponUpType type, const std::string& key) { return Upgrades::AccessoryLevel(type, key); }
    static void SetAccLevel(WeaponUpType type, const std::string& key, int level) {
        // Builds the key with the same helper the game uses, so the panel sees this level as if it
        // had been bought. An open panel or model is not told about the change.
        Archives::SetArchiveCount(ArchivesType::WeaponACC, Upgrades::AccessoryKey(type, key), level, "test");
    }
    static int RangeLevel() { return Archives::GetArchiveCount(ArchivesType::RangeLevel); }
    static WeaponACC* Accessory(WeaponUpPanel* panel, WeaponUpType type) {
        // Null when the panel has no model, so callers assert before using the result.
        return panel->weaponLevelModel ? panel->weaponLevelModel->Accessory(type) : nullptr;
    }
    // The stage object an accessory shows, or "" when it shows none.
    static std::string ShownStage(WeaponACC* acc) {
        std::string shown;
        // The names are joined, so two stages active at once give "Level_1Level_5" and fail a
        // comparison with either name.
        for (const WeaponACC::Stage& stage : acc->lis_ACC)
            if (stage.go_Acc && stage.go_Acc->activeSelf()) shown += stage.go_Acc->name();
        return shown;
    }
};

TEST_F(WorkshopTest, OffersARowAndATabPerFlagWithTheLastOfferedOnTheLastTab) {
    struct Case {
        const char* what;
        WeaponTemplate::RowPtr weapon;
        std::vector<std::string> shown;
        WeaponUpType selected;
    };
    // The flags stand for Muffler, Damage, Stability, Crit and Reload, in that order. Offered
    // upgrades fill the tabs from the left, but the last one goes to tab 4: the bow's two land on
    // tabs 0 and 4. The text "01" spells only Damage, which is both first and last and so takes
    // tab 4. The first offered upgrade is selected on opening.
    const Case cases[] = {
        {"all five", Weapon("98k"),
         {"row Muffler", "row Damage", "row Stability", "row Crit", "row Reload", "tab 0 Muffler", "tab 1 Damage",
          "tab 2 Stability", "tab 3 Critical", "tab 4 Reload"},
         WeaponUpType::Muffler},
        {"no muffler", Weapon("crossbow"),
         {"row Damage", "row Stability", "row Crit", "row Reload", "tab 0 Damage", "tab 1 Stability",
          "tab 2 Critical", "tab 4 Reload"},
         WeaponUpType::Damage},
        {"damage and reload", Weapon("bow"), {"row Damage", "row Reload", "tab 0 Damage", "tab 4 Reload"},
         WeaponUpType::Damage},
        {"a short flag text offers only what it spells", WithFlags("98k", "01"), {"row Damage", "tab 4 Damage"},
         WeaponUpType::Damage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponUpPanel* panel = Open(c.weapon);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Shown(panel), c.shown);
        EXPECT_EQ(panel->en_select, c.selected);
        ASSERT_NE(panel->weaponLevelModel, nullptr) << "the upgrade model is made under tran_model";
        EXPECT_EQ(panel->weaponLevelModel->temp_Weapon, c.weapon);
        EXPECT_EQ(panel->weaponLevelModel->transform()->parent(), panel->tran_model.Get());
        // Closed before the next case, so that the searches and clicks by name meet one workshop
        // at a time.
        ASSERT_TRUE(Click("btn_Home"));
        Run(0.5);
        EXPECT_EQ(Live<WeaponUpPanel>(), nullptr);
    }
    // One callback per case, four in all: closing reports exactly once.
    EXPECT_EQ(closes, 4);
}

TEST_F(WorkshopTest, DamageLevelsForGoldTakeTheFormulasPriceAndRaiseTheSharedLevelOnce) {
    ASSERT_EQ(RangeLevel(), 1) << "a new player starts at damage level 1";
    // Exactly the price of level 1, which tests the boundary: equal gold must be enough and leave
    // 0.
    SetGold(100);
    WeaponUpPanel* panel = Open(Weapon("awm"));
    // The awm also offers a muffler, which takes tab 0 and is selected first, so Damage has to be
    // chosen on tab 1.
    ASSERT_TRUE(Click("tg_1"));
    ASSERT_EQ(panel->en_select, WeaponUpType::Damage);
    EXPECT_EQ(Text(panel->tx_Price), "100");
    EXPECT_EQ(TextOf("tx_level"), "Damage Lv.1");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_up_gold"}) << "exactly the price is enough";
    WeaponLevelUp* row = Row(panel, WeaponUpType::Damage);
    const int chapter = GameManager::Inst().Chapter();
    EXPECT_EQ(Text(row->tx_now), std::to_string(WeaponLevelUp::DamageAt(*Weapon("awm"), 1, chapter)));

    ASSERT_TRUE(Click("btn_up_gold"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(RangeLevel(), 2);
    EXPECT_EQ(Text(panel->tx_Price), "205");
    EXPECT_EQ(TextOf("tx_level"), "Damage Lv.2");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_up_ads"}) << "short of gold: one video buys the level";
    const int now = WeaponLevelUp::DamageAt(*Weapon("awm"), 2, chapter);
    EXPECT_EQ(Text(row->tx_now), std::to_string(now));
    // The added value is a difference of two computed damages, level 3 minus level 2, so the text
    // must agree with what the purchase would really bring.
    EXPECT_EQ(Text(row->tx_add), "+" + std::to_string(WeaponLevelUp::DamageAt(*Weapon("awm"), 3, chapter) - now));

    panel->OnClickGoldUp();  // a press that slips through with too little gold
    EXPECT_EQ(RangeLevel(), 2);
    EXPECT_EQ(Gold(), 0);
}

// The damage row shows what the next shot deals (base + 4 a damage level - 7 a chapter, never below
// the floor) and what the next level adds, which is nothing at the floor; the bars keep their rules.
TEST_F(WorkshopTest, TheDamageRowShowsTheDamageTheNextShotDealsAtThisChapter) {
    struct Case {
        const char* what;
        int level;
        int chapter;
        const char* now;
        const char* add;
    };
    // With base 60 and floor 40, level 1 in chapter 1 gives 60 + 4 - 7 = 57, and level 5 in
    // chapter 4 gives 60 + 20 - 28 = 52. In chapter 6, level 5 gives 60 + 20 - 42 = 38, held at
    // 40; level 6 would give 42, so only +2 is promised. At level 1 there, both 22 and 26 are held
    // at 40, hence +0.
    const Case cases[] = {
        {"a new player", 1, 1, "57", "+4"},
        {"more levels", 5, 1, "73", "+4"},
        {"later chapters cost damage", 5, 4, "52", "+4"},
        {"at the floor the next level adds nothing", 1, 6, "40", "+0"},
        {"the next level lifts it off the floor by part of a step", 5, 6, "40", "+2"},
    };
    // A copy again, so the fixed base and floor do not leak into the table and the expected
    // numbers do not depend on the weapon's real values.
    auto weapon = std::make_shared<WeaponTemplate>(*Weapon("98k"));
    weapon->BaseDamage = 60;
    weapon->MinDamage = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archives::SetArchiveCount(ArchivesType::RangeLevel, c.level, "test");
        GamePlayerPrefs::SetInt("GA-ChapterIndex", c.chapter);
        // Confirms that the preference written above is the one the chapter is read from;
        // otherwise the wrong damage would be blamed on the row.
        ASSERT_EQ(GameManager::Inst().Chapter(), c.chapter);
        WeaponUpPanel* panel = Open(weapon);
        WeaponLevelUp* row = Row(panel, WeaponUpType::Damage);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->tx_now), c.now);
        EXPECT_EQ(Text(row->tx_add), c.add);
        // The fill bar stays at the base of 60 in all five cases, although the text beside it
        // changes with level and chapter.
        EXPECT_FLOAT_EQ(row->Slider_Fill->Value(), 60.0f) << "the bar shows the weapon's base";
        EXPECT_FLOAT_EQ(row->Slider_Add->Value(), WeaponLevelUp::kDamageBarMax);
        ASSERT_TRUE(Click("btn_Home"));
        Run(0.5);
    }
}

TEST_F(WorkshopTest, AVideoBuysADamageLevelAndAFailedOneGrantsNothing) {
    ads->SetAvailable(true);
    SetGold(0);
    // The crossbow has no muffler, so Damage is selected on opening and no tab needs to be
    // pressed.
    WeaponUpPanel* panel = Open(Weapon("crossbow"));
    ASSERT_EQ(Buttons(), std::vector<std::string>{"btn_up_ads"});
    ASSERT_TRUE(Click("btn_up_ads"));
    EXPECT_EQ(ads->shows.back(), "Damage");
    WatchAd(false);
    // The answer to an unfinished video arrives after a delay, so the level and tip are read only
    // once it has passed. The button must then accept another try.
    Run(2.5);
    EXPECT_EQ(RangeLevel(), 1);
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    ASSERT_TRUE(Click("btn_up_ads"));
    WatchAd(true);
    EXPECT_EQ(RangeLevel(), 2);
    EXPECT_EQ(TextOf("tx_level"), "Damage Lv.2");
    EXPECT_EQ(Text(panel->tx_Price), "205");
}

TEST_F(WorkshopTest, AnAccessoryBoughtForGoldRaisesOnlyThatWeaponsLevelAndShowsItsRowValues) {
    // More than the first price, so the remainder shows the exact charge: 1000 - 150 = 850.
    SetGold(1000);
    WeaponUpPanel* panel = Open(Weapon("98k"));
    ASSERT_TRUE(Click("tg_2"));
    ASSERT_EQ(panel->en_select, WeaponUpType::Stability);
    EXPECT_EQ(Text(panel->tx_Price), "150") << "level 0 with the price factor 1";
    WeaponLevelUp* row = Row(panel, WeaponUpType::Stability);
    EXPECT_EQ(Text(row->tx_now), "0%");
    EXPECT_EQ(Text(row->tx_add), "+10%");
    EXPECT_TRUE(row->Slider_Add->gameObject()->activeSelf());
    EXPECT_FALSE(Row(panel, WeaponUpType::Crit)->Slider_Add->gameObject()->activeSelf()) << "only on the selected row";
    // The tinted icon background marks the selected row; the others keep plain white.
    EXPECT_EQ(row->sp_iconbg->color, glm::vec4(1.0f, 0.52f, 1.0f, 1.0f));
    EXPECT_EQ(Row(panel, WeaponUpType::Crit)->sp_iconbg->color, glm::vec4(1.0f));

    ASSERT_TRUE(Click("btn_up_gold"));
    EXPECT_EQ(Gold(), 850);
    EXPECT_EQ(AccLevel(WeaponUpType::Stability, "98k"), 1);
    // The same accessory on another weapon must stay at 0, and the shared damage level below must
    // stay at 1, or the purchase was saved under the wrong key.
    EXPECT_EQ(AccLevel(WeaponUpType::Stability, "awm"), 0) << "accessory levels are per weapon";
    EXPECT_EQ(RangeLevel(), 1);
    EXPECT_EQ(Text(row->tx_now), "10%");
    EXPECT_EQ(Text(row->tx_add), "+10%");
    // Level 1 of this accessory is bought by one video only.
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_up_ads_count"});
    // With a single video needed, the text has no counter in front, unlike the "0/3" of a level
    // that takes three.
    EXPECT_EQ(TextOf("tx_ads"), "Watch videos to upgrade");

    // The reload row shows seconds with one decimal, its unit, and the change signed.
    ASSERT_TRUE(Click("tg_4"));
    WeaponLevelUp* reload = Row(panel, WeaponUpType::Reload);
    EXPECT_EQ(Text(reload->tx_now), "0.0 s");
    EXPECT_EQ(Text(reload->tx_add), "+0.1 s");
}

TEST_F(WorkshopTest, ALevelThatNeedsThreeVideosCountsThemAndTheThirdRaisesItToTheMaximum) {
    ads->SetAvailable(true);
    // Starts one level below the maximum of 5, where the next step costs three videos.
    SetAccLevel(WeaponUpType::Crit, "98k", 4);
    WeaponUpPanel* panel = Open(Weapon("98k"));
    ASSERT_TRUE(Click("tg_3"));
    ASSERT_EQ(panel->en_select, WeaponUpType::Crit);
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_up_ads_count"});
    EXPECT_EQ(TextOf("tx_ads"), "0/3\nWatch videos to upgrade");
    // The first two videos only move the counter, to 1/3 and then 2/3; the level stays at 4 until
    // the third.
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(Click("btn_up_ads_count"));
        EXPECT_EQ(ads->shows.back(), "Crit");
        WatchAd(true);
        EXPECT_EQ(AccLevel(WeaponUpType::Crit, "98k"), 4);
        EXPECT_EQ(TextOf("tx_ads"), std::to_string(watched) + "/3\nWatch videos to upgrade");
    }
    ASSERT_TRUE(Click("btn_up_ads_count"));
    // An unfinished video is put between the second and the third, so the count must neither rise
    // nor start over.
    WatchAd(false);
    Run(2.5);
    EXPECT_EQ(TextOf("tx_ads"), "2/3\nWatch videos to upgrade") << "an unwatched video counts for nothing";
    ASSERT_TRUE(Click("btn_up_ads_count"));
    WatchAd(true);
    EXPECT_EQ(AccLevel(WeaponUpType::Crit, "98k"), 5);
    EXPECT_EQ(Upgrades::AdsWatched(WeaponUpType::Crit, "98k"), 0) << "the counter starts again";

    // At the maximum only the max button shows, and the row's next-level bar is hidden.
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_up_max"});
    EXPECT_FALSE(Row(panel, WeaponUpType::Crit)->Slider_Add->gameObject()->activeSelf());
    EXPECT_TRUE(panel->SelectedAtMax());
    ASSERT_TRUE(Click("btn_up_max"));
    EXPECT_EQ(ShownTip(), "Already at the maximum level");
    // With plenty of gold, only the maximum itself can refuse the purchase. Both handlers are
    // called directly, since their buttons are hidden at this point.
    SetGold(100000);
    panel->OnClickGoldUp();
    panel->CallbackAdsLevelUp(true);
    EXPECT_EQ(AccLevel(WeaponUpType::Crit, "98k"), 5) << "nothing buys past the maximum";
    EXPECT_EQ(Gold(), 100000);
}

TEST_F(WorkshopTest, TheModelSwapsAStageAtTheClipsSwitchoverPoint) {
    SetGold(1000);
    WeaponUpPanel* panel = Open(Weapon("98k"));
    WeaponACC* stability = Accessory(panel, WeaponUpType::Stability);
    ASSERT_NE(stability, nullptr);
    EXPECT_EQ(ShownStage(stability), "") << "level 0 has no part of its own";
    ASSERT_TRUE(Click("tg_2"));
    // The level is saved at once, but the model changes later in its clip. Code that reads the
    // model right after a purchase still sees the old stage.
    panel->OnClickGoldUp();
    EXPECT_EQ(AccLevel(WeaponUpType::Stability, "98k"), 1);
    EXPECT_EQ(ShownStage(stability), "") << "the part is still shrinking away";
    Run(0.6);
    EXPECT_EQ(ShownStage(stability), "Level_1");
    EXPECT_EQ(stability->transform()->localScale(), glm::vec3(1.0f)) << "the clip ends at full size";

    // A stage without a part of its own keeps the one below.
    SetAccLevel(WeaponUpType::Stability, "98k", 2);
    stability->Switchover();
    EXPECT_EQ(ShownStage(stability), "Level_1");
    SetAccLevel(WeaponUpType::Stability, "98k", 5);
    stability->Switchover();
    EXPECT_EQ(ShownStage(stability), "Level_5");
    // The damage accessory follows the shared damage level.
    WeaponACC* damage = Accessory(panel, WeaponUpType::Damage);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(ShownStage(damage), "Level_1");
    // The same rule for the damage part: level 4 shows Level_3, the nearest stage below it.
    Archives::SetArchiveCount(ArchivesType::RangeLevel, 4, "test");
    damage->Switchover();
    EXPECT_EQ(ShownStage(damage), "Level_3");
}

TEST_F(WorkshopTest, TheMufflerIsGotByOneVideoAndFittingItSwapsTheDamagePartForIt) {
    ads->SetAvailable(true);
    WeaponUpPanel* panel = Open(Weapon("awm"));
    // The muffler is the first upgrade offered, so it is selected without a press. It has its own
    // buttons, and the usual upgrade button is absent.
    ASSERT_EQ(panel->en_select, WeaponUpType::Muffler);
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_muffler_ads"});
    EXPECT_EQ(Named("weaponUpButton"), nullptr);
    WeaponACC* damage = Accessory(panel, WeaponUpType::Damage);
    ASSERT_NE(damage, nullptr);
    // The muffler object hangs on the damage accessory, because the two take each other's place on
    // the barrel.
    ASSERT_NE(damage->go_Muffler, nullptr);
    EXPECT_FALSE(damage->go_Muffler->activeSelf());

    ASSERT_TRUE(Click("btn_muffler_ads"));
    EXPECT_EQ(ads->shows.back(), "Shop_Unlock_Muffler");
    WatchAd(false);
    Run(2.5);
    EXPECT_FALSE(Upgrades::MufflerOwned("awm"));
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    ASSERT_TRUE(Click("btn_muffler_ads"));
    WatchAd(true);
    EXPECT_TRUE(Upgrades::MufflerOwned("awm"));
    EXPECT_TRUE(Upgrades::MufflerFitted("awm")) << "owned and fitted";
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_muffler_unselect"});
    // Waits past the clip's switchover before looking at the model; the saved state checked above
    // had already changed at the click.
    Run(0.6);
    EXPECT_TRUE(damage->go_Muffler->activeSelf());
    EXPECT_EQ(ShownStage(damage), "");

    ASSERT_TRUE(Click("btn_muffler_unselect"));
    EXPECT_FALSE(Upgrades::MufflerFitted("awm"));
    // Taking the muffler off offers the select button, not the video, so it can be fitted again
    // without paying a second time.
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_muffler_select"});
    Run(0.6);
    EXPECT_FALSE(damage->go_Muffler->activeSelf());
    EXPECT_EQ(ShownStage(damage), "Level_1") << "taking it off restores the stage";
    EXPECT_FALSE(Upgrades::MufflerOwned("98k")) << "per weapon";
}

TEST_F(WorkshopTest, AWeaponWithoutAccessoryRowsKeepsThePriceShownAndSellsNothing) {
    SetGold(100000);
    // Stability offered, but the accessory table has no rows for this key.
    WeaponUpPanel* panel = Open(WithFlags("98k", "01100", "nokey"));
    ASSERT_EQ(panel->en_select, WeaponUpType::Damage);
    EXPECT_EQ(Text(panel->tx_Price), "100");
    ASSERT_TRUE(Click("tg_4"));
    ASSERT_EQ(panel->en_select, WeaponUpType::Stability);
    EXPECT_EQ(Text(panel->tx_Price), "100") << "the last price stays on screen";
    // There is far more gold than the 100 still displayed, so a handler that trusted the price
    // text would sell something. Gold, the accessory level and the shared damage level must all
    // stay put.
    panel->OnClickGoldUp();
    EXPECT_EQ(Gold(), 100000);
    EXPECT_EQ(AccLevel(WeaponUpType::Stability, "nokey"), 0);
    EXPECT_EQ(RangeLevel(), 1);
}

TEST_F(WorkshopTest, TheWeaponPagesUpgradeButtonOpensTheWorkshopForTheCentredWeapon) {
    // The weapon has to be owned before the armoury page is opened, as the upgrade button acts on
    // the weapon centred there.
    Archives::AddArchive(ArchivesType::Weapon, "98k", "test");
    engine::GameObject* go = ScreenUtils::OpenPlain(ItemPanel::kTemplate, UIManager::Canvas(), false);
    ASSERT_NE(go, nullptr);
    Run(2.0);
    ASSERT_TRUE(Click("btn_level"));
    Run(0.5);
    WeaponUpPanel* panel = Live<WeaponUpPanel>();
    ASSERT_NE(panel, nullptr);
    // Checked before the key is read, because a panel opened without a weapon would otherwise
    // crash the run instead of failing this test.
    ASSERT_NE(panel->temp_weapon, nullptr);
    EXPECT_EQ(panel->temp_weapon->key, "98k");
    ASSERT_TRUE(Click("btn_Home"));
    Run(0.5);
    // Closing removes only the workshop. The page beneath it was never closed, so it must still be
    // alive.
    EXPECT_EQ(Live<WeaponUpPanel>(), nullptr);
    EXPECT_NE(Live<ItemPanel>(), nullptr) << "back on the armoury";
}

}  // namespace
