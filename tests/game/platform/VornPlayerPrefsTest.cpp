/*
 * Checks a key-value store held as one JSON object, on plain instances without a world. Setters
 * replace a member whatever its kind, while getters check the kind and range and otherwise give
 * the default. Text leaves through ToJson and comes back through Serialize, which parses it and
 * keeps the old content when that fails.
 */
#include "game/platform/VornPlayerPrefs.h"

#include <cmath>
#include <limits>
#include <string>

#include "support/Harness.h"

namespace {

using game::VornPlayerPrefs;

TEST(VornPlayerPrefsTest, GettersAnswerOnlyForTheirJsonKind) {
    VornPlayerPrefs prefs;
    prefs.SetInt("gold", 200);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("name", "勇者");
    EXPECT_TRUE(prefs.HasKey("gold"));
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetInt("gold"), 200);
    EXPECT_EQ(prefs.GetFloat("gold"), 200.0f) << "an integer is a number too";
    EXPECT_EQ(prefs.GetString("gold", "none"), "none");
    // A fraction is not cut to an integer; the default comes back.
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.GetString("name"), "勇者");
    EXPECT_EQ(prefs.GetInt("name"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");

    prefs.SetString("gold", "lots");  // a setter replaces the member, whatever its kind
    EXPECT_EQ(prefs.GetInt("gold", -1), -1);
    prefs.SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f) << "refused, the old value kept";
    prefs.Clear();
    EXPECT_FALSE(prefs.HasKey("name"));
    EXPECT_EQ(prefs.ToJson(), "{}");
}

TEST(VornPlayerPrefsTest, TextRoundTripsAndBadTextChangesNothing) {
    VornPlayerPrefs prefs;
    prefs.SetInt("level", 3);
    // Quotes and a line break must be escaped in the text to survive the trip.
    prefs.SetString("say", "\"quoted\"\n");
    VornPlayerPrefs copy;
    ASSERT_TRUE(copy.Serialize(prefs.ToJson()));
    EXPECT_EQ(copy.GetInt("level"), 3);
    EXPECT_EQ(copy.GetString("say"), "\"quoted\"\n");

    testing_support::LogCapture log;
    // A top level that is not an object, cut-off text, a number too large for a double, and
    // extreme nesting; each logs one line.
    for (const std::string& bad : {std::string("[1, 2]"), std::string("{\"a\": "), std::string("{\"a\": 1e999}"),
                                   std::string(100000, '[') + std::string(100000, ']')}) {
        EXPECT_FALSE(copy.Serialize(bad));
        EXPECT_EQ(copy.GetInt("level"), 3);
    }
    EXPECT_EQ(log.lines.size(), 4u);
    // An int ends at 2147483647 and a float near 3.4e38, so both members load but neither can be
    // read as asked.
    ASSERT_TRUE(copy.Serialize(R"({"big": 3000000000, "f": 1e300})"));
    EXPECT_EQ(copy.GetInt("big", -1), -1) << "beyond an int: the default, never a wrapped value";
    EXPECT_EQ(copy.GetFloat("f", -1.0f), -1.0f);
}

}  // namespace
