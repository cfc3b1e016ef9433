/*
 * Checks what AnalyseTools::Send hands to the analytics receiver, by reading back the events the
 * fixture recorded. The first test covers how event names and parameters are put together. The
 * second covers events sent once: a mark in the preferences, under the event's full name, decides
 * whether a later send goes out.
 */
#include "game/data/AnalyseTools.h"

#include "game/data/DataTest.h"

using engine::AnalyticsParameters;
using game::AnalyseTools;

namespace {

using AnalyseToolsTest = data_test::DataTest;

TEST_F(AnalyseToolsTest, FullNamesJoinPrefixAndSubEvent) {
    AnalyseTools::Send("click", "setting", AnalyticsParameters{{"chapter", 4}});
    AnalyseTools::Send("GameWin", AnalyticsParameters{{"map", "level_city_1"}, {"time", 31.0}, {"ok", true}});
    // An empty sub-event adds no dash to the name, and leaving out the parameters gives null, not
    // an empty object.
    AnalyseTools::Send("rewardedVideo", "", false);
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].dump(), R"({"receiver":"engine","event":"click-setting","params":{"chapter":4}})");
    EXPECT_EQ(events[1]["params"].dump(), R"({"map":"level_city_1","time":31.0,"ok":true})");
    EXPECT_EQ(events[2].dump(), R"({"receiver":"engine","event":"rewardedVideo","params":null})");
}

TEST_F(AnalyseToolsTest, OnceOnlyEventsAreMarkedBeforeTheyAreSent) {
    AnalyseTools::Send("LoginTimes", "GameScene", AnalyticsParameters{{"data", "1"}}, true);
    EXPECT_EQ(prefs().GetInt("LoginTimes-GameScene"), 1);
    // Held back by the mark from the line above, so data "2" never shows up among the events.
    AnalyseTools::Send("LoginTimes", "GameScene", AnalyticsParameters{{"data", "2"}}, true);
    AnalyseTools::Send("LoginTimes", "GameScene", AnalyticsParameters{{"data", "3"}}, false);
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"LoginTimes-GameScene", "LoginTimes-GameScene"}));
    EXPECT_EQ(Events()[1]["params"]["data"], "3") << "a plain send is not held back by the mark";

    // The mark is kept even when no receiver can take the event.
    world.SetDataDirectory({});
    AnalyseTools::Send("BulletUnlockPanel", "open", true);
    EXPECT_EQ(prefs().GetInt("BulletUnlockPanel-open"), 1);
    world.SetDataDirectory(dir.path());
    // The receiver is back, but the mark was set while it was away, so this send is dropped and
    // the count stays at 2.
    AnalyseTools::Send("BulletUnlockPanel", "open", true);
    EXPECT_EQ(Events().size(), 2u);
}

}  // namespace
