/*
 * Opens the armoury screen from its built templates and checks which page it starts on, which
 * weapon the carousel centres, which buttons go with that weapon, and what buying, watching a
 * video or equipping changes. Ownership, the equipped weapon and the parts count are written to
 * Archives, and gold goes through MoneyManager; the panel is opened on top of that state and
 * frames are run so it can settle. From then on a test moves the carousel with Centre, presses
 * buttons by name and reads the result back from the scene, the archives and the gold balance.
 */
#include <string>
#include <vector>

#include "game/screens/ScreenUtils.h"
#include "game/screens/ArmouryTest.h"
#include "game/screens/ItemPanel.h"
#include "game/screens/WeaponPanel.h"

using namespace game;

namespace {

class ArmouryPagesTest : public screens_test::ArmouryTest {
protected:
    // A failed opening is recorded by EXPECT_NE but does not stop the test, so the return guards
    // against null and callers assert on the result before they use it.
    ItemPanel* OpenArmoury() {
        engine::GameObject* go = ScreenUtils::OpenPlain(ItemPanel::kTemplate, UIManager::Canvas(), false);
        EXPECT_NE(go, nullptr);
        Run(2.0);
        return go ? go->GetComponent<ItemPanel>() : nullptr;
    }
    void Own(const std::string& key) { Archives::AddArchive(ArchivesType::Weapon, key, "test"); }
    // The names come back in the fixed order of this list, not in layout order, so an expected
    // vector must follow it too: btn_useing before btn_level, for example.
    std::vector<std::string> PageButtons() {
        std::vector<std::string> shown;
        for (const char* name :
             {"btn_ok", "btn_useing", "btn_unlock", "btn_adsget", "btn_signin", "btn_level", "btn_GoldBuy"})
            if (Named(name)) shown.push_back(name);
        return shown;
    }
    // Moves the carousel to the weapon without a drag. A key that is not on the page matches no
    // row and leaves the selection as it was.
    static void Centre(WeaponPanel* page, const std::string& key) {
        for (std::size_t i = 0; i < page->lis_WeaponTemplate.size(); ++i)
            if (page->lis_WeaponTemplate[i]->key == key) {
                // Dropped first, so that a selection found afterwards was made by this CenterItem
                // call and is not left over from an earlier one.
                page->temp_Select = nullptr;
                page->CenterItem(0, static_cast<int>(i));
            }
    }
};

// The equipped weapon picks the page: with m1garand in use go_Musket is the page found, and
// go_Weapon and go_Bullet are not.
TEST_F(ArmouryPagesTest, OpensOnTheEquippedWeaponsTabAndTheTabsSwitchPages) {
    Own("m1garand");
    Archives::UseArchiveItem(ArchivesType::Weapon, "m1garand");
    ItemPanel* armoury = OpenArmoury();
    ASSERT_NE(armoury, nullptr);
    EXPECT_EQ(armoury->b_Pendant, 1);
    EXPECT_NE(Named("go_Musket"), nullptr);
    EXPECT_EQ(Named("go_Weapon"), nullptr);
    EXPECT_EQ(Named("go_Bullet"), nullptr);
    ASSERT_TRUE(Click("toggle_ColdWeapon"));
    EXPECT_NE(Named("go_ColdWeapon"), nullptr);
    EXPECT_EQ(Named("go_Musket"), nullptr);
    EXPECT_EQ(armoury->sColdWeaponPanel->lis_WeaponTemplate.size(), 4u) << "crossbow, bow, spear, tomahawk";
}

TEST_F(ArmouryPagesTest, PageOpensOnTheFirstWeaponToBeHadElseTheEquippedOne) {
    Own("98k");
    const auto snipers = WeaponPanel::WeaponsOf(WeaponType::Sniper);
    ASSERT_GE(snipers.size(), 3u);
    // The order matters for the numbers below: UnlockTarget answers with the negated list index,
    // so 98k is 0, awm is -1 and a result of -2 is the third sniper.
    EXPECT_EQ(snipers[0]->key, "98k");
    EXPECT_EQ(snipers[1]->key, "awm");
    for (const auto& w : snipers) EXPECT_GE(w->Level, 0);
    // Parts needed are 100: a chapter below that leaves the equipped weapon the target.
    EXPECT_EQ(WeaponPanel::UnlockTarget(snipers, 5, "barrett"), -2);
    // With nothing in reach and the equipped key not in the list, the answer falls back to the
    // first weapon.
    EXPECT_EQ(WeaponPanel::UnlockTarget(snipers, 5, "nothing"), 0);
    // Reachable: the first unowned weapon wins even though the equipped one comes earlier.
    EXPECT_EQ(WeaponPanel::UnlockTarget(snipers, 100, "98k"), -1);

    Own("awm");
    Archives::UseArchiveItem(ArchivesType::Weapon, "awm");
    ItemPanel* armoury = OpenArmoury();
    ASSERT_NE(armoury, nullptr);
    ASSERT_NE(armoury->sWeaponPanel->temp_Select, nullptr);
    EXPECT_EQ(armoury->sWeaponPanel->temp_Select->key, "awm") << "the carousel centred the target";
    EXPECT_EQ(PageButtons(), (std::vector<std::string>{"btn_useing", "btn_level"}));
}

TEST_F(ArmouryPagesTest, ButtonsFollowTheCentredWeaponsState) {
    Own("98k");
    Own("awm");
    Archives::UseArchiveItem(ArchivesType::Weapon, "98k");
    ItemPanel* armoury = OpenArmoury();
    ASSERT_NE(armoury, nullptr);
    WeaponPanel* page = armoury->sWeaponPanel.Get();
    // One state of the centred weapon and the button it must bring up. An empty textOf means the
    // case checks no label.
    struct Case {
        const char* key;
        int gold;
        int parts;
        const char* button;
        const char* text;
        const char* textOf;
    };
    // The neighbouring cases sit on both sides of a limit: 99 parts still show btn_unlock and 100
    // offer the video; 12000 gold can buy m200, while 11999 falls back to the video.
    const Case cases[] = {
        {"98k", 0, 0, "btn_useing", "", ""},
        {"awm", 0, 0, "btn_ok", "", ""},
        {"gold98k", 0, 0, "btn_signin", "", ""},
        {"barrett", 0, 99, "btn_unlock", "", ""},
        {"barrett", 0, 100, "btn_adsget", "Get by video\n0/4", "tx_Ads"},
        {"m200", 12000, 100, "btn_GoldBuy", "12000", "tx_GoldBuy"},
        {"m200", 11999, 100, "btn_adsget", "Get by video", "tx_Ads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.button);
        // Gold and parts are set before Centre, so that the buttons are worked out from this
        // case's state and not from the previous one's.
        SetGold(c.gold);
        Archives::SetArchiveCount(ArchivesType::WeaponDebris, c.key, c.parts, "test");
        Centre(page, c.key);
        std::vector<std::string> expected{c.button};
        // An owned weapon can also be taken to the workshop.
        if (Owns(c.key)) expected.push_back("btn_level");
        EXPECT_EQ(PageButtons(), expected);
        if (*c.textOf) {
            EXPECT_EQ(TextOf(c.textOf), c.text);
        }
    }
}

TEST_F(ArmouryPagesTest, BuyingForGoldOrOneVideoOwnsAndEquipsAndAFailedVideoGrantsNothing) {
    Own("98k");
    ItemPanel* armoury = OpenArmoury();
    ASSERT_NE(armoury, nullptr);
    WeaponPanel* page = armoury->sWeaponPanel.Get();
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "m200", 100, "test");
    // Exactly the price of m200, so the purchase must go through and leave a balance of 0.
    SetGold(12000);
    Centre(page, "m200");
    ASSERT_TRUE(Click("btn_GoldBuy"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(Owns("m200"));
    EXPECT_EQ(Equipped(), "m200");
    EXPECT_EQ(PageButtons(), (std::vector<std::string>{"btn_useing", "btn_level"}));

    ads->SetAvailable(true);
    Archives::SetArchiveCount(ArchivesType::WeaponDebris, "barrett", 100, "test");
    Centre(page, "barrett");
    ASSERT_TRUE(Click("btn_adsget"));
    WatchAd(false);
    Run(2.5);
    EXPECT_FALSE(Owns("barrett"));
    EXPECT_EQ(ShownTip(), "Watch the whole video to get the reward.");
    // After the failed video the offer must still be there to press again.
    ASSERT_TRUE(Click("btn_adsget"));
    WatchAd(true);
    EXPECT_TRUE(Owns("barrett")) << "one watched video is enough on the page";
    EXPECT_EQ(Equipped(), "barrett");
}

TEST_F(ArmouryPagesTest, EquippingClosesTheArmouryAndNoGoldSubscriptionOutlivesIt) {
    Own("98k");
    Own("awm");
    Archives::UseArchiveItem(ArchivesType::Weapon, "98k");
    // Held by reference and counted before the armoury opens, so subscriptions made elsewhere do
    // not disturb the comparison.
    auto& balance = MoneyManager::Instance()->GetMoney(MoneyType::Gold).ED_OnBalanceChanged;
    const std::size_t before = balance.Count();
    ItemPanel* armoury = OpenArmoury();
    ASSERT_NE(armoury, nullptr);
    EXPECT_EQ(balance.Count(), before + 4) << "three weapon pages and the armoury's gold counter";
    Centre(armoury->sWeaponPanel.Get(), "awm");
    ASSERT_TRUE(Click("btn_ok"));
    EXPECT_EQ(Equipped(), "awm");
    // Gives the armoury time to close before the scene is searched for it and the subscriptions
    // are counted again.
    Run(0.5);
    EXPECT_EQ(Live<ItemPanel>(), nullptr);
    EXPECT_EQ(balance.Count(), before);
}

}  // namespace
