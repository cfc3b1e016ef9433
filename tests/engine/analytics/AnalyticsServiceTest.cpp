#include "engine/analytics/AnalyticsService.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// Only a regular file is written: whatever else sits under the name is reported once and left alone,
// and nothing waits on it (a FIFO would block a plain open until a reader came).
TEST_F(AnalyticsServiceTest, AnythingButARegularFileIsLeftAloneWithoutWaiting) {
    const std::filesystem::path file = dir.path() / AnalyticsService::kFileName;
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        engine::World fresh;
        fresh.SetDataDirectory(dir.path());
        c.make(file);
        auto& analytics = fresh.Service<AnalyticsService>();
        EXPECT_FALSE(analytics.Deliver("engine", "A", nullptr));
        EXPECT_FALSE(analytics.Deliver("engine", "B", nullptr));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.lines[0];
        std::filesystem::remove_all(file);
    }
}

// The file is capped: a line that would pass the size moves the file to the one old name, and the
// same events always give the same two files.
TEST_F(AnalyticsServiceTest, TheFileRotatesAtAFixedSizeKeepingOneOldFile) {
    world.SetDataDirectory(dir.path());
    auto& analytics = world.Service<AnalyticsService>();
    const std::string one = AnalyticsService::FormatLine("engine", "E0", nullptr) + "\n";
    analytics.SetRotationBytes(3 * one.size());
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(analytics.Deliver("engine", "E" + std::to_string(i), nullptr));
    const auto read = [&](const char* name) {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto lines = [&](std::initializer_list<int> events) {
        std::string text;
        for (int e : events) text += AnalyticsService::FormatLine("engine", "E" + std::to_string(e), nullptr) + "\n";
        return text;
    };
    EXPECT_EQ(read(AnalyticsService::kFileName), lines({6, 7}));
    EXPECT_EQ(read(AnalyticsService::kOldFileName), lines({3, 4, 5}));
    EXPECT_LE(std::filesystem::file_size(dir.path() / AnalyticsService::kFileName), 3 * one.size());
}

}  // namespace
