#include <fstream>

#include "game/platform/LocalAdMediation.h"
#include "game/platform/LocalAdQuality.h"
#include "game/platform/LocalPublisher.h"
#include "support/Harness.h"

using game::AdsMode;
using game::LocalAdMediation;
using game::PlatformOptions;

namespace {

class LocalSdkTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    std::vector<std::string> log;

    // Turns each callback into one log entry, so order and timing can be compared as a single
    // list. The callbacks capture the fixture, which must outlive the network they are given to.
    LocalAdMediation::Listener Recorder() {
        LocalAdMediation::Listener l;
        l.opened = [this] { log.push_back("opened@" + Now()); };
        l.rewarded = [this](const std::string& p) { log.push_back("rewarded:" + p); };
        l.closed = [this] { log.push_back("closed@" + Now()); };
        l.availabilityChanged = [this](bool a) { log.push_back(a ? "available@" + Now() : "unavailable"); };
        l.showFailed = [this](int, const std::string&) { log.push_back("failed"); };
        return l;
    }
    // The real time as a frame number at 60 frames a second; adding 0.5 before the cut rounds to
    // the nearest frame, so 59.9999 gives 60 and not 59.
    std::string Now() { return std::to_string(static_cast<int>(world.time().unscaledTime() * 60 + 0.5)); }
};

TEST_F(LocalSdkTest, TheAdNetworkLoadsPlaysAndNotifiesInANetworksOrderOnRealTime) {
    struct Case {
        AdsMode mode;
        std::vector<std::string> expected;
    };
    // Loading takes 60 frames, the video opens one frame after the show and runs 180 frames (61 to
    // 241), and the next one is loaded 60 frames after the close (301). Declining drops only the
    // reward. A failed show neither opens nor closes, and with no ads at all the show fails
    // without any availability notice.
    const std::vector<Case> cases = {
        {AdsMode::Available,
         {"available@60", "opened@61", "unavailable", "rewarded:Gift_Login", "closed@241", "available@301"}},
        {AdsMode::Decline, {"available@60", "opened@61", "unavailable", "closed@241", "available@301"}},
        {AdsMode::Fail, {"available@60", "failed"}},
        {AdsMode::None, {"failed"}},
    };
    for (const Case& c : cases) {
        log.clear();
        PlatformOptions options;
        options.ads = c.mode;
        LocalAdMediation ads(world, options);
        ads.SetListener(Recorder());
        ads.Init();
        // The cases share one world whose clock keeps running: a case steps 360 frames, so with a
        // start at frame 360 a stamp of 420 becomes 60.
        const double start = world.time().unscaledTime();
        world.time().SetTimeScale(0);  // the ad pause: the network runs on real time
        Steps(60);
        ads.ShowRewardedVideo("Gift_Login");
        Steps(300);
        world.time().SetTimeScale(1);
        for (auto& entry : log) {
            // Frame numbers relative to Init.
            if (auto at = entry.find('@'); at != std::string::npos)
                entry = entry.substr(0, at + 1) +
                        std::to_string(std::stoi(entry.substr(at + 1)) - static_cast<int>(start * 60 + 0.5));
        }
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(LocalSdkTest, ThePublisherIsReadyAfterAFewFramesOrNever) {
    for (const auto mode : {game::PublisherMode::Ready, game::PublisherMode::Never}) {
        PlatformOptions options;
        options.publisher = mode;
        game::LocalPublisher publisher(world, options);
        int ready = 0;
        publisher.SetListener([&] { ++ready; }, [] {});
        Steps(5);
        EXPECT_EQ(ready, 0) << "nothing before Init";
        publisher.Init();
        Steps(2);
        EXPECT_EQ(ready, 0);
        // Readiness arrives on the third frame after Init, not earlier.
        Steps(1);
        EXPECT_EQ(ready, mode == game::PublisherMode::Ready ? 1 : 0);
        // A long further run shows that the ready callback does not repeat, and that the other
        // mode stays silent.
        Steps(700);
        EXPECT_EQ(ready, mode == game::PublisherMode::Ready ? 1 : 0);
    }
}

TEST_F(LocalSdkTest, RemoteValuesComeFromTheDataDirectoryAndTheCommandLineWins) {
    world.SetDataDirectory(dir.path());
    std::ofstream(dir.path() / "remote.json")
        << R"({"newlevel": "B", "BonusLevel": "C", "CanAdsByRemote": false})";
    PlatformOptions options;
    // newlevel is given twice: the later C beats D, and both beat the B in the file.
    options.remote = {{"newlevel", "D"}, {"TimerTest", "B"}, {"newlevel", "C"}};
    game::LocalPublisher publisher(world, options);
    EXPECT_EQ(publisher.GetConfigValue("newlevel", "A"), "C");
    EXPECT_EQ(publisher.GetConfigValue("BonusLevel", "A"), "C");
    EXPECT_EQ(publisher.GetConfigValue("TimerTest", "A"), "B");
    // A JSON boolean is handed out as its text.
    EXPECT_EQ(publisher.GetConfigValue("CanAdsByRemote", "x"), "false");
    EXPECT_EQ(publisher.GetConfigValue("missing", "A"), "A");

    // Opening the stream again truncates the file, leaving an unfinished array that must give an
    // empty result and a warning.
    std::ofstream(dir.path() / "remote.json") << "[1, 2";
    testing_support::LogCapture capture;
    EXPECT_TRUE(game::LocalPublisher::ReadRemoteFile(dir.path() / "remote.json").empty());
    EXPECT_TRUE(capture.Contains("remote.json"));
}

TEST_F(LocalSdkTest, TheAdQualityKeyMustBeAGuid) {
    EXPECT_TRUE(game::LocalAdQuality::IsGuid("3f6b2c1e-8d4a-4e7b-9c15-a2d0f7e91b64"));
    EXPECT_TRUE(game::LocalAdQuality::IsGuid("3F6B2C1E-8D4A-4E7B-9C15-A2D0F7E91B64"));
    // In order: empty, no hyphens, a last digit that is not hexadecimal, the right length with the
    // last hyphen one place late, and braces around a good key.
    for (const char* bad : {"", "3f6b2c1e8d4a4e7b9c15a2d0f7e91b64", "3f6b2c1e-8d4a-4e7b-9c15-a2d0f7e91b6g",
                            "3f6b2c1e-8d4a-4e7b-9c15a-2d0f7e91b64", "{3f6b2c1e-8d4a-4e7b-9c15-a2d0f7e91b64}"})
        EXPECT_FALSE(game::LocalAdQuality::IsGuid(bad)) << bad;
}

}  // namespace
