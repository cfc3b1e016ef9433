/*
 * Checks that currency balances persist through the preference store and that their manager
 * behaves as a single shared component. A balance starts from its stored value, is changed by Add
 * or Use, is written and flushed, and is then announced to listeners. The singleton tests cover
 * how the instance is found, made and ended together with the object that carries it.
 */
#include "game/data/MoneyManager.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/data/DataTest.h"

using game::MoneyData;
using game::MoneyManager;
using game::MoneyType;

namespace {

using MoneyManagerTest = data_test::DataTest;

TEST_F(MoneyManagerTest, BalancesAreStoredAndFlushedBeforeTheCallbackRuns) {
    const auto file = dir.path() / "prefs.db";
    // The store is put in place and seeded before the manager is first asked for, so that gold
    // starts at 50.
    world.SetPreferenceStore(engine::PreferenceStore::Open(file));
    world.prefs()->SetInt("Currency_Gold", 50);
    world.prefs()->Flush();

    MoneyManager* money = MoneyManager::Instance();
    ASSERT_NE(money, nullptr);
    MoneyData& gold = money->GetMoney(MoneyType::Gold);
    EXPECT_EQ(gold.i_Count, 50);
    EXPECT_EQ(&money->GetMoney(MoneyType::Gold), &gold) << "one record per currency";

    std::vector<int> seen;
    gold.ED_OnBalanceChanged.Add([&](int balance) {
        // Another connection sees committed rows only: the change is already on disk.
        seen.push_back(balance);
        seen.push_back(engine::PreferenceStore::Open(file)->GetInt("Currency_Gold"));
    });
    money->Add(MoneyType::Gold, 200, "WinPanel");
    money->Use(MoneyType::Gold, 120, "LevelUp");
    // Two entries per change, the announced balance and the one on disk: 50 + 200 = 250, then 250
    // - 120 = 130.
    EXPECT_EQ(seen, (std::vector<int>{250, 250, 130, 130}));
    EXPECT_EQ(money->GetMoney(MoneyType::Star).StoreKey(), "Currency_Star");
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(world.prefs()->GetInt("Currency_Star", -1), -1) << "reading a balance writes nothing";
}

TEST_F(MoneyManagerTest, BalancesSaturateWithinTheIntRange) {
    MoneyData& gold = MoneyManager::Instance()->GetMoney(MoneyType::Gold);
    gold.Add(INT_MAX - 10, "test");
    gold.Add(100, "test");
    EXPECT_EQ(gold.i_Count, INT_MAX);
    gold.Use(INT_MAX, "test");
    gold.Use(5, "test");
    EXPECT_EQ(gold.i_Count, 0);
    // A negative amount cannot push the balance below zero either.
    gold.Add(INT_MIN, "test");
    EXPECT_EQ(gold.i_Count, 0);
    EXPECT_EQ(prefs().GetInt("Currency_Gold", -1), 0);
}

TEST_F(MoneyManagerTest, TheSingletonIsFoundOrMadeAndEndsWithItsObject) {
    MoneyManager* made = MoneyManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "(singleton) MoneyManager");
    EXPECT_TRUE(made->gameObject()->survivesSceneLoads());
    EXPECT_EQ(MoneyManager::Instance(), made);
    // Ending the instance's object sets the quitting flag, after which Instance gives null instead
    // of making a new manager.
    world.DestroyImmediate(made->gameObject());
    EXPECT_EQ(MoneyManager::Instance(), nullptr) << "nothing for the rest of the run";
    EXPECT_TRUE(MoneyManager::IsQuitting());
}

TEST_F(MoneyManagerTest, AManagerPlacedInTheSceneIsTaken) {
    // Placed before the first call to Instance, which would otherwise make its own.
    MoneyManager* placed = Make("Managers")->AddComponent<MoneyManager>();
    EXPECT_EQ(MoneyManager::Instance(), placed);
}

}  // namespace

namespace {

TEST_F(MoneyManagerTest, OnlyTheInstanceEndsTheSingleton) {
    MoneyManager* spare = Make("spare")->AddComponent<MoneyManager>();
    MoneyManager* instance = MoneyManager::Instance();
    ASSERT_EQ(instance, spare);
    // Added after the instance is settled, so destroying it must leave the quitting flag alone.
    MoneyManager* second = Make("second")->AddComponent<MoneyManager>();
    world.DestroyImmediate(second->gameObject());
    EXPECT_EQ(MoneyManager::Instance(), instance) << "a component that is not the instance goes quietly";
}

}  // namespace
