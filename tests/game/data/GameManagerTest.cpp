/*
 * Checks what the player profile does at a program start: the first start grants an inventory, a
 * later start on the same day changes nothing, and a start on a new day counts the login and
 * renews the online countdowns. Inst does this work when it creates the profile, so each test
 * prepares the store and clock first and then calls Inst or Restart. State that lasts between
 * starts lives in the preference store, which belongs to the test's world.
 */
#include "game/data/GameManager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/data/ConfigManager.h"
#include "game/data/DataTest.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MoneyManager.h"
#include "game/data/OnlineTemplate.h"

using namespace game;

namespace {

// The profile over the shipped tables.
class GameManagerTest : public data_test::DataTest {
protected:
    // A new start of the program on the same installation.
    GameManager& Restart() {
        // Only the state held by the process is dropped. The preference store, the analytics log
        // and the clock stay, which is what makes the next Inst a second start and not a new
        // installation.
        GameManager::ResetProcessState();
        return GameManager::Inst();
    }
    static std::vector<std::string> OnlineKeys() {
        std::vector<std::string> keys;
        for (const auto& row : OnlineTemplate::Lis())
            keys.push_back(row->key);
        return keys;
    }
};

TEST_F(GameManagerTest, ANewInstallationGetsItsStartingInventory) {
    GameManager& profile = GameManager::Inst();
    EXPECT_EQ(&GameManager::Inst(), &profile);
    EXPECT_EQ(profile.LoginTimes(), 1);
    EXPECT_EQ(profile.Chapter(), 1);
    EXPECT_EQ(profile.Level(), 1);
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Weapon, "98k"));
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Bullet, "bullet_0"));
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Bullet, "0"));
    EXPECT_EQ(Archives::GetUseingArchiveItem(ArchivesType::Bullet, "-1"), "bullet_0");
    EXPECT_EQ(Archives::GetSignArchive(ArchivesType::Weapon, ActionType::WaitLevelUp, ""), "awm");
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::ViewLevel, 0), 1);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::ProfitLevel, 0), 1);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "rpg", 0), 40);
    EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "det", 0), 1);
    EXPECT_EQ(MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count, 200);
    // The date comes from the fixture's clock and is written without leading zeros. This text is
    // what later starts compare the day with, so its form must stay stable.
    EXPECT_EQ(prefs().GetString("GA-LastLoginDate"), "2024-3-7");
    EXPECT_EQ(prefs().GetInt("OnlineLevel"), 1);
    EXPECT_EQ(GamePlayerPrefs::GetActionTimer("OnlineEarnings", 0), 0);

    // Without this check an empty table would let the loop below pass without testing anything.
    ASSERT_FALSE(OnlineKeys().empty());
    for (const auto& row : OnlineTemplate::Lis())
        EXPECT_EQ(GamePlayerPrefs::GetCountdownTime(row->key, 0), row->Time) << row->key;

    const auto names = EventNames();
    // An event that is missing gets the index names.size(). The last of the three comparisons
    // shows that Unlock_98k is there, and the two before it then prove the others are there as
    // well, in order.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("Unlock_bullet_0"), at("Unlock_0"));
    EXPECT_LT(at("Unlock_0"), at("Unlock_98k"));
    EXPECT_LT(at("Unlock_98k"), static_cast<long>(names.size()));
    ASSERT_EQ(names.back(), "LoginTimes-GameScene");
    EXPECT_EQ(Events().back()["params"].dump(), R"({"data":"1"})");
}

TEST_F(GameManagerTest, ASecondStartTheSameDayChangesNothing) {
    GameManager::Inst();
    const auto key = OnlineKeys().back();
    Archives::AddArchive(ArchivesType::Online, key, "test");
    // It is now 12:01:40 on the same day. The time left is read after this, so a countdown
    // restarted by the second start would show up as a different value.
    world.clock().Advance(100);
    const double left = GamePlayerPrefs::GetCountdownTime(key, 3);
    const std::size_t events = Events().size();

    GameManager& again = Restart();
    EXPECT_EQ(again.LoginTimes(), 1);
    EXPECT_EQ(Events().size(), events) << "no count, no analytics";
    EXPECT_TRUE(Archives::IsHaveArchive(ArchivesType::Online, key)) << "no online reset";
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime(key, 3), left);
    EXPECT_EQ(MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count, 200);
}

TEST_F(GameManagerTest, AStartTheNextDayCountsItAndReopensOnlineRewards) {
    world.clock().Set(engine::DateTime{2024, 3, 7, 23, 50, 0, 0});
    GameManager::Inst();
    const auto rows = OnlineTemplate::Lis();
    // The last row must run longer than the 1200 seconds that pass below, or the case of a
    // countdown still running would not be tested.
    ASSERT_GT(rows.back()->Time, 1200);
    Archives::AddArchive(ArchivesType::Online, rows.front()->key, "test");
    // Twenty minutes later it is the next day: the first countdown has expired, the last still runs.
    world.clock().Advance(1200);
    const double lastLeft = GamePlayerPrefs::GetCountdownTime(rows.back()->key, 0);
    EXPECT_EQ(lastLeft, rows.back()->Time - 1200);
    const std::size_t events = Events().size();

    GameManager& next = Restart();
    EXPECT_EQ(next.LoginTimes(), 2);
    EXPECT_EQ(prefs().GetInt("GA-LoginTimes"), 2);
    EXPECT_EQ(prefs().GetString("GA-LastLoginDate"), "2024-3-8");
    EXPECT_EQ(GameManager::DateText(2024, 3, 7), "2024-3-7");
    EXPECT_FALSE(Archives::IsHaveArchive(ArchivesType::Online, rows.front()->key))
        << "reward can be taken again";
    // An expired countdown starts again at the full time of its row.
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime(rows.front()->key, 0), rows.front()->Time);
    // A countdown still running is extended, not restarted. With a row time of 3600, 2400 seconds
    // are left after the wait, and the new day makes that 6000.
    EXPECT_EQ(GamePlayerPrefs::GetCountdownTime(rows.back()->key, 0), lastLeft + rows.back()->Time);
    EXPECT_EQ(Events().size(), events) << "the login event goes out once per installation";
    EXPECT_EQ(MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count, 200) << "no second inventory";
}

TEST_F(GameManagerTest, ChapterAndCachedLists) {
    GameManager& profile = GameManager::Inst();
    // With the key gone the chapter reads as 1, and AddChapter counts on from that value, so 2 is
    // stored.
    prefs().DeleteKey("GA-ChapterIndex");
    EXPECT_EQ(profile.Chapter(), 1);
    profile.AddChapter();
    EXPECT_EQ(prefs().GetInt("GA-ChapterIndex"), 2);

    ASSERT_FALSE(profile.MapTemp().empty());
    ASSERT_FALSE(profile.MapTempTestMap().empty());
    // The two map lists split the table by its ABTest column, 0 here and 1 in the test list.
    for (const auto& row : profile.MapTemp())
        EXPECT_EQ(row->ABTest, 0) << row->key;
    for (const auto& row : profile.MapTempTestMap())
        EXPECT_EQ(row->ABTest, 1) << row->key;
    EXPECT_EQ(profile.WeaponTemp().front()->key, "98k");
    EXPECT_EQ(profile.BulletTemp().front()->key, "bullet_0");
    EXPECT_EQ(profile.SignInTemp().size(), 14u);
    const auto* cached = &profile.WeaponTemp();
    EXPECT_EQ(cached->data(), profile.WeaponTemp().data()) << "built once";
}

}  // namespace

namespace {

// A damaged login count must not hand out the starting grant a second time.
TEST_F(GameManagerTest, ACountOfZeroOrBelowOnAGrantedStoreDoesNotGrantAgain) {
    for (int stored : {0, -5}) {
        SCOPED_TRACE(stored);
        // In the first round this creates the installation. In the second it starts again on the
        // store the first round left, which already has its grant, so the balance is 200 both
        // times.
        Restart();
        ASSERT_EQ(MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count, 200);
        prefs().SetInt("GA-LoginTimes", stored);
        world.clock().Advance(86400);  // a new day, so the count moves

        GameManager& again = Restart();
        // Both damaged values end at 1: a count below zero is treated like zero before the new day
        // is added, so -5 does not become -4.
        EXPECT_EQ(again.LoginTimes(), 1);
        EXPECT_EQ(prefs().GetInt("GA-LoginTimes"), 1);
        // A second grant would show as 400 gold here and 80 debris below.
        EXPECT_EQ(MoneyManager::Instance()->GetMoney(MoneyType::Gold).i_Count, 200);
        EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::WeaponDebris, "rpg", 0), 40);
        EXPECT_EQ(Archives::GetArchiveCount(ArchivesType::ViewLevel, 0), 1);
    }
}

TEST_F(GameManagerTest, TheDayCountSaturates) {
    GameManager::Inst();
    // One more day would overflow the int, so the count has to stay at its maximum, both in the
    // profile and in the store.
    prefs().SetInt("GA-LoginTimes", std::numeric_limits<int>::max());
    world.clock().Advance(86400);
    EXPECT_EQ(Restart().LoginTimes(), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().GetInt("GA-LoginTimes"), std::numeric_limits<int>::max());
}

}  // namespace
