#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "game/data/MoneyData.h"
#include "game/data/MoneyType.h"
#include "game/data/Singleton.h"

namespace game {

// The currency store: one MoneyData record per currency, made on first request (reading the stored
// balance) and kept as long as the singleton, that is for the whole run. Records do not move, so a
// reference to one stays valid while the manager lives.
class MoneyManager : public Singleton<MoneyManager> {
public:
    MoneyData& GetMoney(MoneyType type);
    void Add(MoneyType type, int count, std::string_view from) { GetMoney(type).Add(count, from); }
    void Use(MoneyType type, int count, std::string_view from) { GetMoney(type).Use(count, from); }
    // A purchase: when the balance covers `price`, spends it and runs `grant` (the archive changes it
    // buys) as one commit of the store, so a run killed half-way keeps the gold or the goods, never
    // one without the other. False, changing nothing, when the balance is short.
    bool Buy(MoneyType type, int price, std::string_view from, const std::function<void()>& grant);

private:
    std::map<MoneyType, std::unique_ptr<MoneyData>> dic_MoneyData;
};

}  // namespace game
