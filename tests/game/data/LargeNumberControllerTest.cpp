/*
 * Pins a big-number type that keeps a value as units of a thousand, lowest first, each with a
 * number and a symbol. Units and Numbers translate between that type and plain int lists, so that
 * expectations stay short. The tests follow values from floats and text into units, through
 * carrying and borrowing, and back out as display text. The values used reach twelve units, from
 * "@" up to "D", and the top one is checked for addition, multiplication and floats too large to
 * fit.
 */
#include "game/data/LargeNumberController.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using game::LargeNumberController;
using LN = LargeNumberController::LN;

namespace {

// A value from its units, lowest first.
LN Units(std::vector<int> units) {
    // The list must not be longer than what Create makes, since the index is not checked here;
    // units beyond the list keep their initial state.
    LN v = LargeNumberController::Create();
    for (std::size_t i = 0; i < units.size(); ++i)
        v[i].UnitNumber = units[i];
    return v;
}
std::vector<int> Numbers(const LN& v) {
    std::vector<int> out;
    for (const auto& u : v)
        out.push_back(u.UnitNumber);
    // High zero units are dropped but one is left, so zero reads as {0}; zeros below a filled unit
    // stay, as in {0, 5, 3}.
    while (out.size() > 1 && out.back() == 0)
        out.pop_back();
    return out;
}

TEST(LargeNumberControllerTest, TextOfValues) {
    struct Case {
        float value;
        const char* text;
    };
    // Four digits are shown and the rest is cut, not rounded: 12345 gives 12.34K and 123456 gives
    // 123.4K. The fraction comes from the next lower unit alone, so 1000999, whose K unit is 0, is
    // plain 1M. 12005 keeps a ".0" because its lower unit is not zero, whereas 5000 has none.
    const Case cases[] = {{0, "0"},          {999, "999"},      {1000, "1K"},       {5000, "5K"},
                          {1234, "1.234K"},  {12345, "12.34K"}, {123456, "123.4K"}, {1500, "1.5K"},
                          {1005, "1.005K"},  {12005, "12.0K"},  {123005, "123.0K"}, {1000999, "1M"},
                          {2500000, "2.5M"}, {5000123, "5M"},   {1.5e9f, "1.5G"},   {0.4f, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(LargeNumberController::ToText(LargeNumberController::ToScientificCountForFloat(c.value)),
                  c.text)
            << c.value;
    // The 500 in the unit below does not show once the top number has four digits.
    LN top = Units({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 1000});
    EXPECT_EQ(LargeNumberController::ToText(top), "1000D") << "1000 D and more: the top unit's number";
    std::string shown;
    // The text comes back twice, as the return value and through the pointer.
    EXPECT_EQ(LargeNumberController::ScientificCountToText(&shown, Units({0, 7})), "7K");
    EXPECT_EQ(shown, "7K");
}

TEST(LargeNumberControllerTest, FromFloats) {
    EXPECT_EQ(Numbers(LargeNumberController::ToScientificCountForFloat(0)), std::vector<int>{0});
    EXPECT_EQ(Numbers(LargeNumberController::ToScientificCountForFloat(999999)),
              (std::vector<int>{999, 999}));
    EXPECT_EQ(Numbers(LargeNumberController::ToScientificCountForFloat(1234567)),
              (std::vector<int>{567, 234, 1}));
    // Unlike the half-to-even rounding of the preferences, 2.5 goes up to 3 here.
    EXPECT_EQ(Numbers(LargeNumberController::ToScientificCountForFloat(2.5f)), std::vector<int>{3})
        << "half away";
    // 2^120 = 1,329,227,995,784,915,872,903,807,060,280,344,576: the group of 10^36 is dropped.
    const LN huge = LargeNumberController::ToScientificCountForFloat(std::ldexp(1.0f, 120));
    EXPECT_EQ(Numbers(huge), (std::vector<int>{576, 344, 280, 60, 807, 903, 872, 915, 784, 995, 227, 329}));
    EXPECT_EQ(huge[0].UnitSymbol, "@");
    EXPECT_EQ(huge[11].UnitSymbol, "D");
}

TEST(LargeNumberControllerTest, Arithmetic) {
    EXPECT_EQ(Numbers(LargeNumberController::Addition(Units({999}), Units({1}))), (std::vector<int>{0, 1}));
    LN all = Units(std::vector<int>(12, 999));
    // Adding 1 to 999 in every unit carries through all eleven lower ones, and the top is left at
    // 1000. The first argument is changed in place.
    LargeNumberController::AddBalance(all, Units({1}));
    EXPECT_EQ(all[11].UnitNumber, 1000) << "no carry out of D";
    EXPECT_EQ(all[0].UnitNumber, 0);
    EXPECT_EQ(Numbers(LargeNumberController::Subtraction(Units({0, 1}), Units({1}))), std::vector<int>{999});
    // 1,000,005 - 6 = 999,999: the borrow has to pass through the empty middle unit.
    EXPECT_EQ(Numbers(LargeNumberController::Subtraction(Units({5, 0, 1}), Units({6}))),
              (std::vector<int>{999, 999}));

    const LN a = Units({999});
    // 999 * 2 = 1998, which leaves 998 and carries 1.
    EXPECT_EQ(Numbers(LargeNumberController::Multiplication(a, 2)), (std::vector<int>{998, 1}));
    EXPECT_EQ(Numbers(a), std::vector<int>{999}) << "the operand is unchanged";
    // 1K times 1.234 gives 1200, not 1234, while 2K times 1.25 gives 2500. This fits a unit's
    // product being held to one decimal (1.2 and 2.5) before its fraction moves down; shortening
    // the factor itself to 1.2 would give 2400.
    EXPECT_EQ(Numbers(LargeNumberController::Multiplication(Units({0, 1}), 1.234f)),
              (std::vector<int>{200, 1}));
    EXPECT_EQ(Numbers(LargeNumberController::Multiplication(Units({0, 2}), 1.25f)),
              (std::vector<int>{500, 2}));
    // Multiplication stops the top unit at 999, whereas addition above lets it reach 1000.
    EXPECT_EQ(LargeNumberController::Multiplication(Units(std::vector<int>(12, 999)), 2)[11].UnitNumber, 999)
        << "the top unit saturates";

    EXPECT_EQ(LargeNumberController::CompareTheSize(Units({5, 5}), Units({5, 5})), 0);
    // The highest filled unit decides, so 1000 beats 999 although its lowest unit is smaller.
    EXPECT_EQ(LargeNumberController::CompareTheSize(Units({0, 1}), Units({999})), 1);
    EXPECT_EQ(LargeNumberController::CompareTheSize(Units({999}), 1000), -1);
}

TEST(LargeNumberControllerTest, UnitsAndParsing) {
    EXPECT_EQ(LargeNumberController::GetUnitSymbol(0), "\xE2\x88\x9E");
    EXPECT_EQ(LargeNumberController::GetUnitNumber(0.5f), 0);
    // Values at both ends of the scale, 0.05 and 1e37, give the same 38.
    EXPECT_EQ(LargeNumberController::GetUnitNumber(0.05f), 38);
    EXPECT_EQ(LargeNumberController::GetUnitNumber(12345), 3);
    EXPECT_EQ(LargeNumberController::GetUnitNumber(1e37f), 38);
    EXPECT_EQ(LargeNumberController::GetUnitSymbol(2.5e6f), "M");
    int power = 0;
    // The sign stays with the scaled number and the power of ten goes out through the second
    // argument: -12345 is -12.345 * 10^3.
    EXPECT_FLOAT_EQ(LargeNumberController::AnalysisPowerForInt(-12345, power), -12.345f);
    EXPECT_EQ(power, 3);
    EXPECT_FLOAT_EQ(LargeNumberController::AnalysisPowerForString("1.5^K"), 1500);
    EXPECT_FLOAT_EQ(LargeNumberController::AnalysisPowerForString("x^M"), 0);
    EXPECT_EQ(LargeNumberController::GetNewUnitSortSymbol("K"), "M");
    EXPECT_EQ(LargeNumberController::GetNewUnitSortSymbol("D"), "");
    // -1 is the answer both for the last symbol, which has no successor, and for an unknown one.
    EXPECT_EQ(LargeNumberController::GetNewUnitSortNumber("D"), -1);
    EXPECT_EQ(LargeNumberController::GetNewUnitSortNumber("?"), -1);

    // A dot separates the entries and ^ splits number from symbol. The text may name the highest
    // unit first, yet the result is lowest first, with 0 in the unit not named.
    auto table = LargeNumberController::ToScientificCountForTemp("3^M.5^K", false);
    ASSERT_TRUE(table);
    EXPECT_EQ(Numbers(*table), (std::vector<int>{0, 5, 3}));
    EXPECT_FALSE(LargeNumberController::ToScientificCountForTemp("3^M.5^M", false)) << "a symbol twice";
    // The dot splits this into "3" and "5^K", and the first part has no symbol.
    EXPECT_FALSE(LargeNumberController::ToScientificCountForTemp("3.5^K", false)) << "no ^";
    EXPECT_FALSE(LargeNumberController::ToScientificCountForTemp("x^K", false));
    // The cached form lists bare numbers, lowest unit first, and yields as many units as it lists:
    // 200 and 5 make 5.2K.
    auto cache = LargeNumberController::ToScientificCountForCache("200,5");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->size(), 2u);
    EXPECT_EQ(LargeNumberController::ToText(*cache), "5.2K");
    // Thirteen numbers are one more than the units from "@" to "D".
    EXPECT_FALSE(LargeNumberController::ToScientificCountForCache("1,2,3,4,5,6,7,8,9,10,11,12,13"));
    EXPECT_FALSE(LargeNumberController::ToScientificCountForCache("1,x"));
}

}  // namespace
