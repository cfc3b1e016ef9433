#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// Sign slots of the save archive; their names are part of the stored keys.
enum class ActionType : int {
    NowSceneStyle = 0,
    NextSceneStyle = 1,
    Finished = 2,
    Unfinished = 3,
    WaitLevelUp = 4,
    LastSignInTime = 5,
    AddBossLevel = 6,
    WeaponTryUse = 7,
    AddAwardLevel = 8,
    LastSceneStyle = 9,
};

constexpr std::array<EnumName, 10> EnumNamesOf(ActionType) {
    return {{{"NowSceneStyle", 0},
             {"NextSceneStyle", 1},
             {"Finished", 2},
             {"Unfinished", 3},
             {"WaitLevelUp", 4},
             {"LastSignInTime", 5},
             {"AddBossLevel", 6},
             {"WeaponTryUse", 7},
             {"AddAwardLevel", 8},
             {"LastSceneStyle", 9}}};
}
constexpr std::string_view EnumTypeName(ActionType) {
    return "ActionType";
}

// The value's name as spelled in keys; a value outside the enumeration is its decimal number.
inline std::string ToString(ActionType type) {
    for (const EnumName& n : EnumNamesOf(type))
        if (n.value == static_cast<int>(type)) return std::string(n.name);
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
