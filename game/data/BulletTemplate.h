#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per special ammunition, keyed by the ammunition key; table order is the list order.
class BulletTemplate : public ConfigTable<BulletTemplate> {
public:
    static constexpr const char* kTableName = "BulletTemplate";

    int BulletIndex = 0;
    std::string BulletName;
    std::string BulletDescription;
    std::string BulletPrefab;
    std::string UnlockType;
    std::string UnlockType_E;
    int Condition = 0;
    std::string BulletGet;
    std::string BulletGet_E;

    template <class V>
    void Columns(V& v) {
        v("BulletIndex", BulletIndex);
        v("BulletName", BulletName);
        v("BulletDescription", BulletDescription);
        v("BulletPrefab", BulletPrefab);
        v("UnlockType", UnlockType);
        v("UnlockType_E", UnlockType_E);
        v("Condition", Condition);
        v("BulletGet", BulletGet);
        v("BulletGet_E", BulletGet_E);
    }
};

}  // namespace game
