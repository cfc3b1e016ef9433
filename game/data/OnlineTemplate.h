#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per online-time reward, in table order; row keys double as countdown preference keys.
class OnlineTemplate : public ConfigTable<OnlineTemplate> {
public:
    static constexpr const char* kTableName = "OnlineTemplate";

    int Time = 0;
    int AwardGold = 0;

    template <class V>
    void Columns(V& v) {
        v("Time", Time);
        v("AwardGold", AwardGold);
    }
};

}  // namespace game
