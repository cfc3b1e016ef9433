#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// The 30-day calendar: fetched with the other tables, read by no screen.
class SignIn30Template : public ConfigTable<SignIn30Template> {
public:
    static constexpr const char* kTableName = "SignIn30Template";

    int Level = 0;
    std::string Name;
    std::string RewardType;
    int RewardCount = 0;
    std::string Icon;
    std::string RewardKey;

    template <class V>
    void Columns(V& v) {
        v("Level", Level);
        v("Name", Name);
        v("RewardType", RewardType);
        v("RewardCount", RewardCount);
        v("Icon", Icon);
        v("RewardKey", RewardKey);
    }
};

}  // namespace game
