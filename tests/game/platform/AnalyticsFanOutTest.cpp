/*
 * Follows one analytics event from the application facade to four receivers, each of which logs it
 * in its own form. The tests read the shared log back, filtered by event name, and also look at
 * the host bridge's recorded calls. The text helpers behind the host's flat argument are checked
 * directly, as is the start-up of the design receiver and the publisher.
 */
#include "game/platform/VornAnalyticsCustom.h"

#include "game/platform/LocalGameAnalytics.h"
#include "game/platform/PlatformTest.h"

using engine::AnalyticsParameters;

namespace {

using AnalyticsFanOutTest = platform_test::PlatformTest;

TEST_F(AnalyticsFanOutTest, OneEventReachesEveryReceiverInItsOwnShape) {
    auto* app = App();
    // One value of each kind, because text, integer, fraction and boolean are where the receivers'
    // forms differ.
    const AnalyticsParameters params{
        {"action", "fail"}, {"reason", "cancel"}, {"n", 3}, {"t", 0.5}, {"ok", true}};
    app->EngineAnalyticsCustom("rewardedVideoFail", &params);

    // An empty receiver name selects every receiver; the indexes below rely on the order in which
    // they write: engine, host, design, strings.
    const auto all = Events("", "rewardedVideoFail");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(
        all[0].dump(),
        R"({"receiver":"engine","event":"rewardedVideoFail","params":{"action":"fail","reason":"cancel","n":3,"t":0.5,"ok":true}})");
    // The host gets one flat string with names and values alternating, and a boolean is spelled
    // True with a capital.
    EXPECT_EQ(
        all[1].dump(),
        R"({"receiver":"host","event":"rewardedVideoFail","args":"action,fail,reason,cancel,n,3,t,0.5,ok,True"})");
    EXPECT_EQ(
        all[2].dump(),
        R"({"receiver":"design","event":"rewardedVideoFail","params":{"action":"fail","reason":"cancel","n":3,"t":0.5,"ok":true}})");
    EXPECT_EQ(
        all[3].dump(),
        R"({"receiver":"strings","event":"rewardedVideoFail","params":{"action":"fail","reason":"cancel","n":"3","t":"0.5","ok":"True"}})");
}

TEST_F(AnalyticsFanOutTest, AnEventWithoutParametersHasNoSecondHostArgumentAndIsBareElsewhere) {
    auto* app = App();
    app->EngineAnalyticsCustom("Unlock_98k", nullptr);
    for (const auto& e : Events("", "Unlock_98k")) {
        const char* member = e["receiver"] == "host" ? "args" : "params";
        EXPECT_EQ(e[member], nullptr) << e.dump();
    }
    // The loop above would pass on an empty log, so the count proves that all four receivers were
    // reached.
    EXPECT_EQ(Events("", "Unlock_98k").size(), 4u);
    const auto& call = Host().calls().back();
    EXPECT_EQ(call.method, "AnalyticsCustom");
    EXPECT_EQ(call.arguments.size(), 1u) << "no second argument without a map";
}

TEST_F(AnalyticsFanOutTest, FlatTextJoinsNamesAndValuesWithSingleCommas) {
    using game::VornAnalyticsCustom;
    EXPECT_EQ(VornAnalyticsCustom::FlatText(AnalyticsParameters{{"action", "fail"}, {"reason", "cancel"}}),
              "action,fail,reason,cancel");
    EXPECT_EQ(VornAnalyticsCustom::FlatText(AnalyticsParameters{{"a", 1}, {"b", "x"}}), "a,1,b,x");
    EXPECT_EQ(VornAnalyticsCustom::FlatText(AnalyticsParameters{}), "");
    // A whole double loses its fraction in the flat text, whereas the engine's JSON keeps 31.0.
    EXPECT_EQ(VornAnalyticsCustom::ValueText(31.0), "31");
    EXPECT_EQ(VornAnalyticsCustom::ValueText(-2), "-2");
}

TEST_F(AnalyticsFanOutTest, TheGameAnalyticsSdkGetsItsDimensionsBeforeThePublisherStarts) {
    App();
    // Creating the application does not start the publisher; that happens in the first frame.
    EXPECT_EQ(publisher->inits, 0);
    Steps(1);
    EXPECT_EQ(publisher->inits, 1);
    auto& design = static_cast<game::LocalGameAnalytics&>(game::PlatformSdks::Get().GameAnalytics());
    const std::vector<std::string> expected = {"ctrl", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                               "A",    "B", "C", "D", "E", "F", "G", "H", "I"};
    EXPECT_EQ(design.dimensions(), expected);
}

}  // namespace
