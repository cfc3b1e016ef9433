#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/EnumName.h"

namespace game {

// The currencies. Only Gold is earned or spent by the screens.
enum class MoneyType : int { Gold = 1, Star = 2 };

constexpr std::array<EnumName, 2> EnumNamesOf(MoneyType) {
    return {{{"Gold", 1}, {"Star", 2}}};
}
constexpr std::string_view EnumTypeName(MoneyType) {
    return "MoneyType";
}

// The value's name as spelled in keys; a value outside the enumeration is its decimal number.
inline std::string ToString(MoneyType type) {
    for (const EnumName& n : EnumNamesOf(type))
        if (n.value == static_cast<int>(type)) return std::string(n.name);
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
