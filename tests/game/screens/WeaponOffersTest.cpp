/*
 * Tests the panels that offer a weapon: the new-weapon offer with its gold and video buttons, the
 * offer of a weapon lent for a level, and the cell that displays the weapon. The tests set up
 * gold, parts or signs, open an offer and tap a button, then compare the owned and equipped
 * weapons, the balance and the archives. Two of them answer a second time while the panel is still
 * closing, because one offer may take effect only once.
 */
#include <string>
#include <vector>

#include "game/data/ActionType.h"
#include "game/screens/ArmouryTest.h"
#include "game/screens/NewWeaponPanel.h"
#include "game/screens/ScreenUtils.h"
#include "game/screens/TryWeaponPanel.h"
#include "game/screens/WeaponItem.h"

using namespace game;

namespace {

class WeaponOffersTest : public screens_test::ArmouryTest {
protected:
    int closes = 0;

    // A failed ASSERT leaves only this helper and not the calling test, whose body goes on after
    // it.
    void OpenNew(const WeaponTemplate::RowPtr& weapon) {
        ASSERT_TRUE(NewWeaponPanel::Open(weapon));
        Run(0.5);
    }
    std::vector<std::string> Buttons() {
        // The order is fixed and only active buttons are listed, so comparing with a list of one
        // also proves that the other two ways are hidden.
        std::vector<std::string> shown;
        for (const char* name : {"btn_GetWeapon", "btn_GetWeaponAds", "btn_GetWeaponGold"})
            if (Named(name)) shown.push_back(name);
        return shown;
    }
};

TEST_F(WeaponOffersTest, NewWeaponOfferShowsOneWayToGetTheWeaponByUnlockTypeAndGold) {
    struct Case {
        const char* what;
        WeaponTemplate::RowPtr weapon;
        int gold;
        const char* button;
    };
    // awm costs 1500, so 1500 gold is just enough for the gold button and 1499 falls back to
    // btn_GetWeapon. Gold makes no difference to the other unlock types: even with 100000,
    // m1garand keeps its video button and the parts type keeps btn_GetWeapon.
    const Case cases[] = {
        {"gold, exactly affordable", Weapon("awm"), 1500, "btn_GetWeaponGold"},
        {"gold, one short", Weapon("awm"), 1499, "btn_GetWeapon"},
        {"ads", Weapon("m1garand"), 100000, "btn_GetWeaponAds"},
        {"other type", WithUnlock("awm", "parts", 10), 100000, "btn_GetWeapon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGold(c.gold);
        OpenNew(c.weapon);
        EXPECT_EQ(Buttons(), std::vector<std::string>{c.button});
        EXPECT_EQ(TextOf("tx_WeaponName"), c.weapon->key == "awm" ? "AWM" : "M1 Garand");
        if (std::string(c.button) == "btn_GetWeaponGold") {
            EXPECT_EQ(TextOf("tx_gold"), "1500");
        }
        if (std::string(c.button) == "btn_GetWeaponAds") {
            EXPECT_EQ(TextOf("tx_ads"), "Get by video\n0/3");
        }
        // Refusing must grant nothing, and it also leaves awm unowned for the later cases that
        // offer it again.
        ASSERT_TRUE(Click("btn_No"));
        Run(0.5);
        EXPECT_EQ(Live<NewWeaponPanel>(), nullptr);
        EXPECT_FALSE(Owns(c.weapon->key));
    }
}

TEST_F(WeaponOffersTest, BuyingWithGoldSpendsThePriceEquipsAndClosesSoItCannotBeBoughtTwice) {
    SetGold(2000);
    OpenNew(Weapon("awm"));
    // Fetched before the tap, while the panel is sure to be there for the second call.
    auto* panel = Live<NewWeaponPanel>();
    ASSERT_TRUE(Click("btn_GetWeaponGold"));
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Owns("awm"));
    EXPECT_EQ(Equipped(), "awm");
    // Calls the handler directly while the panel is still closing. The balance must stay at 2000 -
    // 1500 = 500.
    panel->OnClickGetWeaponGold();
    EXPECT_EQ(Gold(), 500);
    Run(0.5);
    EXPECT_EQ(Live<NewWeaponPanel>(), nullptr);
}

TEST_F(WeaponOffersTest, OneAdOfferGrantsNothingOnAFailedAdAndResetsThePartsWhenWatched) {
    ads->SetAvailable(true);
    // The 100 parts are stored in advance so that the reset to 0 can be seen at the end. With no
    // gold, the offer shows the button that gives awm for a single video.
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "awm", 100, "test");
    SetGold(0);
    OpenNew(Weapon("awm"));
    ASSERT_TRUE(Click("btn_GetWeapon"));
    // A video closed early shows a tip and leaves the offer open, so the same panel can be tapped
    // again below.
    WatchAd(false);
    Run(2.5);
    EXPECT_FALSE(Owns("awm"));
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    ASSERT_NE(Live<NewWeaponPanel>(), nullptr);
    ASSERT_TRUE(Click("btn_GetWeapon"));
    WatchAd(true);
    EXPECT_TRUE(Owns("awm"));
    EXPECT_EQ(Equipped(), "awm");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "awm"), 0);
    Run(0.5);
    EXPECT_EQ(Live<NewWeaponPanel>(), nullptr);
}

TEST_F(WeaponOffersTest, EachWatchedAdOfAnAdsWeaponClosesTheOfferAndTheLastOneGrantsIt) {
    ads->SetAvailable(true);
    // The count is kept in the WeaponAds archive and not in the panel, so it carries over from one
    // offer to the next: the label reads 0/3, 1/3 and 2/3 before the videos, and the third one
    // brings ownership.
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        OpenNew(Weapon("m1garand"));
        EXPECT_EQ(TextOf("tx_ads"), "Get by video\n" + std::to_string(watched - 1) + "/3");
        ASSERT_TRUE(Click("btn_GetWeaponAds"));
        WatchAd(true);
        Run(0.5);
        EXPECT_EQ(Live<NewWeaponPanel>(), nullptr);
        EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponAds, "m1garand"), watched);
        EXPECT_EQ(Owns("m1garand"), watched == 3);
    }
    EXPECT_EQ(Equipped(), "m1garand");
}

TEST_F(WeaponOffersTest, LentWeaponOfferSetsTheSignAndStartsTheLevelOnceEitherWay) {
    for (bool take : {true, false}) {
        SCOPED_TRACE(take);
        // The first pass leaves barrett in the sign, so it is written afresh each time; otherwise
        // the refusal would be compared with the earlier answer.
        Archives::SignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, "");
        closes = 0;
        ASSERT_TRUE(TryWeaponPanel::Open(Weapon("barrett"), [this] { ++closes; }));
        Run(0.5);
        EXPECT_EQ(TextOf("tx_WeaponName"), "Barrett");
        auto* panel = Live<TryWeaponPanel>();
        ASSERT_TRUE(Click(take ? "btn_GetWeapon" : "btn_No"));
        // A second answer while the panel closes: the callback must not run again, and a sign set
        // by taking the weapon must stay.
        panel->OnClickNo();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WeaponTryUse, ""),
                  take ? "barrett" : "");
        // Lending sets only the sign; even a weapon that was taken does not become owned.
        EXPECT_FALSE(Owns("barrett"));
        Run(0.5);
        EXPECT_EQ(Live<TryWeaponPanel>(), nullptr);
    }
}

TEST_F(WeaponOffersTest, OfferAfterALentWeaponLevelSellsForGoldAndClosesOnce) {
    SetGold(5000);
    // This path goes round NewWeaponPanel::Open, so the test has to supply the weapon and the
    // close handler itself, before Run gives the panel its first frame.
    engine::GameObject* go = ScreenUtils::OpenPlain(NewWeaponPanel::kTryTemplate, UIManager::Canvas(), true);
    ASSERT_NE(go, nullptr);
    auto* offer = go->GetComponent<NewWeaponPanel>();
    ASSERT_NE(offer, nullptr);
    // The inputs the game controller hands it before its first frame.
    offer->temp_Weapon = Weapon("awm");
    offer->ED_OnStart.Add([this] { ++closes; });
    Run(0.5);
    EXPECT_EQ(Buttons(), std::vector<std::string>{"btn_GetWeaponGold"});
    ASSERT_TRUE(Click("btn_No"));
    // ED_OnStart fires on a refusal too, and just once.
    EXPECT_EQ(closes, 1);
}

TEST_F(WeaponOffersTest, ShowcaseCellShowsOneWeaponGreyWhileItCannotBeHad) {
    OpenNew(Weapon("awm"));
    auto* cell = Named("Item_Weapon")->GetComponent<WeaponItem>();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->ShowsGrey());
    const WeaponItem::WeaponData* awm = cell->Slot("awm");
    ASSERT_NE(awm, nullptr);
    EXPECT_FALSE(awm->weapons.empty());
    // 100 stored parts make m1garand obtainable, which turns the grey off. They are stored before
    // ShowWeapon so that the cell can take them into account.
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "m1garand", 100, "test");
    cell->ShowWeapon(Weapon("m1garand"));
    EXPECT_FALSE(cell->ShowsGrey());
    // Both weapons keep a slot in the cell; showing another one moves the selection from the old
    // slot to the new.
    EXPECT_FALSE(cell->Slot("awm")->tl_Select->activeSelf());
    EXPECT_TRUE(cell->Slot("m1garand")->tl_Select->activeSelf());
    EXPECT_EQ(cell->Slot("m1garand")->weapons.front()->sharedMaterial()->path(), "Entities/Materials/skin_m1garand");
    cell->ShowWeapon(Weapon("gold98k"));  // sign-in weapons are never grey
    EXPECT_FALSE(cell->ShowsGrey());
}

}  // namespace
