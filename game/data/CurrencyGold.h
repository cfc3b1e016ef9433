#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/MoneyData.h"
#include "game/data/MoneyManager.h"
#include "game/data/MoneyType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The on-screen balance: follows one currency's record and counts up (or down)
// to every new balance in 0.3 s, writing the whole number as plain decimal
// text. A new counter starts at 0 on screen and counts up to the current
// balance.
class CurrencyGold : public CommonInheritTool {
public:
    // The current world's counter created last; null once that counter is destroyed.
    static CurrencyGold* Instance();

    engine::Ref<engine::Transform> tran_an;  // the node other screens shake when gold arrives
    engine::Ref<engine::Image> sp_Icon;      // the currency icon; art only
    engine::Ref<engine::Text> tx_Currency;   // the number shown; may be absent
    MoneyType en_CurrencyType = MoneyType::Gold;
    int i_GoldCount = 0;                  // the value shown now
    MoneyData* c_CurrencyData = nullptr;  // the record followed; owned by MoneyManager

    // Starts a 0.3 s count from the value shown now to `count` less the gold held
    // back; a count still running goes on, the newer one starts from the value on
    // screen.
    void OnCurrencyChanged(int count);

    // Rewards are paid at the click, in one commit with what they spend, while their
    // coins are still flying: the counters of the current world show the balance less
    // `gold` until Release(gold), called when the coins land.
    static void HoldBack(int gold);
    static void Release(int gold);
    // The gold held back in the current world.
    static std::int64_t HeldBack();

    void Fields(engine::FieldArchive& archive) override;

protected:
    // Becomes Instance, subscribes to its currency's record and counts up from 0
    // to the balance.
    void Awake() override;
    // Unsubscribes; clears Instance when it is this counter.
    void OnDestroy() override;

private:
    void Show(int value);

    engine::Ref<MoneyManager> m_manager;  // owner of c_CurrencyData
};

}  // namespace game
