#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/data/EnumName.h"

namespace game {

// Reading one table cell. The Try forms say whether the cell is readable at all (the content checker
// reports the ones that are not); the plain forms give what the game reads: 0, false or -1 for a cell
// that cannot be read.
//
// Numbers use the invariant format, leniently: white space around, a leading or trailing sign,
// parentheses for a negative value, "," group separators, "." as decimal point, an exponent and the
// invariant currency sign "¤". An int cell takes a fraction only when it is all zeros (after the
// exponent is applied) and must fit 32 bits.
class TableCell {
public:
    static std::optional<int> TryInt(std::string_view cell);
    static std::optional<float> TryFloat(std::string_view cell);
    // "True" or "False" in any letter case, with surrounding white space.
    static std::optional<bool> TryBool(std::string_view cell);
    // A value name exactly as spelled, or a decimal number (optionally signed).
    template <class E>
    requires std::is_enum_v<E>
    static std::optional<E> TryEnum(std::string_view cell) {
        for (const EnumName& n : EnumNamesOf(E{}))
            if (n.name == cell) return static_cast<E>(n.value);
        if (auto number = TryDecimal(cell)) return static_cast<E>(*number);
        return std::nullopt;
    }
    // Whether a readable enumeration cell names one of the declared values.
    template <class E>
    requires std::is_enum_v<E>
    static bool IsDeclared(E value) {
        for (const EnumName& n : EnumNamesOf(E{}))
            if (n.value == static_cast<int>(value)) return true;
        return false;
    }

    static int Int(std::string_view cell) { return TryInt(cell).value_or(0); }
    static float Float(std::string_view cell) { return TryFloat(cell).value_or(0.0f); }
    static bool Bool(std::string_view cell) { return TryBool(cell).value_or(false); }
    template <class E>
    requires std::is_enum_v<E>
    static E Enum(std::string_view cell) { return TryEnum<E>(cell).value_or(static_cast<E>(-1)); }

    // The white space the invariant parsers skip: tab, line feed, vertical tab, form feed, carriage
    // return and blank.
    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);

private:
    // Optional sign and digits only, as an int.
    static std::optional<int> TryDecimal(std::string_view cell);
};

}  // namespace game
