/*
 * Turns the text of table cells into int, float or bool, giving none when a cell does not read as
 * that type. TryInt and TryFloat share Scan, which strips the decoration and keeps the digits as
 * text, so neither inherits the other's rounding or range. TryBool trims white space and compares
 * words, while TryDecimal skips Scan and takes plain digits with an optional sign. No state is
 * kept between calls.
 */
#include "game/data/TableCell.h"

#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

// The parts of a number cell once its decoration (white space, sign, parentheses, currency sign,
// group separators) is taken off: value = digits x 10^(exponent - fractionDigits), negated if negative.
struct ScannedNumber {
    bool negative = false;
    std::string digits;
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

constexpr std::string_view kCurrency = "\xC2\xA4";  // the invariant currency sign, in UTF-8

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Works left to right in one pass: decoration, digits, fraction, exponent, decoration. "12.50e3"
// gives digits "1250", fractionDigits 2 and exponent 3, so 1250 x 10^1 = 12500.
std::optional<ScannedNumber> Scan(std::string_view s) {
    ScannedNumber out;
    std::size_t i = 0;
    bool sign = false, paren = false, currency = false;

    // Leading decoration, in any order, each at most once.
    for (;;) {
        // A sign and a parenthesis exclude each other, as both set negative: "(5)" is -5, but
        // "(-5)" and "-(5)" are refused.
        if (i < s.size() && TableCell::IsWhite(s[i])) {
            ++i;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-') && !sign && !paren) {
            sign = true;
            out.negative = s[i] == '-';
            ++i;
        } else if (i < s.size() && s[i] == '(' && !sign && !paren) {
            paren = true;
            out.negative = true;
            ++i;
        } else if (!currency && s.substr(i).starts_with(kCurrency)) {
            currency = true;
            i += kCurrency.size();
        } else {
            break;
        }
    }

    bool anyDigit = false;
    // Commas count only after a first digit and before the point, and their spacing is not
    // checked: "1,234" and "12,34" both give 1234.
    while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && anyDigit))) {
        if (s[i] != ',') {
            out.digits.push_back(s[i]);
            anyDigit = true;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            out.digits.push_back(s[i]);
            ++out.fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "." and "-" do
    // not.
    if (!anyDigit) return std::nullopt;

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        // An exponent mark without digits, as in "5e" or "5e+", makes the whole cell unreadable.
        if (j >= s.size() || !IsDigit(s[j])) return std::nullopt;
        std::int64_t e = 0;
        while (j < s.size() && IsDigit(s[j])) {
            if (e < 1'000'000) e = e * 10 + (s[j] - '0');  // saturates far beyond any float's range
            ++j;
        }
        out.exponent = expNegative ? -e : e;
        i = j;
    }

    // Trailing decoration.
    bool closed = !paren;
    // The flags carry over from the leading loop, so "5-" reads as -5 but "-5-" stops at the
    // second sign.
    for (;;) {
        if (i < s.size() && TableCell::IsWhite(s[i])) {
            ++i;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-') && !sign && !paren) {
            sign = true;
            out.negative = s[i] == '-';
            ++i;
        } else if (i < s.size() && s[i] == ')' && paren && !closed) {
            closed = true;
            ++i;
        } else if (!currency && s.substr(i).starts_with(kCurrency)) {
            currency = true;
            i += kCurrency.size();
        } else {
            break;
        }
    }
    // Leftover text such as "12px" or an unclosed "(5" is refused rather than read in part.
    if (i != s.size() || !closed) return std::nullopt;
    return out;
}

}  // namespace

std::string_view TableCell::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> TableCell::TryInt(std::string_view cell) {
    auto n = Scan(cell);
    if (!n) return std::nullopt;
    std::string significant = n->digits;
    const std::size_t firstNonZero = significant.find_first_not_of('0');
    // Zero leaves before scaling, so "0.00" and "0e99" are 0 whatever their exponent.
    if (firstNonZero == std::string::npos) return 0;
    significant.erase(0, firstNonZero);

    const std::int64_t scale = n->exponent - n->fractionDigits;
    // Whole values written with a fraction are accepted: "12.00" has scale -2, and dropping two
    // zeros from "1200" leaves 12, while "12.50" is refused.
    if (scale < 0) {
        const auto drop = static_cast<std::size_t>(-scale);
        if (drop >= significant.size()) return std::nullopt;  // a non-zero value below 1
        if (significant.find_first_not_of('0', significant.size() - drop) != std::string::npos)
            return std::nullopt;  // a fraction that is not all zeros
        significant.resize(significant.size() - drop);
    } else {
        // Bounds the append before a huge exponent can allocate; a non-zero digit followed by more
        // than ten zeros cannot fit an int anyway.
        if (scale > 10) return std::nullopt;
        significant.append(static_cast<std::size_t>(scale), '0');
    }
    // Ten digits hold any int and always fit the 64-bit value, so the conversion below cannot
    // overflow.
    if (significant.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), value);
    if (n->negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> TableCell::TryFloat(std::string_view cell) {
    auto n = Scan(cell);
    if (!n) return std::nullopt;
    std::string text;
    if (n->negative) text.push_back('-');
    // The point is folded into the exponent, so "1,234.5" becomes "12345e-1" and is rounded to
    // float just once.
    text += n->digits;
    text += 'e';
    text += std::to_string(n->exponent - n->fractionDigits);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold is unreadable.
        const bool tiny = n->exponent - n->fractionDigits < 0;
        if (tiny) return n->negative ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> TableCell::TryBool(std::string_view cell) {
    const std::string_view t = Trim(cell);
    // Only the first argument is lowered, so the second must already be lower case.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(t, "true")) return true;
    if (equalsIgnoringCase(t, "false")) return false;
    return std::nullopt;
}

std::optional<int> TableCell::TryDecimal(std::string_view cell) {
    if (cell.empty()) return std::nullopt;
    std::string_view digits = cell;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    // Rejects a second sign, which from_chars would otherwise accept as in "+-5", along with
    // spaces and commas.
    for (char c : digits)
        if (!IsDigit(c)) return std::nullopt;
    // Read in 64 bits so that 2147483648 can be negated into the lowest int before the range test.
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace game
