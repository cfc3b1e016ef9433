/*
 * Handles amounts too large for an int as a list of groups, lowest first, where group i counts
 * units of 1000 to the power i and has the symbol at index i. Lists come from a float, from table
 * text such as "5^K.20^@" or from comma-separated cache text. Arithmetic works in place group by
 * group, passing carries and borrows to the next higher group, and ToText shortens the result for
 * display. The functions named after power and unit work on plain floats with the same symbols.
 */
#include "game/data/LargeNumberController.h"

#include "engine/core/SplitText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/World.h"
#include "game/data/TableCell.h"

namespace game {
namespace {

// An integer as the invariant integer parse reads it: white space around, an optional leading sign.
std::optional<int> ParseInteger(std::string_view text) {
    text = TableCell::Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

const std::array<std::string, LargeNumberController::kUnits>& LargeNumberController::Symbols() {
    // The position is the meaning: index i stands for 10 to the power 3i, and the three tables
    // below are built from this order. Moving a symbol would change what existing texts stand for.
    static const std::array<std::string, kUnits> symbols{"@", "K", "M", "G", "T", "P",
                                                         "E", "Z", "Y", "B", "N", "D"};
    return symbols;
}

const std::map<int, std::string>& LargeNumberController::Dic_UnitKeySort() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        for (int i = 0; i < kUnits; ++i)
            t[i] = Symbols()[static_cast<std::size_t>(i)];
        return t;
    }();
    return table;
}

const std::map<std::string, int>& LargeNumberController::Dic_UnitValueSort() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (int i = 0; i < kUnits; ++i)
            t[Symbols()[static_cast<std::size_t>(i)]] = i;
        return t;
    }();
    return table;
}

const std::map<std::string, int>& LargeNumberController::Dic_UnitPower() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> t;
        for (int i = 0; i < kUnits; ++i)
            t[Symbols()[static_cast<std::size_t>(i)]] = 3 * i;
        return t;
    }();
    return table;
}

LargeNumberController::LN LargeNumberController::Create() {
    LN out(kUnits);
    for (int i = 0; i < kUnits; ++i)
        out[static_cast<std::size_t>(i)].UnitSymbol = Symbols()[static_cast<std::size_t>(i)];
    return out;
}

LargeNumberController::LN LargeNumberController::ToScientificCountForFloat(float num) {
    LN out = Create();
    if (!std::isfinite(num)) return out;
    // The whole number nearest to the float's exact value, halves away from zero, in full digits.
    double whole = static_cast<double>(num);
    // Needed because "%.0f" alone would by default send halves to the even neighbour, turning 2.5
    // into 2 instead of 3. From 2 to the power 53 upwards a double has no fraction.
    if (std::abs(whole) < 9007199254740992.0) whole = std::round(whole);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    std::string digits = buf;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    // Also catches a small negative such as -0.4, which prints as "-0" and has lost its sign
    // above.
    if (digits == "0") return out;
    // Groups of three from the lowest; the top group carries the sign.
    std::vector<int> groups;
    for (std::size_t end = digits.size(); end > 0;) {
        // The top group may have fewer than three digits: "1234567" is cut into 567, 234 and 1.
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        groups.push_back(std::stoi(digits.substr(begin, end - begin)));
        end = begin;
    }
    if (negative) groups.back() = -groups.back();
    for (std::size_t i = 0; i < groups.size() && i < kUnits; ++i)
        out[i].UnitNumber = groups[i];
    return out;
}

std::string LargeNumberController::ToText(const LN& value) {
    int h = -1;
    for (int i = static_cast<int>(value.size()) - 1; i >= 0; --i) {
        if (value[static_cast<std::size_t>(i)].UnitNumber > 0) {
            h = i;
            break;
        }
    }
    // No group is above zero, so an empty, zero or wholly negative list shows as "0".
    if (h < 0) return "0";
    const ScientificCount& top = value[static_cast<std::size_t>(h)];
    std::string text = std::to_string(top.UnitNumber);
    const std::string symbol =
        h == 0 ? "" : (h < kUnits ? Symbols()[static_cast<std::size_t>(h)] : top.UnitSymbol);
    // Four digits or more leave no room for a fraction within the five characters allowed below.
    if (top.UnitNumber > 999) return text + symbol;
    if (h >= 1 && value[static_cast<std::size_t>(h - 1)].UnitNumber > 0) {
        char frac[16];
        // Leading zeros carry the place value: 1 K and 5 must show as "1.005K", not "1.5K".
        std::snprintf(frac, sizeof frac, "%03d", value[static_cast<std::size_t>(h - 1)].UnitNumber);
        std::string fraction = frac;
        // Cuts, without rounding, until number, point and fraction fit in five characters: 1 with
        // 234 gives "1.234", 12 with 349 gives "12.34" and 123 with 456 gives "123.4".
        while (!fraction.empty() && text.size() + 1 + fraction.size() >= 6)
            fraction.pop_back();
        // Keeps at least one digit, so 123 with 45, already cut to "0", shows as "123.0".
        while (fraction.size() >= 2 && fraction.back() == '0')
            fraction.pop_back();
        if (!fraction.empty()) text += "." + fraction;
    }
    return text + symbol;
}

std::string LargeNumberController::ScientificCountToText(std::string* text, const LN& value) {
    std::string s = ToText(value);
    if (text) *text = s;
    return s;
}

std::optional<LargeNumberController::LN> LargeNumberController::ToScientificCountForTemp(
    std::string_view value, bool random) {
    std::map<std::string, int> counts;
    for (std::string_view part : engine::SplitText(value, ".")) {
        const auto pieces = engine::SplitText(part, "^");
        // A single part without "^" makes the whole text invalid; nothing is returned half read.
        if (pieces.size() < 2) return std::nullopt;
        auto count = ParseInteger(pieces[0]);
        if (!count) return std::nullopt;
        int c = *count;
        if (random) {
            engine::World* world = engine::World::CurrentOrNull();
            engine::Random& rng = world ? world->random() : engine::Random::Shared();
            // Each unit is drawn separately, and a count of 0 or below becomes 0 without using up
            // a random number.
            c = c > 0 ? rng.Range(0, c) : 0;
        }
        // emplace does not overwrite, so a symbol given twice is detected here and refused.
        if (!counts.emplace(std::string(pieces[1]), c).second) return std::nullopt;
    }
    LN out = Create();
    // Matching is by symbol, so the parts may come in any order; units not mentioned stay as
    // Create made them, and unknown symbols are ignored.
    for (auto& unit : out)
        if (auto it = counts.find(unit.UnitSymbol); it != counts.end()) unit.UnitNumber = it->second;
    return out;
}

std::optional<LargeNumberController::LN> LargeNumberController::ToScientificCountForCache(
    std::string_view value) {
    const auto pieces = engine::SplitText(value, ",");
    // Fewer pieces than units are accepted, so the list can be shorter than the one Create makes;
    // this is why the arithmetic goes by the actual sizes.
    if (pieces.size() > kUnits) return std::nullopt;
    LN out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto n = ParseInteger(pieces[i]);
        if (!n) return std::nullopt;
        out.push_back(ScientificCount{Symbols()[i], *n, 0});
    }
    return out;
}

float LargeNumberController::AnalysisPowerForString(std::string_view parameter) {
    const auto pieces = engine::SplitText(parameter, "^");
    const float x = TableCell::TryFloat(pieces[0]).value_or(0.0f);
    int power = 0;
    // "1.5^M" finds power 6 and gives 1500000. Without a symbol, or with an unknown one, the power
    // stays 0 and the number is returned as it is.
    if (pieces.size() > 1)
        if (auto it = Dic_UnitPower().find(std::string(pieces[1])); it != Dic_UnitPower().end())
            power = it->second;
    return static_cast<float>(x * std::pow(10.0, power));
}

int LargeNumberController::UnitExponentIndex(float num) {
    // Tested first because the logarithm below has no usable value for these.
    if (!std::isfinite(num) || num <= 0) return -1;
    const double l = std::log10(static_cast<double>(num));
    if (l >= 36 || l <= -2) return -1;
    // 1500 has a logarithm of about 3.18, so e is 3 and the index 1. Truncation lets 0.5 (about
    // -0.3) land in group 0, while 0.05 (about -1.3) gives -1 and matches no group.
    const int e = static_cast<int>(l);  // truncated towards zero
    for (int i = 0; i < kUnits; ++i)
        if (3 * i <= e && e < 3 * i + 3) return i;
    return -1;
}

int LargeNumberController::GetUnitNumber(float num) {
    const int i = UnitExponentIndex(num);
    // 38 lies above the highest unit power, 33, and so marks a number without a unit.
    return i < 0 ? 38 : 3 * i;
}

std::string LargeNumberController::GetUnitSymbol(float num) {
    const int i = UnitExponentIndex(num);
    return i < 0 ? "\xE2\x88\x9E" : Symbols()[static_cast<std::size_t>(i)];
}

float LargeNumberController::AnalysisPowerForInt(float num, int& power) {
    // The unit lookup refuses negatives, so the sign is taken off here and put back at the end:
    // -2500000 gives power 6 and -2.5.
    const float magnitude = std::abs(num);
    power = GetUnitNumber(magnitude);
    const float newNum = static_cast<float>(magnitude / std::pow(10.0, power));
    return num < 0 ? -newNum : newNum;
}

int LargeNumberController::GetNewUnitSortNumber(std::string_view symbol) {
    auto it = Dic_UnitValueSort().find(std::string(symbol));
    // The highest unit has no successor and gives the same -1 as an unknown symbol.
    if (it == Dic_UnitValueSort().end() || it->second >= kUnits - 1) return -1;
    return it->second + 1;
}

std::string LargeNumberController::GetNewUnitSortSymbol(std::string_view symbol) {
    const int next = GetNewUnitSortNumber(symbol);
    return next < 0 ? std::string() : Symbols()[static_cast<std::size_t>(next)];
}

LargeNumberController::LN& LargeNumberController::AddBalance(LN& a, const LN& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int s = a[i].UnitNumber + b[i].UnitNumber;
        // Going upwards lets a carry reach the next group before that group is summed: 600 + 700
        // leaves 300 and carries 1. One carry is enough while groups are below 1000, as 999 + 999
        // + 1 is 1999. The top group keeps its full sum.
        if (s >= 1000 && i + 1 < a.size()) {
            a[i + 1].UnitNumber += 1;
            s -= 1000;
        }
        a[i].UnitNumber = s;
    }
    return a;
}

LargeNumberController::LN LargeNumberController::Addition(const LN& a, const LN& b) {
    LN copy = a;
    return AddBalance(copy, b);
}

LargeNumberController::LN& LargeNumberController::SubBalance(LN& a, const LN& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool top = i + 1 == a.size();
        if (b[i].UnitNumber > 0) {
            const int r = a[i].UnitNumber - b[i].UnitNumber;
            if (r >= 0) {
                a[i].UnitNumber = r;
            } else if (!top) {
                // Borrows one from the next group: 1 K and 200 minus 500 gives -300 here, stored
                // as 700, and leaves 0 K.
                a[i + 1].UnitNumber -= 1;
                a[i].UnitNumber = r + 1000;
            }
        } else if (a[i].UnitNumber < 0 && !top) {
            a[i + 1].UnitNumber -= 1;
            a[i].UnitNumber += 1000;
        }
    }
    return a;
}

LargeNumberController::LN LargeNumberController::Subtraction(const LN& a, const LN& b) {
    LN copy = a;
    return SubBalance(copy, b);
}

LargeNumberController::LN& LargeNumberController::MultiplyBalance(LN& a, float multiply) {
    // The index of the top group, size minus 1, would wrap around for an empty list.
    if (a.empty()) return a;
    for (std::size_t i = a.size(); i-- > 0;) {
        // The products are set aside in number and the groups cleared, so that the second pass can
        // build them up from carries.
        a[i].number = static_cast<float>(a[i].UnitNumber) * multiply;
        a[i].UnitNumber = 0;
    }
    const std::size_t top = a.size() - 1;
    for (std::size_t j = 0; j <= top; ++j) {
        // One decimal, rounded half away from zero: W the whole part, t the tenths digit.
        const std::int64_t tenths = std::llround(static_cast<double>(a[j].number) * 10.0);
        const std::int64_t W = tenths / 10;
        const std::int64_t t = tenths % 10;
        if (j == 0) {
            // The thousands move up: 800 times 2 is 1600, which leaves 600 and adds 1 to the next
            // group.
            if (top >= 1) a[1].UnitNumber += static_cast<int>(W / 1000);
            a[0].UnitNumber = static_cast<int>(W % 1000);
            continue;
        }
        // There is no higher group to carry into, so the top one is capped at 999.
        if (j == top && W >= 1000) {
            a[j].UnitNumber = 999;
            continue;
        }
        if (j < top) a[j + 1].UnitNumber += static_cast<int>(W / 1000);
        // Joins this group's part, its tenths as hundreds of the group below, and what that group
        // already holds. For 5.7 above 600 this is 5000 + 700 + 600 = 6300, split again into 6 and
        // 300.
        const std::int64_t d = (W % 1000) * 1000 + t * 100 + a[j - 1].UnitNumber;
        // Added, not assigned, since the group may already hold a carry from the one below.
        a[j].UnitNumber += static_cast<int>(d / 1000);
        a[j - 1].UnitNumber = static_cast<int>(d % 1000);
    }
    return a;
}

LargeNumberController::LN LargeNumberController::Multiplication(const LN& a, float multiply) {
    LN copy = a;
    return MultiplyBalance(copy, multiply);
}

int LargeNumberController::CompareTheSize(const LN& a, const LN& b) {
    const std::size_t n = std::min(a.size(), b.size());
    // The highest differing group decides, which is right only while each lower group stays below
    // 1000. Groups beyond the shorter list are not compared.
    for (std::size_t i = n; i-- > 0;) {
        if (a[i].UnitNumber > b[i].UnitNumber) return 1;
        if (a[i].UnitNumber < b[i].UnitNumber) return -1;
    }
    return 0;
}

int LargeNumberController::CompareTheSize(const LN& a, int b) {
    // The int passes through a float, which holds whole numbers exactly up to 16777216; larger
    // ones may be rounded before the comparison.
    return CompareTheSize(a, ToScientificCountForFloat(static_cast<float>(b)));
}

}  // namespace game
