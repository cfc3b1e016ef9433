/*
 * Sends events through the analytics service and reads back the log file it writes, one JSON
 * object per line. The first test fixes the exact text of those lines, including parameter order
 * and types. The second shows that a delivery which can't be written returns false instead of
 * failing the caller, and that the service recovers once the data directory is usable.
 */
#include "engine/analytics/AnalyticsService.h"

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Harness.h"

using engine::AnalyticsParameters;
using engine::AnalyticsService;

namespace {

class AnalyticsServiceTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;

    // Reads the whole file again on each call. A file that does not exist gives an empty vector,
    // not an error.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::ifstream in(dir.path() / AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
};

TEST_F(AnalyticsServiceTest, WritesOneObjectPerDeliveryWithParametersInOrderAndTyped) {
    world.SetDataDirectory(dir.path());
    auto& analytics = world.Service<AnalyticsService>();
    AnalyticsParameters params{{"map", "level_city_1"}, {"chapter", 1003}, {"time", 42.5}, {"result", true}};
    params.Set("chapter", 3);  // replaced in place: keeps its position
    analytics.CustomEvent("GameWin", &params);
    analytics.CustomEvent("regNotifyLanuch", nullptr);
    EXPECT_TRUE(analytics.Deliver("host", "AnalyticsCustom", &params));

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Compared as text, not as parsed JSON, because parsing would hide a change in key order or
    // spacing.
    EXPECT_EQ(
        lines[0],
        R"({"receiver":"engine","event":"GameWin","params":{"map":"level_city_1","chapter":3,"time":42.5,"result":true}})");
    EXPECT_EQ(lines[1], R"({"receiver":"engine","event":"regNotifyLanuch","params":null})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["receiver"], "host");
}

TEST_F(AnalyticsServiceTest, NeverFailsTowardsTheCaller) {
    testing_support::LogCapture log;
    auto& analytics = world.Service<AnalyticsService>();
    // This has to come before any SetDataDirectory call.
    EXPECT_FALSE(analytics.Deliver("engine", "NoDirectory", nullptr)) << "no data directory: dropped";

    // A data directory that is a file cannot hold the log: reported once, then dropped quietly.
    std::ofstream(dir.path() / "blocked") << "x";
    world.SetDataDirectory(dir.path() / "blocked");
    EXPECT_FALSE(analytics.Deliver("engine", "A", nullptr));
    EXPECT_FALSE(analytics.Deliver("engine", "B", nullptr));
    // The capture has been open since the start, so this single line accounts for all three failed
    // deliveries.
    EXPECT_EQ(log.lines.size(), 1u);

    // Text that is not UTF-8 is written with replacement characters, and the directory may change.
    world.SetDataDirectory(dir.path());
    // The byte FF cannot occur in UTF-8. It must come back as EF BF BD, the encoding of U+FFFD.
    AnalyticsParameters params{{"name", std::string("bad\xFF")}};
    EXPECT_TRUE(analytics.Deliver("engine", "Bytes", &params));
    const auto lines = Lines();
    // Only the successful delivery left a line; the dropped ones are not written later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["name"], "bad\xEF\xBF\xBD");
}

}  // namespace
