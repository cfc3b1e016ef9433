#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Callbacks.h"
#include "game/data/MoneyType.h"

namespace game {

// One currency's balance, kept in the preference store under "Currency_" + the currency's name.
// Every change stores the new balance, flushes the store (gold earned is never lost to a crash), and
// then invokes ED_OnBalanceChanged with the new balance. The balance stays within [0, INT_MAX]: a
// change that would leave that range saturates. Use does not test the balance: spending screens
// check `i_Count` against the price first.
class MoneyData {
public:
    explicit MoneyData(MoneyType type);

    MoneyType en_CurrencyType;
    engine::ED_Void_I ED_OnBalanceChanged;
    int i_Count = 0;

    // `from` names the source of the change; the store accepts it and does not use it.
    void Add(int count, std::string_view from);
    void Use(int count, std::string_view from);

    std::string StoreKey() const { return StoreKey(en_CurrencyType); }
    static std::string StoreKey(MoneyType type) { return "Currency_" + ToString(type); }

private:
    void Change(std::int64_t delta);
};

}  // namespace game
