/*
 * Creates each balance on first use and puts a purchase's spend and grant inside one store
 * transaction.
 */
#include "game/data/MoneyManager.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

COLOSSUS_COMPONENT(MoneyManager);

MoneyData& MoneyManager::GetMoney(MoneyType type) {
    auto& record = dic_MoneyData[type];
    if (!record) record = std::make_unique<MoneyData>(type);
    return *record;
}

bool MoneyManager::Buy(MoneyType type, int price, std::string_view from, const std::function<void()>& grant) {
    MoneyData& money = GetMoney(type);
    // A negative price is refused because Use would negate it and add to the balance.
    if (price < 0 || money.i_Count < price) return false;
    GamePlayerPrefs::Transaction transaction;
    money.Use(price, from);
    if (grant) grant();
    return true;
}

}  // namespace game
