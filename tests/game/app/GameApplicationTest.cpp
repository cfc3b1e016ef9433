/*
 * Drives the application's start-up frame by frame, from loading its scene to entering the game
 * scene. Both fixtures build the start-up resources, point the world at them and load the
 * "Application" scene, so the application already exists when a test body begins. The tests then
 * signal the publisher or let the time-out pass, and follow the init flag, the loading scene and
 * the recorded events.
 */
#include "game/app/GameApplication.h"

#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "game/app/LoadingScene.h"
#include "game/app/StartupContent.h"
#include "game/platform/LocalAdQuality.h"
#include "game/platform/PlatformTest.h"

using game::GameApplication;
using game::LoadingScene;

namespace {

class GameApplicationTest : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const auto resources = dir.path() / "Resources";
        // The builder returns an error text, empty on success. A fatal failure in SetUp makes
        // GoogleTest skip the test body.
        ASSERT_EQ(startup_test::BuildStartupResources(resources), "");
        // The root has to be in place before the load, because the application comes up during it.
        world.resources().SetRoot(resources);
        ASSERT_TRUE(world.scenes().LoadScene("Application"));
    }
    std::string Active() { return world.scenes().ActiveSceneName(); }
    // Steps until the game scene is active and the transition over; the frames it took.
    int StepsToGameScene(int limit) {
        // Counts from 1, so a positive result means success. The game scene can be active while
        // the transition still runs, hence both conditions.
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (Active() == "GameScene" && !LoadingScene::Loading()) return i;
        }
        return -1;
    }
};

TEST_F(GameApplicationTest, CreationBringsUpThePlatformLayerAndTheProcessSettings) {
    GameApplication* app = GameApplication::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->gameObject()->name(), "GameApplication") << "the scene's object, not a new one";
    EXPECT_TRUE(app->gameObject()->survivesSceneLoads());
    EXPECT_FALSE(app->isInitFinish);
    EXPECT_FALSE(app->IsRewardedVideoAvailable);
    EXPECT_EQ(ads->inits, 1);
    EXPECT_EQ(world.time().targetFrameRate(), 60);
    EXPECT_EQ(world.Service<engine::RenderSettings>().qualityLevel(), 1)
        << "no platform version: the middle class";
    EXPECT_FALSE(engine::Log::IsEnabled());
    // The cast is unchecked and relies on the test platform supplying the local implementation.
    auto& quality = static_cast<game::LocalAdQuality&>(game::PlatformSdks::Get().AdQuality());
    EXPECT_TRUE(quality.initialised()) << "the key of the settings asset: " << quality.applicationKey();
    EXPECT_EQ(Host().CountOf("Start"), 1u);
    EXPECT_EQ(Host().CountOf("Login"), 1u);
}

// The player's choice of quality (`--quality`) replaces the device class, frame rate included.
struct QualityCase {
    int quality;
    int frameRate;
};

// A fixture of its own, since the option must be set before the scene loads and
// GameApplicationTest has already loaded it by the end of its SetUp.
class GameApplicationQualityTest : public platform_test::PlatformTest,
                                   public testing::WithParamInterface<QualityCase> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        world.Service<game::PlatformSdks>().options.quality = GetParam().quality;
        const auto resources = dir.path() / "Resources";
        ASSERT_EQ(startup_test::BuildStartupResources(resources), "");
        world.resources().SetRoot(resources);
        ASSERT_TRUE(world.scenes().LoadScene("Application"));
    }
};

TEST_P(GameApplicationQualityTest, AChosenQualityOverridesTheDeviceClass) {
    // Without a choice the level is 1, as the creation test shows, so the rows for 0 and 2 are the
    // ones that prove the override.
    EXPECT_EQ(world.Service<engine::RenderSettings>().qualityLevel(), GetParam().quality);
    EXPECT_EQ(world.time().targetFrameRate(), GetParam().frameRate);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameApplicationQualityTest,
                         testing::Values(QualityCase{0, 30}, QualityCase{1, 60}, QualityCase{2, 60}),
                         [](const testing::TestParamInfo<QualityCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, giving
                             // names such as "Quality0".
                             return "Quality" + std::to_string(info.param.quality);
                         });

TEST_F(GameApplicationTest, TheGameSceneIsEnteredOneFrameAfterThePublisherIsReady) {
    GameApplication* app = GameApplication::Instance();
    Steps(10);
    EXPECT_FALSE(app->isInitFinish);
    EXPECT_EQ(publisher->inits, 1);
    publisher->ready();
    // The signal alone changes nothing; the next frame sets the flag, and the frame after that
    // starts the transition.
    EXPECT_FALSE(app->isInitFinish);
    Steps(1);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_FALSE(LoadingScene::Loading());
    Steps(1);
    EXPECT_TRUE(LoadingScene::Loading());
    EXPECT_EQ(LoadingScene::NextScene(), "GameScene");
    EXPECT_NE(world.scenes().GetSceneByName("LoadingScene"), nullptr)
        << "loaded on top of the application scene";
    EXPECT_GT(StepsToGameScene(120), 0);
    EXPECT_NE(world.Find("UICanva/Canvas_Top/TipsParent"), nullptr);
    EXPECT_EQ(GameApplication::Instance(), app) << "the application lives on";

    const auto launch = Events("", "GameLaunchTime");
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(launch.size(), 4u);
    EXPECT_EQ(launch[0]["params"].dump(), R"({"time":0})");
    EXPECT_EQ(launch[1]["args"], "time,0");
}

TEST_F(GameApplicationTest, WithoutThePublisherTheTimeOutStartsTheGameAfterTenSeconds) {
    GameApplication* app = GameApplication::Instance();
    // Ten seconds are 600 frames at 60 a second: 598 stays just short, and four more reach 602,
    // leaving two frames of slack on either side.
    Steps(598);
    EXPECT_FALSE(app->isInitFinish);
    Steps(4);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_GT(StepsToGameScene(120), 0);
    EXPECT_TRUE(Events("", "GameLaunchTime").empty());
}

TEST_F(GameApplicationTest, StartUpLeavesAnyOtherSceneAlone) {
    // The call returns a reference, so this replaces the stored name. It comes before any step, as
    // the transition is decided in a later frame.
    GameApplication::StartupScene() = "";
    GameApplication* app = GameApplication::Instance();
    publisher->ready();
    // The transition needs two frames after the signal, so after five an idle loading scene means
    // it was not started, not that it is late.
    Steps(5);
    EXPECT_TRUE(app->isInitFinish);
    EXPECT_FALSE(LoadingScene::Loading());
    EXPECT_EQ(Active(), "Application");
}

}  // namespace
