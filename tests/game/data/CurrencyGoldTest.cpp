/*
 * Checks the gold counter on screen, which follows the balance in MoneyManager by counting towards
 * it over 0.3 seconds. The fixture builds the counter under a panel, and the tests step the clock
 * and read both the shown number and its text.
 */
#include "game/data/CurrencyGold.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/DataTest.h"
#include "game/data/GoldPanel.h"
#include "game/data/MoneyManager.h"

using game::CurrencyGold;
using game::MoneyManager;
using game::MoneyType;

namespace {

class CurrencyGoldTest : public data_test::DataTest {
protected:
    engine::Text* text = nullptr;

    CurrencyGold* MakeCounter() {
        engine::GameObject* panel = Make("GoldPanel");
        panel->AddComponent<game::GoldPanel>();
        engine::GameObject* counter = Make("gold", panel->transform());
        text = Make("tx_gold", counter->transform())->AddComponent<engine::Text>();
        CurrencyGold* gold = counter->AddComponent<CurrencyGold>();
        // The label is set by hand before any step runs, as the counting writes into it.
        gold->tx_Currency = text;
        return gold;
    }
};

TEST_F(CurrencyGoldTest, ANewCounterCountsUpFromZeroToTheBalance) {
    prefs().SetInt("Currency_Gold", 200);
    CurrencyGold* gold = MakeCounter();
    EXPECT_EQ(CurrencyGold::Instance(), gold);
    EXPECT_EQ(gold->i_GoldCount, 0);
    Steps(9, 0.02);  // 0.18 s of 0.3
    EXPECT_GT(gold->i_GoldCount, 0);
    EXPECT_LT(gold->i_GoldCount, 200);
    EXPECT_EQ(text->GetText(), std::to_string(gold->i_GoldCount));
    // Ten more steps bring the total to 0.38 s, past the end of the count, so the exact balance
    // must show.
    Steps(10, 0.02);
    EXPECT_EQ(gold->i_GoldCount, 200);
    EXPECT_EQ(text->GetText(), "200");

    MoneyManager::Instance()->Add(MoneyType::Gold, 1234567, "WinPanel");
    Steps(20, 0.02);
    EXPECT_EQ(text->GetText(), "1234767") << "plain decimal, no separators or units";
}

TEST_F(CurrencyGoldTest, ADestroyedCounterLeavesNoInstanceAndNoSubscription) {
    CurrencyGold* gold = MakeCounter();
    auto& record = MoneyManager::Instance()->GetMoney(MoneyType::Gold);
    EXPECT_EQ(record.ED_OnBalanceChanged.Count(), 1u);
    world.DestroyImmediate(gold->gameObject());
    EXPECT_EQ(CurrencyGold::Instance(), nullptr);
    EXPECT_EQ(record.ED_OnBalanceChanged.Count(), 0u);
    // A subscription left behind would call into the destroyed counter here, so simply getting
    // through the change and the steps is part of the test.
    record.Add(10, "test");
    Steps(20, 0.02);
}

}  // namespace
