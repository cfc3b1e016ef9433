/*
 * Plays scene transitions frame by frame and checks the cover, the order in which scenes appear
 * and the rule that one transition runs at a time. The fixture builds the start-up scenes into a
 * temporary folder, makes it the resource root and begins in a small registered scene. GotoScene
 * starts a transition, stepping the world moves it on, and Loading tells whether it is still
 * running.
 */
#include "game/app/LoadingScene.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/app/LoadingBlankScene.h"
#include "game/app/LoadingSceneFade.h"
#include "game/app/StartupContent.h"
#include "support/Harness.h"

using game::LoadingScene;

namespace {

class LoadingSceneTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;
    void SetUp() override {
        // The builder returns its errors as text, so an empty result means success. On failure the
        // setup stops here.
        ASSERT_EQ(startup_test::BuildStartupResources(dir.path()), "");
        world.resources().SetRoot(dir.path());
        world.scenes().RegisterScene(
            "Level", [](engine::World& w, engine::Scene& s) { w.CreateGameObject("Town", &s); });
        ASSERT_TRUE(world.scenes().LoadScene("Level"));
    }
    game::LoadingSceneFade* Fade() const { return world.FindObjectOfType<game::LoadingSceneFade>(); }
    // -1 stands for a missing cover or image, which keeps it apart from 0, a cover that exists but
    // is fully transparent.
    float Alpha() const { return Fade() && Fade()->image ? Fade()->image->color.w : -1.0f; }
};

TEST_F(LoadingSceneTest, TheCoverFadesOnRealTimeWhileTheGameIsPaused) {
    // With a time scale of 0 game time stands still, so any fading seen below must come from real
    // time.
    world.time().SetTimeScale(0);
    LoadingScene::GotoScene("GameScene", "LoadingScene");
    ASSERT_NE(Fade(), nullptr);
    EXPECT_EQ(Alpha(), 0.0f);
    Steps(9);
    EXPECT_GT(Alpha(), 0.2f) << "moving after 0.15 s of real time";
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_NE(world.Find("Town"), nullptr) << "the old scene stays under the cover";

    bool sawBlank = false;
    float alphaWhenBlank = 0;
    // The limit of 30 frames makes a stuck transition fail the checks below instead of looping
    // forever.
    for (int i = 0; i < 30 && world.scenes().ActiveSceneName() != "GameScene"; ++i) {
        Steps(1);
        if (world.FindObjectOfType<game::LoadingBlankScene>()) {
            sawBlank = true;
            alphaWhenBlank = Alpha();
        }
    }
    EXPECT_TRUE(sawBlank) << "the blank scene came between";
    EXPECT_EQ(alphaWhenBlank, 1.0f) << "under the full cover";
    EXPECT_EQ(world.scenes().ActiveSceneName(), "GameScene");
    EXPECT_EQ(world.Find("Town"), nullptr);
    Steps(20);
    EXPECT_EQ(Alpha(), 0.0f) << "the cover went on real time";

    // The 0.03 s end of the transition is on game time: it waits for the game to run again.
    EXPECT_TRUE(LoadingScene::Loading());
    world.time().SetTimeScale(1);
    // Three frames of 1/60 s make 0.05 s of game time, enough for the 0.03 s that remained.
    Steps(3);
    EXPECT_FALSE(LoadingScene::Loading());
    EXPECT_EQ(Fade(), nullptr);
}

TEST_F(LoadingSceneTest, ASecondGotoSceneIsIgnoredWhileOneRuns) {
    LoadingScene::GotoScene("GameScene", "LoadingScene");
    LoadingScene::GotoScene("Level", "LoadingScene");
    EXPECT_EQ(LoadingScene::NextScene(), "GameScene");
    Steps(5);
    LoadingScene::GotoScene("Level", "LoadingScene");
    // The call made in the middle of the transition must not create a second loading object
    // either.
    EXPECT_EQ(world.FindObjectsOfType<LoadingScene>().size(), 1u);
    for (int i = 0; i < 120 && LoadingScene::Loading(); ++i)
        Steps(1);
    EXPECT_FALSE(LoadingScene::Loading());
    EXPECT_EQ(world.scenes().ActiveSceneName(), "GameScene");

    LoadingScene::GotoScene("Level", "LoadingScene");
    EXPECT_TRUE(LoadingScene::Loading()) << "a finished transition lets the next one run";
    for (int i = 0; i < 120 && LoadingScene::Loading(); ++i)
        Steps(1);
    EXPECT_EQ(world.scenes().ActiveSceneName(), "Level");
}

TEST_F(LoadingSceneTest, AMissingLoadingSceneDoesNotBlockLaterTransitions) {
    testing_support::LogCapture capture;
    LoadingScene::GotoScene("GameScene", "NoSuchLoadingScene");
    // No frame is stepped before this check, so GotoScene itself must give up the transition.
    EXPECT_FALSE(LoadingScene::Loading());
    EXPECT_TRUE(capture.Contains("abandoned"));
}

}  // namespace
