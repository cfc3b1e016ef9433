#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/builders/BuildContext.h"
#include "content/builders/BuilderRegistry.h"
#include "content/builders/GameFlowScene.h"
#include "content/builders/PlayerControllers.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/app/GameController.h"
#include "game/app/GameWiring.h"
#include "game/data/Archives.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameManager.h"
#include "game/data/MapTemplate.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/level/MapController.h"
#include "game/level/MapNodeController.h"
#include "game/player/PlayerView.h"
#include "game/services/PoolManager.h"
#include "game/ui/UGUIAnimationEvent.h"
#include "support/Harness.h"

using namespace game;


namespace {

// The source content tree, two levels above the fixtures folder. It supplies the raw table, while
// Built() supplies the resources that the worlds load.
std::filesystem::path ContentDir() { return std::filesystem::path(COLOSSUS_TEST_FIXTURES) / ".." / ".." / "content"; }

// The built content of the levels, made once for the suite.
class LevelsTest : public ::testing::Test {
protected:
    // The content build's output (the tests are built after it).
    static std::filesystem::path Built() { return engine::Resources::DefaultRoot(); }


    // Splits the raw text without using the game's table reader, so a row which that reader drops
    // still appears here and fails the test. Records are separated by %-% and fields by %^%; the
    // key is the first field. For example, "A%^%1%-%\nB%^%2" gives A and B.
    static std::vector<std::string> RowKeys() {
        std::ifstream in(ContentDir() / "tables" / "MapTemplate.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> keys;
        // A text that ends right after a separator stops here and adds no empty key.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find("%-%", at);
            std::string record = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // With no field separator the whole record becomes the key. A record that starts on a
            // new line still carries its line break, which is stripped before the key is stored.
            std::string key = record.substr(0, record.find("%^%"));
            while (!key.empty() && (key.front() == '\n' || key.front() == '\r')) key.erase(0, 1);
            keys.push_back(key);
            if (end == std::string::npos) break;
            // Skips the three characters of the record separator.
            at = end + 3;
        }
        return keys;
    }
};

TEST_F(LevelsTest, EveryLevelRowLoadsAndReachesPlayWithinItsIntro) {
    const auto keys = RowKeys();
    ASSERT_GE(keys.size(), 21u);
    // What the levels put into play somewhere: every move type, gold limbs, crates carried on giants.
    std::set<int> moveTypes;
    int goldLimbs = 0, carriedProps = 0;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        engine::World world;
        GameWiring::Install(world);
        world.MakeCurrent();
        world.resources().SetRoot(Built());
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        testing_support::TempDir data;
        world.SetDataDirectory(data.path());
        const MapTemplate::RowPtr row = MapTemplate::Tem(key);
        ASSERT_TRUE(row);
        Archives::SignArchive(ArchivesType::SceneStyle, ActionType::AddBossLevel, key);

        // The intro's audience: the player view's camera animator and its event relay. The view's own
        // frames (weapon, touch, cameras) are not under test.
        engine::GameObject* pv = world.CreateGameObject("PlayerView");
        auto* watcher = pv->AddComponent<PlayerView>();
        watcher->SetEnabled(false);
        watcher->an_CameraControl = pv->AddComponent<engine::Animator>();
        ASSERT_TRUE(watcher->an_CameraControl->SetController(content::PlayerControllers::kCameraControl));
        watcher->event_Camera = pv->AddComponent<UGUIAnimationEvent>();
        auto* gc = world.CreateGameObject("GameController")->AddComponent<GameController>();
        gc->playerView = watcher;
        world.Step(1.0 / 30);

        ASSERT_TRUE(gc->sMapController);
        MapController* level = gc->sMapController.Get();
        EXPECT_EQ(level->gameObject()->name(), row->LevelPrefab);
        EXPECT_TRUE(level->transform()->Find(MapController::kEnvName));
        EXPECT_TRUE(level->tran_temporary);
        EXPECT_GE(level->MaxHp, 1);
        EXPECT_EQ(level->i_EnemyCount, level->EnemyListsLength());
        EXPECT_EQ(static_cast<bool>(level->sCameraPath), row->CameraType == 2);
        EXPECT_FALSE(level->lis_SmallHuman.empty());
        if (key.find("Award") != std::string::npos) {
            EXPECT_TRUE(level->b_award);
            EXPECT_GT(level->intervalTime, 0);
            EXPECT_TRUE(level->model);
        } else {
            EXPECT_GE(level->EnemyListsLength(), 1);  // a level that can be won
        }
        if (row->IsBoss) {
            EXPECT_GE(level->MaxHp, 2);
        }

        // A giant's step shakes the camera on the home screen: the intro still plays whole after it.
        watcher->an_CameraControl->SetTrigger("t_shake");
        world.Step(1.0 / 30);
        gc->OnStartGame();
        double waited = 0;
        while (!watcher->b_InGame && waited < 7.0) {
            world.Step(1.0 / 30);
            waited += 1.0 / 30;
        }
        EXPECT_TRUE(watcher->b_InGame);
        // A giant that walks to marked points has taken its first one by now: without points it would
        // stand where it was placed for ever and the level could not end.
        for (CharacterGiants* giant : level->gameObject()->GetComponentsInChildren<CharacterGiants>(false)) {
            moveTypes.insert(static_cast<int>(giant->en_GiantsMoveType));
            carriedProps += static_cast<int>(giant->s_PropShatterMain.size());
            for (const auto& part : giant->s_PropGiantsBody) goldLimbs += part && part->b_PopupGold;
        }
        for (CharacterGiants* giant : level->gameObject()->GetComponentsInChildren<CharacterGiants>(false))
            if (giant->en_GiantsMoveType == GiantsMoveType::直接移动到一个坐标攻击标记坐标 && !giant->b_IsDie) {
                SCOPED_TRACE(giant->gameObject()->name());
                EXPECT_TRUE(giant->AttackTarget());
            }
        if (row->LevelIndex == -1) {
            EXPECT_LT(waited, 0.01);
        } else {
            EXPECT_GT(waited, 4.0);  // the whole intro played first
        }
    }
    EXPECT_EQ(moveTypes, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_GT(goldLimbs, 0);
    EXPECT_GT(carriedProps, 0);
}

TEST_F(LevelsTest, TheGameSceneWiresTheControllerToTheCityTheCartAndTheRoute) {
    engine::World world;
    GameWiring::Install(world);
    world.MakeCurrent();
    world.resources().SetRoot(Built());
    world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
    testing_support::TempDir data;
    world.SetDataDirectory(data.path());
    ASSERT_TRUE(world.scenes().LoadScene("GameScene"));
    world.Step(1.0 / 30);
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(gc->City);
    EXPECT_TRUE(gc->dollyCartFollow);
    ASSERT_TRUE(gc->mapNodeController);
    EXPECT_EQ(gc->temp_map->key, "City1");
    ASSERT_TRUE(gc->sMapController);
    // The route for chapter 1: seven nodes, each with its model, hidden until the walk.
    EXPECT_EQ(gc->mapNodeController->lis_MapNodes.size(), 7u);
    EXPECT_TRUE(gc->mapNodeController->lis_MapNodes[0]->go_Nomal);
    EXPECT_TRUE(gc->mapNodeController->lis_MapNodes[0]->go_Finish);
    EXPECT_TRUE(gc->mapNodeController->lis_MapNodes[2]->ps_TreasureBox);  // City3 holds a box
    EXPECT_FALSE(gc->mapNodeController->gameObject()->activeSelf());
}

}  // namespace
