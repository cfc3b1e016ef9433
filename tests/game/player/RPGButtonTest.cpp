/*
 * Puts the reward weapon button through its states and checks what it shows, what a click stores
 * and which archive callbacks it holds. The tests set counts in Archives, pool a button through
 * MakeButton and then read its child objects, sliders and animator flags. Kills and owned uses are
 * both archive counts kept per weapon key, so one button reacts to changes made for its own weapon
 * and for the other one. The chapter must be stored before a button is pooled, since a low chapter
 * leaves it inactive.
 */
#include <string>

#include "game/data/Archives.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/player/PlayerView.h"
#include "game/player/RPGButton.h"
#include "game/services/PoolManager.h"
#include "game/ui/UIManager.h"
#include "game/player/PlayerFixture.h"

using game::Archives;
using game::ArchivesType;
using game::RPGButton;

namespace {

class RPGButtonTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The login has to come first. Run later, it would put chapter 1 over the 5 written below,
        // and MakeButton expects an active button.
        game::GameManager::Inst();  // the profile's first login sets chapter 1
        game::GamePlayerPrefs::SetInt("GA-ChapterIndex", 5);
    }
    // The fields are written between pooling and the first two frames, so what the button works
    // out in those frames uses the test's key, kill target and free flag.
    RPGButton* MakeButton(const std::string& key, int need, bool firstFree) {
        engine::GameObject* go = game::PoolManager::Instance()->CreatePool("UI/Prefabs/RPGButton", game::UIManager::Canvas()->transform());
        EXPECT_NE(go, nullptr);
        auto* button = go->GetComponent<RPGButton>();
        button->WeaponKey = key;
        button->NeedKillEnemy = need;
        button->b_firstFree = firstFree;
        Steps(2, kStep);
        EXPECT_TRUE(go->activeSelf());
        return button;
    }
    static int Owned(const char* key) { return Archives::GetArchiveCount(ArchivesType::RewardWeapons, key); }
};

// The click adds 3 uses to the 2 owned, which makes 5, and takes the 40 kills that were needed.
// The pip row restarts at 3 and does not show the total of 5.
TEST_F(RPGButtonTest, ActivatingTheRocketWithTwoUsesOwnedLeavesFive) {
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "rpg", 2, "null");
    RPGButton* button = MakeButton("rpg", 40, false);
    EXPECT_TRUE(button->go_Mask->activeSelf()) << "uses owned: the pips show";
    EXPECT_EQ(button->slider_bullet->Value, 2);
    // Exactly the needed number, so reaching the target is enough and nothing is left over.
    Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 40, "null");
    button->OnClickBtn();
    EXPECT_EQ(Owned("rpg"), 5);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "rpg"), 0) << "the kills were spent";
    EXPECT_EQ(button->slider_bullet->Value, 3) << "the row holds AddBulletCount pips";
}

TEST_F(RPGButtonTest, TheFirstUseIsFreeOnceAndAddsThree) {
    RPGButton* button = MakeButton("det", 40, true);
    EXPECT_TRUE(button->FirstFreeAvailable());
    EXPECT_TRUE(button->an_RPGButton->GetBool("b_free"));
    EXPECT_FALSE(button->go_AdsImage->activeSelf());
    button->OnClickBtn();
    EXPECT_EQ(Owned("det"), 3);
    // The used-up free turn is stored under "Free" plus the weapon key, so each weapon has its
    // own.
    EXPECT_TRUE(game::GamePlayerPrefs::GetBool("Freedet"));
    EXPECT_FALSE(button->FirstFreeAvailable());
}

// 500 kills against a target of 0 would pass a plain "kills >= needed" comparison. A target of 0
// therefore has to count as no target at all, which leaves the ad picture showing.
TEST_F(RPGButtonTest, ZeroKillsNeededNeverFreesFromKills) {
    Archives::AddArchiveCount(ArchivesType::WeaponDebris, "rpg", 500, "null");
    RPGButton* button = MakeButton("rpg", 0, false);
    EXPECT_FALSE(button->KillTargetReached());
    EXPECT_FALSE(button->an_RPGButton->GetBool("b_free"));
    EXPECT_TRUE(button->go_AdsImage->activeSelf());
}

TEST_F(RPGButtonTest, InitShowAgainAndAgainKeepsOneSubscriptionEach) {
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "rpg", 1, "null");
    RPGButton* button = MakeButton("rpg", 40, false);
    for (int i = 0; i < 5; ++i) button->InitShow();
    EXPECT_EQ(Archives::CallbackCount(game::ToString(ArchivesType::RewardWeapons)), 1u);
    EXPECT_EQ(Archives::CallbackCount(Archives::CountKey(ArchivesType::RewardWeapons, "rpg")), 1u);
    // Spending the last use switches to the kill display.
    Archives::ExpendArchiveItem(ArchivesType::RewardWeapons, "rpg", 1, "null");
    EXPECT_FALSE(button->go_Mask->activeSelf());
    EXPECT_TRUE(button->go_Rpg->activeSelf());
    // The per-weapon subscription moves from the uses to the kills. Keeping the old one as well
    // would leave two callbacks on one button.
    EXPECT_EQ(Archives::CallbackCount(Archives::CountKey(ArchivesType::RewardWeapons, "rpg")), 0u);
    EXPECT_EQ(Archives::CallbackCount(Archives::CountKey(ArchivesType::WeaponDebris, "rpg")), 1u);
    // The object goes at the next step. Its callbacks must go with it, or the archive would call
    // into a destroyed button.
    button->gameObject()->world().Destroy(button->gameObject());
    Steps(1, kStep);
    EXPECT_EQ(Archives::CallbackCount(game::ToString(ArchivesType::RewardWeapons)), 0u);
    EXPECT_EQ(Archives::CallbackCount(Archives::CountKey(ArchivesType::WeaponDebris, "rpg")), 0u);
}

TEST_F(RPGButtonTest, EachButtonHidesItsKillRowWhileTheOtherWeaponIsOwned) {
    RPGButton* rpg = MakeButton("rpg", 40, false);
    RPGButton* det = MakeButton("det", 40, false);
    Archives::AddArchiveCount(ArchivesType::RewardWeapons, "det", 1, "null");
    EXPECT_FALSE(rpg->slider_progress->gameObject()->activeSelf());
    EXPECT_TRUE(det->slider_progress->gameObject()->activeSelf());
    Archives::ExpendArchiveItem(ArchivesType::RewardWeapons, "det", 1, "null");
    EXPECT_TRUE(rpg->slider_progress->gameObject()->activeSelf());
}

TEST_F(RPGButtonTest, BelowItsChapterTheButtonHides) {
    game::GamePlayerPrefs::SetInt("GA-ChapterIndex", 3);
    // Pooled directly because MakeButton expects the button to be active after its first frames.
    engine::GameObject* go = game::PoolManager::Instance()->CreatePool("UI/Prefabs/RPGButton", game::UIManager::Canvas()->transform());
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RPGButtonTest, ActivationPutsTheRewardWeaponInHand) {
    game::PlayerView* view = MakeRig();
    // With the first use free, the click activates the weapon without any kills or ad.
    RPGButton* button = MakeButton("rpg", 40, true);
    button->OnClickBtn();
    EXPECT_EQ(view->temp_Weapon->key, "rpg");
    EXPECT_TRUE(view->b_UseRewardrpg);
}

}  // namespace
