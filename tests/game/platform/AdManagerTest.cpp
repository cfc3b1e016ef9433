/*
 * Plays the ad network's side by hand while AdManager handles the presses, then compares what
 * comes out: the values given to the completion callback, the tips shown and the lines of the
 * analytics log. A test usually sets the availability first, asks for a video, sends the network's
 * opened, rewarded, closed or failed notification, and steps frames where the answer comes from a
 * timer. Results, tips and log lines pile up within a test, so expected counts are running totals.
 * The last test checks a button mask that follows the same availability.
 */
#include "game/platform/AdManager.h"

#include "game/platform/PlatformTest.h"
#include "game/platform/RewardVideoButton.h"
#include "support/RecordingTips.h"

using engine::AnalyticsParameters;
using game::AdManager;

namespace {

class AdManagerTest : public platform_test::PlatformTest {
protected:
    std::vector<std::string> tips;
    std::vector<bool> results;

    void SetUp() override {
        PlatformTest::SetUp();
        // RecordingTips works on the fixture's own vector, so a tip shown at any point of a test
        // can be read from it directly. The application is brought up last, because the base SetUp
        // must already have put the manual network and publisher in place.
        game::TipPopup::Install(world, std::make_unique<testing_support::RecordingTips>(tips));
        App();
    }
    AdManager::Completed Watch() {
        // Appends instead of keeping the last value, so a second completion, or one that never
        // came, shows in the size.
        return [this](bool rewarded) { results.push_back(rewarded); };
    }
    bool Press(const std::string& key, const std::string& tag) {
        // One live requester is made at the first press and reused, since a null one is refused
        // before availability matters.
        if (!requester) requester = Make("RequesterPanel");
        return AdManager::Instance()->PlayIncentivizedAndTag(key, tag, Watch(), nullptr, false, requester);
    }
    engine::GameObject* requester = nullptr;
    std::size_t NotReadyReports() const {
        std::size_t n = 0;
        for (const auto& e : Events("engine", "rewardedVideoFail"))
            n += e["params"]["reason"] == "notready" ? 1 : 0;
        return n;
    }
};

// Four presses give three reports: Online reports, its repeat is silent, Offline reports, and
// Online reports again. Only the placement reported last is remembered, not every placement seen.
TEST_F(AdManagerTest, UnavailablePressesShowTheTipEachTimeAndReportOncePerRunOfOnePlacement) {
    EXPECT_FALSE(Press("OnlineX2", "Gift_Online"));
    EXPECT_FALSE(Press("OnlineX2", "Gift_Online"));
    EXPECT_EQ(tips, (std::vector<std::string>{"@adsunload", "@adsunload"}));
    EXPECT_EQ(NotReadyReports(), 1u);
    EXPECT_FALSE(Press("OfflineX2", "Gift_Offline"));
    EXPECT_EQ(NotReadyReports(), 2u) << "another placement reports again";
    EXPECT_FALSE(Press("OnlineX2", "Gift_Online"));
    EXPECT_EQ(NotReadyReports(), 3u) << "and so does the first one after it";
    // The JSON type keeps the order of its keys, so comparing the dumped text checks the order of
    // the parameters too.
    EXPECT_EQ(Events("engine", "rewardedVideoFail")[0]["params"].dump(),
              R"({"action":"fail","reason":"notready","network":"ReachableViaLocalAreaNetwork"})");

    // 300 frames are about 5 s, well beyond the 2 s wait for a late reward.
    Steps(300);
    EXPECT_TRUE(results.empty()) << "completed is never called after a false result";
    EXPECT_TRUE(ads->shows.empty());
}

TEST_F(AdManagerTest, ARewardedVideoReportsItsPlacementAndAnswersTrue) {
    ads->SetAvailable(true);
    const AnalyticsParameters extra{{"weapon", "awm"}};
    ASSERT_TRUE(AdManager::Instance()->PlayIncentivizedAndTag("DoubleWin", "End_Level_Winnings", Watch(), &extra,
                                                              false, Make("WinPanel")));
    EXPECT_EQ(ads->shows, std::vector<std::string>{"End_Level_Winnings"});
    ads->Opened();
    // The reward comes before the close, so the answer is there at the close and no frames are
    // stepped.
    ads->Rewarded();
    ads->Closed();
    EXPECT_EQ(results, std::vector<bool>{true});
    ASSERT_EQ(Events("engine", "rewardedVideo").size(), 1u);
    EXPECT_EQ(Events("engine", "rewardedVideo")[0]["params"].dump(),
              R"({"weapon":"awm","adsKey":"DoubleWin","action":"finish"})");
}

TEST_F(AdManagerTest, DeclinedAndFailedVideosAnswerFalseAndReportACancel) {
    ads->SetAvailable(true);
    ASSERT_TRUE(Press("SignInPanel_getWeapon", "Gift_Login"));
    ads->Opened();
    ads->Closed();
    // Without a reward the answer waits 2 s after the close, 120 frames; 130 leaves a margin. The
    // failed show below answers at once and needs no steps.
    Steps(130);
    ASSERT_TRUE(Press("SignInPanel_getWeapon", "Gift_Login"));
    ads->ShowFailed();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    const auto fails = Events("engine", "rewardedVideoFail");
    ASSERT_EQ(fails.size(), 2u);
    for (const auto& e : fails)
        EXPECT_EQ(e["params"].dump(), R"({"action":"fail","reason":"cancel"})");
}

TEST_F(AdManagerTest, AnAnswerForARequesterThatIsGoneIsDropped) {
    ads->SetAvailable(true);
    engine::GameObject* panel = Make("SignInPanel");
    ASSERT_TRUE(AdManager::Instance()->PlayIncentivizedAndTag("OnlineX2", "Gift_Online", Watch(), nullptr,
                                                              false, panel));
    ads->Opened();
    ads->Closed();
    // The panel goes after the close but before the wait ends, so the requester is already missing
    // when the answer falls due.
    world.Destroy(panel);
    Steps(130);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Events("engine", "rewardedVideoFail").size(), 1u) << "the report is still sent";
}

TEST_F(AdManagerTest, AVideoAskedForWithoutARequesterIsRefusedWithAnError) {
    ads->SetAvailable(true);
    testing_support::LogCapture log;
    // One call passes extra parameters and the other none, so both entry points are covered with
    // and without them.
    const AnalyticsParameters extra{{"level", "3"}};
    EXPECT_FALSE(AdManager::Instance()->PlayIncentivizedAndTag("DoubleWin", "End_Level_Winnings", Watch(), &extra,
                                                               false, nullptr));
    EXPECT_FALSE(AdManager::Instance()->PlayIncentivized("DoubleWin", Watch(), nullptr, false, nullptr));
    EXPECT_TRUE(log.Contains("ads: the video 'DoubleWin' was asked for without the object"));
    EXPECT_TRUE(ads->shows.empty()) << "nothing was shown";
    Steps(130);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(tips.empty()) << "not the not-ready tip: the video may well be there";
}

TEST_F(AdManagerTest, TheButtonMaskFollowsAvailabilityAtTheNextFrame) {
    engine::GameObject* button = Make("btn_Ads");
    engine::GameObject* mask = Make("mask", button->transform());
    auto* rvb = button->AddComponent<game::RewardVideoButton>();
    rvb->maskGo = mask;
    Steps(1);
    EXPECT_TRUE(mask->activeSelf());
    // Three changes within one frame end on true; the mask must take the last value and not react
    // to those between.
    ads->SetAvailable(true);
    ads->SetAvailable(false);
    ads->SetAvailable(true);
    EXPECT_TRUE(mask->activeSelf()) << "applied only at the next frame";
    Steps(1);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_TRUE(rvb->isAvailable);
}

}  // namespace
