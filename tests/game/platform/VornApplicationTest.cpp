/*
 * Checks VornApplication against a hand-driven network, publisher and desktop host. Most tests
 * follow one video: a completion is handed over, the network's notifications are sent in a chosen
 * order, and frames are stepped to see when the completion runs and with which value. The rest
 * cover the pause during an ad, vibration, availability, remote values and the notification
 * answer. Preferences and remote values that start-up reads must be set before the first App()
 * call, as the application comes up there.
 */
#include "game/platform/VornApplication.h"

#include "engine/audio/AudioListener.h"
#include "game/platform/PlatformTest.h"
#include "game/services/Haptics.h"

using game::VornApplication;

namespace {

class VornApplicationTest : public platform_test::PlatformTest {
protected:
    // Records every completion.
    std::vector<bool> results;
    // Every call is kept, so the size proves that a video completes exactly once.
    VornApplication::Completed Watch() {
        return [this](bool rewarded) { results.push_back(rewarded); };
    }
    // Shows a video and lets it open and close, as a network does.
    void ShowAndClose(VornApplication* app) {
        app->ShowIncentivizedAdForTag("Gift_Online", Watch());
        ads->Opened();
        // Half a second passes while the video is open; the 2 s wait for a reward is counted from
        // the close, so this time does not shorten it.
        Steps(30);
        ads->Closed();
    }
};

// A close without a reward starts a wait of 2 s, or 120 frames. The first half sends the reward at
// frame 60 and gets true at once; the second lets the wait run out, gets false, and sends the
// reward at frame 181, too late to count.
TEST_F(VornApplicationTest, ARewardWithinTheWaitAfterTheCloseCompletesTrueAndALaterOneIsTooLate) {
    auto* app = App();
    ShowAndClose(app);
    Steps(60);  // 1 s after the close
    EXPECT_TRUE(results.empty());
    ads->Rewarded();
    EXPECT_EQ(results, std::vector<bool>{true}) << "completes at the reward";
    // Runs to 240 frames after the close, past the point where the wait would have ended, to show
    // that it does not complete a second time.
    Steps(180);
    EXPECT_EQ(results.size(), 1u) << "exactly once";

    results.clear();
    ShowAndClose(app);
    // 119 frames stay just short of the 120 of the wait and the two after them pass it, so the
    // limit is pinned to within a frame or so.
    Steps(119);
    EXPECT_TRUE(results.empty());
    Steps(2);  // the 2 s wait runs out
    EXPECT_EQ(results, std::vector<bool>{false});
    Steps(60);  // 3 s after the close
    ads->Rewarded();
    EXPECT_EQ(results, std::vector<bool>{false}) << "a reward after the completion changes nothing";
}

// A reward during the video is only remembered; the close delivers it, without the wait.
TEST_F(VornApplicationTest, ARewardBeforeTheCloseCompletesAtTheClose) {
    auto* app = App();
    app->ShowIncentivizedAd(Watch());
    ads->Opened();
    ads->Rewarded();
    EXPECT_TRUE(results.empty());
    ads->Closed();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(VornApplicationTest, ASecondShowReplacesTheFirstCallback) {
    auto* app = App();
    int first = 0, second = 0;
    app->ShowIncentivizedAdForTag("a", [&](bool) { ++first; });
    // True adds 10 and false adds 1, so a total of 10 can only mean one completion with true: a
    // further false would give 11, a further true 20.
    app->ShowIncentivizedAdForTag("b", [&](bool r) { second += r ? 10 : 1; });
    ads->Opened();
    ads->Rewarded();
    ads->Closed();
    Steps(200);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(ads->shows, (std::vector<std::string>{"a", "b"}));
}

TEST_F(VornApplicationTest, AFailedShowCompletesWithFalseAtOnce) {
    auto* app = App();
    app->ShowIncentivizedAdForTag("Gift_Login", Watch());
    ads->ShowFailed();
    EXPECT_EQ(results, std::vector<bool>{false});
    ads->Closed();  // a stray close does not complete again
    Steps(200);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(VornApplicationTest, TheAdPauseFreezesAndMutesAndRestoresTheTimeScale) {
    auto* app = App();
    // A scale other than the usual 1 shows that the close restores the saved value and does not
    // simply reset it.
    world.time().SetTimeScale(0.5f);
    // No video was asked for: the pause depends on the network's opened notification alone.
    ads->Opened();
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    ads->Opened();  // a second "opened" before the close must not save the paused scale
    EXPECT_EQ(app->saveTimeScale, 0.5f);
    ads->Closed();
    EXPECT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(app->IsAdPaused());
}

TEST_F(VornApplicationTest, VibrationOffStopsImpactsAndTheSwitchIsCached) {
    // Written before start-up because the switch is cached; a later direct write to the preference
    // would not be noticed, which is why the test goes on with ChangeTapticImpact.
    world.prefs()->SetInt("is_vibrate_on", 0);
    auto* app = App();
    app->TapticImpact(VornApplication::TapticImpactType::Heavy);
    game::Haptics::Current().TapticImpact(game::TapticImpactType::Light);
    EXPECT_TRUE(Host().impacts().empty());
    EXPECT_FALSE(app->CanTapticImpact());
    EXPECT_EQ(VornApplication::tapticImapct(), 0);

    app->ChangeTapticImpact(true);
    EXPECT_EQ(world.prefs()->GetInt("is_vibrate_on"), 1);
    EXPECT_TRUE(game::Haptics::Current().CanTapticImpact());
    game::Haptics::Current().TapticImpact(game::TapticImpactType::Medium);
    // A single entry also proves that the Heavy and Light impacts sent while vibration was off
    // were dropped, not queued.
    EXPECT_EQ(Host().impacts(), std::vector<int>{1}) << "the game's haptics reach the facade";
}

TEST_F(VornApplicationTest, AvailabilityIsFalseUntilTheNetworkReportsIt) {
    // Sets the network's own flag without sending the notification, so the application has to rely
    // on what it was told and not on asking the network.
    ads->available = true;
    auto* app = App();
    EXPECT_FALSE(app->IsRewardedVideoAvailable);
    ads->SetAvailable(true);
    EXPECT_TRUE(app->IsRewardedVideoAvailable);
    EXPECT_TRUE(app->IsIncentivizedAdAvailableForTag("x"));
    app->CanAdsByRemote = false;
    EXPECT_FALSE(app->IsIncentivizedAdAvailable()) << "the remote switch wins";
}

TEST_F(VornApplicationTest, TheAdSwitchComesFromTheRemoteConfigurationLikeTheOtherValues) {
    publisher->config["CanAdsByRemote"] = "false";
    EXPECT_FALSE(App()->CanAdsByRemote);
}

TEST_F(VornApplicationTest, HostFactsRemoteValuesAndLevels) {
    publisher->config["newlevel"] = "C";
    auto* app = App();
    EXPECT_EQ(app->GetSystemVersion(), -1);
    EXPECT_EQ(app->channel(), VornApplication::Channel::unknown);
    EXPECT_EQ(app->udid().size(), 16u);
    EXPECT_EQ(app->udid(), app->udid());
    EXPECT_EQ(app->GetRemoteValueString("newlevel", "A"), "C");
    EXPECT_EQ(app->GetRemoteValueString("TimerTest", "A"), "A");
    app->UmengLevelStart("1007");
    // Text that is not a number is dropped, so the publisher sees 1007 and nothing for this call.
    app->UmengLevelStart("seven");
    EXPECT_EQ(publisher->started, std::vector<std::int32_t>{1007});
    EXPECT_EQ(Host().CountOf("Login"), 1u) << "the login runs once at start-up";

    EXPECT_EQ(VornApplication::ParseChannel("Android_GooglePlay"),
              VornApplication::Channel::android_googleplay);
    EXPECT_EQ(VornApplication::ParseChannel("m4399"), VornApplication::Channel::m4399);
    // An unmatched name gives an empty result, which is distinct from the channel named unknown.
    EXPECT_FALSE(VornApplication::ParseChannel("steam"));
}

TEST_F(VornApplicationTest, TheNotificationAnswerIsReportedAndStoredOnce) {
    auto* app = App();
    Steps(1);  // the desktop host reports "allowed" one frame after its start
    EXPECT_EQ(world.prefs()->GetInt("regRealNotifyResult", -1), 1);
    // The first answer, 1, is already stored, so this later 0 neither replaces it nor adds a
    // second event.
    app->callback_registerNotificationResult("0");
    app->callback_registerNotification_launch();
    ASSERT_EQ(Events("engine", "regRealNotifyResult").size(), 1u);
    EXPECT_EQ(Events("engine", "regRealNotifyResult")[0]["params"].dump(), R"({"result":true})");
    EXPECT_EQ(world.prefs()->GetInt("regRealNotifyResult"), 1);
    EXPECT_EQ(Events("host", "regNotifyLanuch")[0]["args"], nullptr);
    EXPECT_TRUE(app->SendHostMessage("callback_didClickAdWithTag", ""));
    // The return value tells whether the message name was recognised.
    EXPECT_FALSE(app->SendHostMessage("callback_nothing", ""));
}

}  // namespace
