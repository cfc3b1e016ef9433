#include "game/data/MoneyData.h"

#include <algorithm>
#include <climits>

#include "game/data/GamePlayerPrefs.h"

namespace game {

MoneyData::MoneyData(MoneyType type) : en_CurrencyType(type) {
    // A stored balance outside the range (a damaged store) is brought back into it.
    i_Count = std::max(0, GamePlayerPrefs::GetInt(StoreKey(), 0));
}

void MoneyData::Add(int count, std::string_view) {
    Change(count);
}

void MoneyData::Use(int count, std::string_view) {
    Change(-static_cast<std::int64_t>(count));
}

void MoneyData::Change(std::int64_t delta) {
    i_Count =
        static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(i_Count) + delta, 0, INT_MAX));
    GamePlayerPrefs::SetInt(StoreKey(), i_Count);
    GamePlayerPrefs::Save();
    if (!ED_OnBalanceChanged.Empty()) ED_OnBalanceChanged.Invoke(i_Count);
}

}  // namespace game
