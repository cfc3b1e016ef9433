#pragma once

#include <array>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// Weapon class: selects the weapon list's tab and the reload animation.
enum class WeaponType : int { None = -1, Cold = 0, Musket = 1, Sniper = 2, Quantity = 3 };

// The names a table cell may spell (case-sensitive), found by argument-dependent lookup.
constexpr std::array<EnumName, 5> EnumNamesOf(WeaponType) {
    return {{{"None", -1}, {"Cold", 0}, {"Musket", 1}, {"Sniper", 2}, {"Quantity", 3}}};
}

constexpr std::string_view EnumTypeName(WeaponType) {
    return "WeaponType";
}

}  // namespace game
