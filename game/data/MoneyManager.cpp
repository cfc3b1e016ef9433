#include "game/data/MoneyManager.h"

#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(MoneyManager);

MoneyData& MoneyManager::GetMoney(MoneyType type) {
    auto& record = dic_MoneyData[type];
    if (!record) record = std::make_unique<MoneyData>(type);
    return *record;
}

}  // namespace game
