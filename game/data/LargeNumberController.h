#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One base-1000 digit ("unit") of a large number.
struct ScientificCount {
    std::string UnitSymbol;
    int UnitNumber = 0;  // 0..999 in a normalised value
    float number = 0;    // scratch value of the multiplication
};

// Large numbers in base 1000 with a unit letter per group of three decimal digits, for display:
// index 0 is the base unit ("@", never printed), then K, M, G, T, P, E, Z, Y, B, N, D (10^33). Every
// list this class makes has the 12 units; the two-list operations expect 12 units on both sides.
// Callers compare before they subtract: a larger value taken from a smaller one is not supported.
class LargeNumberController {
public:
    using LN = std::vector<ScientificCount>;
    static constexpr int kUnits = 12;

    // The unit tables, in index order.
    static const std::map<int, std::string>& Dic_UnitKeySort();    // index -> symbol
    static const std::map<std::string, int>& Dic_UnitValueSort();  // symbol -> index
    static const std::map<std::string, int>& Dic_UnitPower();      // symbol -> decimal exponent

    // 12 units, all 0.
    static LN Create();
    // The float rounded to a whole number and split into groups of three digits; groups from 10^36
    // up are dropped. Not-finite values give 0.
    static LN ToScientificCountForFloat(float num);
    // "0", or the highest non-zero unit with at most three cut (never rounded) digits of the next
    // lower unit and the unit's symbol: 1,234 -> "1.234K", 12,345 -> "12.34K", 123,456 -> "123.4K",
    // 1,500 -> "1.5K", 5,000,123 -> "5M". A top unit of 1000 or more prints as its number and "D".
    static std::string ToText(const LN& value);
    // Sets the text (when given) to ToText(value) and returns it.
    static std::string ScientificCountToText(std::string* text, const LN& value);
    // The table form "3^M.5^K" (3,005,000); with `random`, each count c becomes a uniform draw in
    // [0, c). None when a count is not an integer, a part has no "^", or a symbol occurs twice.
    static std::optional<LN> ToScientificCountForTemp(std::string_view value, bool random);
    // The cache form "200,5" (5,200), lowest unit first, one unit per number. None when a number is not
    // an integer or there are more than 12.
    static std::optional<LN> ToScientificCountForCache(std::string_view value);
    // "1.5^K" -> 1500: the number times 10^(exponent of the symbol); an unreadable number is 0 and an
    // unknown or missing symbol counts as the base unit.
    static float AnalysisPowerForString(std::string_view parameter);
    // Splits |num| into mantissa and unit exponent: 12,345 -> 12.345 with power 3; the sign is kept.
    static float AnalysisPowerForInt(float num, int& power);
    // The exponent of the unit num falls in, 38 when none does (0, negative, not finite, about 0.1
    // or less, 10^36 or more).
    static int GetUnitNumber(float num);
    static std::string GetUnitSymbol(float num);
    // The next higher unit's index or symbol; -1 or "" for the top unit or an unknown symbol.
    static int GetNewUnitSortNumber(std::string_view symbol);
    static std::string GetNewUnitSortSymbol(std::string_view symbol);

    // a += b in place (returns a); the top unit never carries and may exceed 999.
    static LN& AddBalance(LN& a, const LN& b);
    static LN Addition(const LN& a, const LN& b);
    // a -= b in place (returns a); a must not be smaller than b.
    static LN& SubBalance(LN& a, const LN& b);
    static LN Subtraction(const LN& a, const LN& b);
    // a *= multiply in place (returns a): each unit's product keeps one decimal, which lands in the
    // unit below as hundreds; the top unit saturates at 999.
    static LN& MultiplyBalance(LN& a, float multiply);
    static LN Multiplication(const LN& a, float multiply);
    // 1, -1 or 0 as a is greater than, smaller than or equal to b (both normalised).
    static int CompareTheSize(const LN& a, const LN& b);
    static int CompareTheSize(const LN& a, int b);

private:
    static const std::array<std::string, kUnits>& Symbols();
    static int UnitExponentIndex(float num);  // index of the unit, -1 if none
};

}  // namespace game
