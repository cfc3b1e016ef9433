/*
 * Tests how a level counts its enemies, decides a win or a loss, spawns bonus giants and freezes
 * its characters. Each test writes a level template, loads it through the pool and lets one step
 * pass so that the level has started. It then acts on the characters directly, by killing one or
 * completing an attack, and reads the level's counts and callbacks or the characters' own
 * counters. Deaths and attacks reach the level inside the call, whereas losing, spawning and
 * noticing a destroyed object need further steps.
 */
#include "game/level/MapController.h"

#include <vector>

#include "engine/fx/MeshRenderer.h"
#include "engine/rig/CameraPath.h"
#include "game/level/LevelCastFixture.h"
#include "game/services/PoolManager.h"

using namespace game;
using level_test::TestEnemy;
using level_test::TestHuman;

namespace {

class MapControllerTest : public level_test::LevelWorldTest {
protected:
    // The name must match a template already written under Entities/Prefabs/Map_1. A failed
    // creation gives null, which the tests check with ASSERT_NE before using the level.
    MapController* Load(const std::string& name) {
        engine::GameObject* go = PoolManager::Instance()->CreatePool(name, PoolType::Map_1);
        if (!go) return nullptr;
        Steps(1);  // the level's Start
        return go->GetComponent<MapController>();
    }
    // Inactive children are included, so the bonus test has to filter out its switched-off model.
    // The result holds plain pointers, which must not be used once their object has been
    // destroyed.
    static std::vector<TestEnemy*> EnemiesOf(MapController& level) {
        return level.gameObject()->GetComponentsInChildren<TestEnemy>(true);
    }
    static std::vector<TestHuman*> HumansOf(MapController& level) {
        return level.gameObject()->GetComponentsInChildren<TestHuman>(true);
    }
};

TEST_F(MapControllerTest, TheAuthoringStepCountsTheEnemiesAndTheStartReleasesThem) {
    WriteLevel("two", 2, 2);
    MapController* level = Load("two");
    ASSERT_NE(level, nullptr);
    // WriteLevel sets none of these counts or lists, so the values come from the authoring step
    // and the level's start.
    EXPECT_EQ(level->i_EnemyCount, 2);
    EXPECT_EQ(level->lis_Giants.size(), 2u);
    EXPECT_EQ(level->lis_SmallHuman.size(), 2u);
    EXPECT_EQ(level->lis_CharacterController.size(), 2u);
    for (TestEnemy* e : EnemiesOf(*level))
        EXPECT_TRUE(e->b_Start);

    // The counters are read after all six calls. A value of 1 therefore shows that one call
    // reached the character once and that neither the start nor another of the calls raised the
    // same counter.
    level->StartMovie();
    level->GiantsAttack();
    level->LookSmallHuman();
    level->LookGiants();
    level->ReadyComplete();
    level->EndMovieView();
    for (TestEnemy* e : EnemiesOf(*level)) {
        EXPECT_EQ(e->startMoves, 1);
        EXPECT_EQ(e->attacks, 1);
        // tran_temporary was pointed at the "target" child when the template was built, so this
        // also shows that the reference survived saving and loading.
        EXPECT_EQ(e->attackTarget.Get(), level->tran_temporary.Get());
    }
    for (TestHuman* h : HumansOf(*level)) {
        EXPECT_EQ(h->looks, 1);
        EXPECT_EQ(h->giantsLooks, 1);
        EXPECT_EQ(h->readies, 1);
        EXPECT_EQ(h->movieEnds, 1);
    }
}

TEST_F(MapControllerTest, TwoEnemiesAreWonOnTheSecondDeathOnly) {
    WriteLevel("two", 2);
    MapController* level = Load("two");
    ASSERT_NE(level, nullptr);
    int wins = 0;
    std::vector<int> left;
    level->ED_OnGameWin.Add([&] { ++wins; });
    level->ED_OnCharacterDie.Add([&](int n) { left.push_back(n); });
    auto enemies = EnemiesOf(*level);
    // Die runs its handlers before returning, so the results can be checked without a step. With
    // two enemies the handler is told 1 and then 0 left, and the win comes with the 0.
    enemies[0]->Die();
    EXPECT_EQ(wins, 0);
    enemies[1]->Die();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(left, (std::vector<int>{1, 0}));
    EXPECT_EQ(level->GetLiveCharacter().size(), 0u);
    // A late death (a third character killed after the win) raises no second win.
    level->OnCharacterDie();
    EXPECT_EQ(wins, 1);
}

// A giant that walks off and vanishes can never die: it counts as gone, once, so the level ends when
// the rest are dead; a dead enemy whose body is freed later is not counted again.
TEST_F(MapControllerTest, AnEnemyThatLeavesWithoutDyingCountsAsGone) {
    WriteLevel("three", 3);
    MapController* level = Load("three");
    ASSERT_NE(level, nullptr);
    int wins = 0;
    level->ED_OnGameWin.Add([&] { ++wins; });
    auto enemies = EnemiesOf(*level);
    enemies[0]->Die();
    world.Destroy(enemies[0]->gameObject());  // the body is cleared away
    world.Destroy(enemies[1]->gameObject());  // this one vanished at the end of its walk
    // The steps let the destroyed objects go and the level notice it. Of three enemies one died
    // and one vanished, which leaves 1; counting the first body again would give 0 and win too
    // early. After this, enemies[2] is the one pointer still usable.
    Steps(3);
    EXPECT_EQ(level->i_EnemyCount, 1);
    EXPECT_EQ(wins, 0);
    enemies[2]->Die();
    EXPECT_EQ(wins, 1);
}

TEST_F(MapControllerTest, MaxHpThreeIsLostOnTheThirdAttackOneRealSecondLater) {
    WriteLevel("hp3", 1, 2, 3);
    MapController* level = Load("hp3");
    ASSERT_NE(level, nullptr);
    int losses = 0;
    level->ED_OnGameLose.Add([&] { ++losses; });
    TestEnemy* giant = EnemiesOf(*level)[0];
    // The intro's ordered throw completes before play: it costs nothing.
    giant->CompleteAttack();
    // 70 steps are more than the one-second delay at 60 steps a second, so a loss started by this
    // attack would have shown by now.
    Steps(70);
    EXPECT_EQ(losses, 0);
    // From here on completed attacks cost hit points: two of the three are used up next, and the
    // humans are still alive two seconds later.
    level->EndMovieView();
    giant->CompleteAttack();
    giant->CompleteAttack();
    Steps(120);
    EXPECT_EQ(losses, 0);
    for (TestHuman* h : HumansOf(*level))
        EXPECT_FALSE(h->b_die);

    // The third attack takes the last hit point. The humans die within the call, while the loss
    // itself is reported later.
    giant->CompleteAttack();
    for (TestHuman* h : HumansOf(*level))
        EXPECT_TRUE(h->b_die);
    // The delay runs on real time: a frozen game still loses.
    world.time().SetTimeScale(0);
    // 55 steps are about 0.92 s, still short of the delay; the 10 that follow bring it to about
    // 1.08 s.
    Steps(55);
    EXPECT_EQ(losses, 0);
    Steps(10);
    EXPECT_EQ(losses, 1);
    // The giant is alive and its handler still subscribed, so this attack does reach the level,
    // yet the loss is not reported twice.
    giant->CompleteAttack();
    Steps(70);
    EXPECT_EQ(losses, 1);
}

TEST_F(MapControllerTest, AnAttackWithNoLiveHumanLosesWhateverMaxHpIsLeft) {
    WriteLevel("hp5", 1, 2, 5);
    MapController* level = Load("hp5");
    ASSERT_NE(level, nullptr);
    auto humans = HumansOf(*level);
    // One human is dead and the other cannot die, so the search finds no target even though a
    // human is still standing.
    humans[0]->b_die = true;
    humans[1]->b_CanDie = false;  // cannot die, so the giants do not go for it
    EXPECT_EQ(level->GetLiveSmallHuman(), nullptr);
    int losses = 0;
    level->ED_OnGameLose.Add([&] { ++losses; });
    // Without this the attack would count as part of the intro and cost nothing.
    level->EndMovieView();
    // One attack out of five hit points is enough here, because there is nobody left to go for.
    // The 65 steps cover the one-second delay.
    EnemiesOf(*level)[0]->CompleteAttack();
    Steps(65);
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(humans[1]->b_die);
}

TEST_F(MapControllerTest, TheLiveSmallHumanIsSearchedFromTheEndOfTheList) {
    WriteLevel("humans", 1, 3);
    MapController* level = Load("humans");
    ASSERT_NE(level, nullptr);
    auto humans = HumansOf(*level);
    // The last human is taken first. Marking it dead moves the choice to index 1, and making that
    // one unable to die moves it to index 0, so both conditions rule a human out.
    EXPECT_EQ(level->GetLiveSmallHuman(), humans[2]);
    humans[2]->b_die = true;
    EXPECT_EQ(level->GetLiveSmallHuman(), humans[1]);
    humans[1]->b_CanDie = false;
    EXPECT_EQ(level->GetLiveSmallHuman(), humans[0]);
}

TEST_F(MapControllerTest, TheBonusSpawnerAddsAGiantEveryIntervalAndCountsItsKills) {
    WriteTemplate("Entities/Prefabs/Map_1/award", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("award");
        auto* level = root->AddComponent<MapController>();
        level->b_award = true;
        level->intervalTime = 1;
        level->RandomPos_Z = {10, 20};
        level->RandomRot_Y = {5, 30};
        engine::GameObject* env = w.CreateGameObject("env");
        env->transform()->SetParent(root->transform(), false);
        engine::GameObject* spawn = w.CreateGameObject("spawn");
        spawn->transform()->SetParent(root->transform(), false);
        engine::GameObject* model = w.CreateGameObject("model");
        model->transform()->SetParent(spawn->transform(), false);
        // The model has to be a child of spawn, since the giants are expected beside it under the
        // same parent. It is switched off so that it serves as a pattern and not as an enemy.
        level->model = model->AddComponent<TestEnemy>();
        model->SetActive(false);
        engine::GameObject* human = w.CreateGameObject("human");
        human->transform()->SetParent(root->transform(), false);
        human->AddComponent<TestHuman>();
        return root;
    });
    MapController* level = Load("award");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->i_EnemyCount, 0);  // the inactive model is no enemy of its own
    auto live = [&] {
        // Looks the giants up afresh on each call, because the level adds new ones between the
        // checks.
        std::vector<TestEnemy*> out;
        for (TestEnemy* e : EnemiesOf(*level))
            if (e->gameObject()->activeSelf()) out.push_back(e);
        return out;
    };
    EXPECT_EQ(live().size(), 1u);  // the first spawn comes at once
    // With an interval of 1 s and 60 steps a second, the second giant comes after about 60 steps
    // and the third after about 120. The extra step here keeps the checks just past those moments.
    Steps(61);
    EXPECT_EQ(live().size(), 2u);
    Steps(60);
    EXPECT_EQ(live().size(), 3u);
    for (TestEnemy* e : live()) {
        EXPECT_TRUE(e->b_Start);
        // The test does not call StartMovie, so the spawner itself must have set the giant moving,
        // exactly once.
        EXPECT_EQ(e->startMoves, 1);
        EXPECT_EQ(e->gameObject()->transform()->parent(), level->model->transform()->parent());
        // The position is relative to spawn, and z must lie within RandomPos_Z, 10 to 20 with both
        // ends allowed.
        const float z = e->transform()->localPosition().z;
        EXPECT_GE(z, 10);
        EXPECT_LE(z, 20);
    }
    int wins = 0;
    level->ED_OnGameWin.Add([&] { ++wins; });
    // The list is built again for the second kill. Whether or not the dead giant is still in it,
    // index 1 is a different giant, so two kills are counted.
    live()[0]->Die();
    live()[1]->Die();
    EXPECT_EQ(level->i_KillAward, 2);
    EXPECT_EQ(level->i_EnemyCount, 0);
    // Kills raise i_KillAward but leave i_EnemyCount at 0, and that 0 must not be taken for a win.
    EXPECT_EQ(wins, 0);
}

TEST_F(MapControllerTest, BulletTimeFreezesAnimatedCharactersAndRestoresHumansToTheirOwnSpeed) {
    WriteTemplate("Entities/Prefabs/Map_1/frozen", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("frozen");
        root->AddComponent<MapController>();
        engine::GameObject* env = w.CreateGameObject("env");
        env->transform()->SetParent(root->transform(), false);
        engine::GameObject* animated = w.CreateGameObject("animated");
        animated->transform()->SetParent(root->transform(), false);
        // Having an animator is what separates this enemy from "plain", which is built without one
        // and must keep b_Move true during the freeze.
        animated->AddComponent<TestEnemy>()->an_CharacterAn = animated->AddComponent<engine::Animator>();
        engine::GameObject* plain = w.CreateGameObject("plain");
        plain->transform()->SetParent(root->transform(), false);
        plain->AddComponent<TestEnemy>();
        engine::GameObject* human = w.CreateGameObject("human");
        human->transform()->SetParent(root->transform(), false);
        auto* h = human->AddComponent<TestHuman>();
        h->f_MaxSpeed = 2.5f;
        h->an_SmallHuman = human->AddComponent<engine::Animator>();
        h->dollyCart = human->AddComponent<engine::PathCart>();
        return root;
    });
    MapController* level = Load("frozen");
    ASSERT_NE(level, nullptr);
    TestEnemy* animated = level->transform()->Find("animated")->gameObject()->GetComponent<TestEnemy>();
    TestEnemy* plain = level->transform()->Find("plain")->gameObject()->GetComponent<TestEnemy>();
    TestHuman* human = HumansOf(*level)[0];
    // The cart runs at 0.7 while f_MaxSpeed is 2.5. Ending with 2.5 shows that the speed is
    // restored from f_MaxSpeed and not from what it was before the freeze.
    human->dollyCart->SetSpeed(0.7f);

    // The speeds drop to 0, not to the 0.2 passed in.
    level->AnimatorBulletTimeStart(0.2f);
    EXPECT_EQ(animated->an_CharacterAn->speed(), 0);
    EXPECT_FALSE(animated->b_Move);
    EXPECT_TRUE(plain->b_Move);
    EXPECT_EQ(human->an_SmallHuman->speed(), 0);
    EXPECT_EQ(human->dollyCart->speed(), 0);

    level->AnimatorBulletTimeEnd();
    EXPECT_EQ(animated->an_CharacterAn->speed(), 1);
    EXPECT_TRUE(animated->b_Move);
    EXPECT_EQ(human->an_SmallHuman->speed(), 1);
    EXPECT_FLOAT_EQ(human->dollyCart->speed(), 2.5f);
}

TEST_F(MapControllerTest, ShadowsGoOffUnderEnvAndALevelWithoutEnvStillStarts) {
    WriteLevel("lit", 1);
    MapController* level = Load("lit");
    ASSERT_NE(level, nullptr);
    auto* renderer = level->transform()->Find("env")->gameObject()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);

    // This root has no children at all, so the start must cope with a missing env as well as with
    // empty character lists.
    WriteTemplate("Entities/Prefabs/Map_1/bare", [](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("bare");
        root->AddComponent<MapController>();
        return root;
    });
    MapController* bare = Load("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->GetLiveCharacter().empty());
}

}  // namespace
