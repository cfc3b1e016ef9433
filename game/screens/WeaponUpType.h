#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// The workshop's upgrade types. The names are part of archive keys ("Stability_awm"), ad tags and
// sprite names ("level_Crit"), so they never change.
enum class WeaponUpType : int { Muffler = 0, Damage = 1, Stability = 2, Crit = 3, Reload = 4 };

constexpr std::array<EnumName, 5> EnumNamesOf(WeaponUpType) {
    return {{{"Muffler", 0}, {"Damage", 1}, {"Stability", 2}, {"Crit", 3}, {"Reload", 4}}};
}
constexpr std::string_view EnumTypeName(WeaponUpType) {
    return "WeaponUpType";
}

// The value's name; a value outside the enumeration is its decimal number.
inline std::string ToString(WeaponUpType type) {
    for (const EnumName& n : EnumNamesOf(type))
        if (n.value == static_cast<int>(type)) return std::string(n.name);
    return std::to_string(static_cast<int>(type));
}

// Stability, Crit and Reload: the accessories with five levels bought one by one.
constexpr bool IsLevelAccessory(WeaponUpType type) {
    return type == WeaponUpType::Stability || type == WeaponUpType::Crit || type == WeaponUpType::Reload;
}

}  // namespace game
