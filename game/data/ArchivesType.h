#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// Categories of the save archive; their names are part of the stored keys.
enum class ArchivesType : int {
    ViewLevel = 0,
    RangeLevel = 1,
    ProfitLevel = 2,
    MapBulletFluMaxRecord = 3,
    Weapon = 4,
    Bullet = 5,
    WeaponDebris = 6,
    WeaponAds = 7,
    SignIn = 8,
    Online = 9,
    SceneStyle = 10,
    SceneKill = 11,
    RewardWeapons = 12,
    Probability = 13,
    WeaponACC = 14,
    AwardLevel = 15,
};

constexpr std::array<EnumName, 16> EnumNamesOf(ArchivesType) {
    return {{{"ViewLevel", 0},
             {"RangeLevel", 1},
             {"ProfitLevel", 2},
             {"MapBulletFluMaxRecord", 3},
             {"Weapon", 4},
             {"Bullet", 5},
             {"WeaponDebris", 6},
             {"WeaponAds", 7},
             {"SignIn", 8},
             {"Online", 9},
             {"SceneStyle", 10},
             {"SceneKill", 11},
             {"RewardWeapons", 12},
             {"Probability", 13},
             {"WeaponACC", 14},
             {"AwardLevel", 15}}};
}
constexpr std::string_view EnumTypeName(ArchivesType) {
    return "ArchivesType";
}

// The value's name as spelled in keys; a value outside the enumeration is its decimal number.
inline std::string ToString(ArchivesType type) {
    for (const EnumName& n : EnumNamesOf(type))
        if (n.value == static_cast<int>(type)) return std::string(n.name);
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
