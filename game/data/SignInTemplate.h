#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per day of the sign-in calendar, in table order.
class SignInTemplate : public ConfigTable<SignInTemplate> {
public:
    static constexpr const char* kTableName = "SignInTemplate";

    int Level = 0;
    std::string Name;
    std::string RewardType;
    int RewardCount = 0;
    std::string RewardKey;

    template <class V>
    void Columns(V& v) {
        v("Level", Level);
        v("Name", Name);
        v("RewardType", RewardType);
        v("RewardCount", RewardCount);
        v("RewardKey", RewardKey);
    }
};

}  // namespace game
