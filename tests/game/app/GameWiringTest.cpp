#include "game/app/GameWiring.h"

#include <optional>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "content/builders/UiRoot.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/app/GameController.h"
#include "game/data/AnalyticsReceivers.h"
#include "game/data/GameManager.h"
#include "game/data/NewLevelGroup.h"
#include "game/data/SystemLanguage.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/EnemyHooks.h"
#include "game/level/LevelCast.h"
#include "game/platform/AdManager.h"
#include "game/platform/TipPopup.h"
#include "game/platform/VornUtils.h"
#include "game/player/PlayerLevel.h"
#include "game/screens/GamePanel.h"
#include "game/screens/LevelFlow.h"
#include "game/ui/UGUITipsPanel.h"
#include "support/Harness.h"

namespace {

using GameWiringTest = testing_support::WorldTest;

// A world wired as the program wires its own has an implementation behind every interface a lower
// floor declares; a world nobody wired has none, so its lower floors do without.
TEST_F(GameWiringTest, EveryLowerFloorInterfaceIsInstalledInAWiredWorldOnly) {
    engine::World bare;
    world.MakeCurrent();
    struct Case {
        const char* name;
        bool wired;
        bool unwired;
    };
    for (const Case& c : {
             Case{"AnalyticsReceivers", game::AnalyticsReceivers::Of(world) != nullptr,
                  game::AnalyticsReceivers::Of(bare) != nullptr},
             Case{"SystemLanguage", game::SystemLanguage::Of(world) != nullptr,
                  game::SystemLanguage::Of(bare) != nullptr},
             Case{"TipPopup", game::TipPopup::Of(world) != nullptr, game::TipPopup::Of(bare) != nullptr},
             Case{"EnemyHooks", game::EnemyHooks::Of(world) != nullptr, game::EnemyHooks::Of(bare) != nullptr},
             Case{"LevelCast", game::LevelCast::Of(world) != nullptr, game::LevelCast::Of(bare) != nullptr},
             Case{"LevelFlow", game::LevelFlow::Of(world) != nullptr, game::LevelFlow::Of(bare) != nullptr},
             Case{"PlayerLevel", game::PlayerLevel::Of(world) != nullptr, game::PlayerLevel::Of(bare) != nullptr},
             Case{"NewLevelGroup", game::NewLevelGroup::Of(world) != nullptr,
                  game::NewLevelGroup::Of(bare) != nullptr},
         }) {
        EXPECT_TRUE(c.wired) << c.name;
        EXPECT_FALSE(c.unwired) << c.name;
    }
}

TEST_F(GameWiringTest, TheDataAsksThePlatformForTheLanguage) {
    world.MakeCurrent();
    game::VornUtils::SetLanguage("zh");
    EXPECT_EQ(game::SystemLanguage::Get(), "chinese");
    engine::World bare;
    EXPECT_EQ(game::SystemLanguage::Get(), "english") << "an unwired world reads the default table";
    world.MakeCurrent();
}

// The game as the program makes it: the built game scene in a world wired by the program's own
// installer, with no stand-in anywhere. The cases below fail when that installer forgets a seam.
class InstalledGameTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir data;
    game::GameController* gc = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        world.resources().SetRoot(engine::Resources::DefaultRoot());
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.SetDataDirectory(data.path());
        content::UiRoot::Build(world);
        ASSERT_TRUE(world.scenes().LoadScene("GameScene"));
        Steps(2);
        gc = game::GameController::Instance();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(gc->View(), nullptr);
    }
};

TEST_F(InstalledGameTest, AnAdThatIsNotReadySaysSoOnTheScreen) {
    engine::GameObject* button = Make("button");
    EXPECT_FALSE(game::AdManager::Instance()->PlayIncentivized("test", [](bool) {}, nullptr, false, button));
    EXPECT_NE(game::UGUITipsPanel::mPopupTipsPanel(), nullptr) << "the tip \"@adsunload\" is up";
}

TEST_F(InstalledGameTest, AGiantsStepShakesTheCameraByItsDistanceAndGoldFliesToTheViewsMark) {
    game::PlayerView* view = gc->View();
    ASSERT_TRUE(gc->sMapController);
    auto* giant = gc->sMapController->gameObject()->GetComponentInChildren<game::CharacterGiants>(true);
    ASSERT_NE(giant, nullptr);
    ASSERT_TRUE(giant->tran_Body && view->tran_Camera && view->an_CameraControl);
    // A quarter of the shake range away: three quarters of the full shake.
    giant->tran_Body->SetPosition(view->tran_Camera->position() + glm::vec3(0, 0, game::GameController::kShakeRange / 4));
    giant->PlayShake();
    EXPECT_NEAR(view->an_CameraControl->GetFloat("f_shake"), 0.75f, 1e-3);
    EXPECT_EQ(game::EnemyHooks::GoldFlyTarget(), view->tran_GoldFly.Get());
}

// The level-loop screens ask the running controller: the in-game screen's skip ends the level once.
TEST_F(InstalledGameTest, TheInGameSkipEndsTheLevelOnceThroughTheController) {
    const int chapter = game::GameManager::Inst().Chapter();
    gc->OnStartGame();
    gc->EndMovieView();
    auto* panel = dynamic_cast<game::GamePanel*>(gc->sGamePanel.Get());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(gc->b_NoGame);
    panel->OnClickNext();
    EXPECT_TRUE(gc->b_NoGame) << "the controller knows the level has ended";
    panel->OnClickNext();
    EXPECT_EQ(game::GameManager::Inst().Chapter(), chapter + 1) << "one skip, one chapter";
}

// The player view asks the running level: how many enemies are left and whether it is a bonus level.
TEST_F(InstalledGameTest, ThePlayerViewLearnsTheRunningLevelsEnemiesFromTheController) {
    const game::PlayerLevel* level = game::PlayerLevel::Of(world);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(gc->sMapController);
    EXPECT_GT(gc->sMapController->i_EnemyCount, 0);
    EXPECT_EQ(level->EnemyCount(), gc->sMapController->i_EnemyCount);
    EXPECT_EQ(level->IsBonusLevel(), gc->sMapController->b_award);
}

}  // namespace
