#pragma once

#include <array>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// How a weapon aims: scope sights (`common`, `unfollow`) or first-person ones.
enum class SightType : int {
    None = -1,
    common = 0,
    HipShot = 1,
    Holographic = 2,
    Throw = 3,
    unfollow = 4,
    Quantity = 5
};

// The names a table cell may spell (case-sensitive), found by argument-dependent lookup.
constexpr std::array<EnumName, 7> EnumNamesOf(SightType) {
    return {{{"None", -1},
             {"common", 0},
             {"HipShot", 1},
             {"Holographic", 2},
             {"Throw", 3},
             {"unfollow", 4},
             {"Quantity", 5}}};
}

constexpr std::string_view EnumTypeName(SightType) {
    return "SightType";
}

}  // namespace game
