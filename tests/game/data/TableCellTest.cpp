/*
 * Fixes how the text of a table cell becomes an int, float, bool or enum value. The Try forms give
 * nullopt for an unreadable cell, and the plain forms fall back to 0, false or None. Numbers are
 * read leniently, with blanks, group commas, an exponent or brackets for a negative, while enum
 * names must match exactly.
 */
#include "game/data/TableCell.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/data/SightType.h"
#include "game/data/WeaponType.h"

using game::SightType;
using game::TableCell;
using game::WeaponType;

namespace {

struct IntCase {
    std::string cell;
    std::optional<int> value;
};

TEST(TableCellTest, IntCellsAreReadLeniently) {
    // A fraction is accepted if it is zero and refused otherwise, never rounded, and one sign is
    // allowed, so "-(5)" fails. The literal with a sign before 12 is split in two because a hex
    // escape takes in every hex digit that follows it.
    const IntCase cases[] = {
        {"1", 1},
        {"1,000", 1000},
        {"(5)", -5},
        {"2.0", 2},
        {"2.5", std::nullopt},
        {"  -7 ", -7},
        {"7-", -7},
        {"+3", 3},
        {"1e3", 1000},
        {"1.5E1", 15},
        {"\xC2\xA4"
         "12",
         12},
        {"12\xC2\xA4", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"0.000", 0},
        {"a", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt},
        {",5", std::nullopt},
        {"(5", std::nullopt},
        {"-(5)", std::nullopt},
        {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TableCell::TryInt(c.cell), c.value) << '"' << c.cell << '"';
        // Int gives 0 both for a real zero and for an unreadable cell, so TryInt is needed to tell
        // them apart.
        EXPECT_EQ(TableCell::Int(c.cell), c.value.value_or(0)) << '"' << c.cell << '"';
    }
}

TEST(TableCellTest, FloatCellsAreReadLeniently) {
    EXPECT_EQ(TableCell::Float("2.5"), 2.5f);
    EXPECT_EQ(TableCell::Float(" 1,234.5 "), 1234.5f);
    EXPECT_EQ(TableCell::Float("(0.25)"), -0.25f);
    EXPECT_EQ(TableCell::Float("1.5e-3"), 1.5e-3f);
    EXPECT_EQ(TableCell::Float(".5"), 0.5f);
    EXPECT_EQ(TableCell::Float("x"), 0.0f);
    EXPECT_FALSE(TableCell::TryFloat("1e60")) << "beyond a float";
    // Group commas are tolerated, but a second decimal point is not.
    EXPECT_FALSE(TableCell::TryFloat("2,5.0.1"));
}

TEST(TableCellTest, BoolCellsAcceptTrueAndFalseInAnyCase) {
    EXPECT_TRUE(TableCell::Bool("True"));
    EXPECT_TRUE(TableCell::Bool("tRUE"));
    EXPECT_TRUE(TableCell::Bool("  true\n"));
    EXPECT_FALSE(TableCell::Bool("False"));
    EXPECT_EQ(TableCell::TryBool("FALSE"), false);
    EXPECT_FALSE(TableCell::Bool("1"));
    // Bool above reads "1" as plain false; here it shows as unreadable, unlike "FALSE".
    EXPECT_EQ(TableCell::TryBool("1"), std::nullopt);
    EXPECT_EQ(TableCell::TryBool("yes"), std::nullopt);
}

TEST(TableCellTest, EnumCellsTakeExactNamesOrNumbers) {
    EXPECT_EQ(TableCell::Enum<WeaponType>("Sniper"), WeaponType::Sniper);
    EXPECT_EQ(TableCell::Enum<WeaponType>("sniper"), WeaponType::None);
    EXPECT_EQ(TableCell::Enum<WeaponType>("2"), WeaponType::Sniper);
    // Blanks are not trimmed for an enum name, in contrast to numbers and bools.
    EXPECT_EQ(TableCell::Enum<WeaponType>(" Sniper"), WeaponType::None);
    EXPECT_EQ(TableCell::Enum<SightType>("unfollow"), SightType::unfollow);
    EXPECT_EQ(TableCell::Enum<SightType>("-1"), SightType::None);
    EXPECT_EQ(TableCell::Enum<SightType>("HIPSHOT"), SightType::None);
    // 9 can be cast to the enumeration, but no declared value has that number.
    EXPECT_FALSE(TableCell::IsDeclared(static_cast<SightType>(9)));
}

}  // namespace
