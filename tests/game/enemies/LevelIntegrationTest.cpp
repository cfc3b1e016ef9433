/*
 * Runs giants and humans under a real level controller and checks when the level counts an attack,
 * a loss or a win. The controller is built inactive, so a test can place characters and set the
 * city's health before Start loads it. Animation events are then raised by hand to complete throws
 * and attacks.
 */
#include <gtest/gtest.h>

#include "game/enemies/CharacterGiants.h"
#include "game/enemies/EnemyFixture.h"
#include "game/level/MapController.h"

namespace {

// The giants inside a real level controller, which reaches them through the installed level cast.
class LevelIntegrationTest : public enemy_test::EnemyTest {
protected:
    game::MapController* map = nullptr;
    int losses = 0;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::GameObject* root = Make("level_root");
        // Held inactive until Start, after the test has added its characters.
        root->SetActive(false);
        map = root->AddComponent<game::MapController>();
        // The fixture's characters live under `level`; the level controller sits above them.
        level->transform()->SetParent(root->transform(), false);
        map->tran_temporary = Make("tran_temporary", root->transform())->transform();
        map->tran_temporary->SetPosition({0, 0, 20});
    }
    // Call once the characters are in place: the test expects the giant and the human to be in the
    // controller's lists afterwards.
    void Start() {
        map->gameObject()->SetActive(true);
        map->DoLoad();
        map->ED_OnGameLose.Add([this] { ++losses; });
        Steps(2);
    }
};

TEST_F(LevelIntegrationTest, TheIntroThrowCostsNothingAndTheFirstAttackInPlayLoses) {
    Ground();
    MakeHuman({0, 0, 30});
    auto rig = MakeGiant({0, 0, 0});
    // With one point of health, a single counted attack is enough to lose.
    map->MaxHp = 1;
    Start();
    ASSERT_EQ(map->lis_Giants.size(), 1u);
    EXPECT_EQ(map->lis_SmallHuman.size(), 1u);

    map->GiantsAttack();
    ASSERT_NE(rig.giant->Carried(), nullptr);
    rig.giant->animationEvent->DoCallBackEvent("DoThrowL");
    rig.giant->animationEvent->DoCallBackEvent("AttackComplete");
    EXPECT_EQ(map->MaxHp, 1) << "the intro's throw is not an attack on the city";
    // Twice the 1.5 s allowed for the real loss below, so a delayed one would show.
    Run(3);
    EXPECT_EQ(losses, 0) << "the intro never loses the level";

    // Ends the intro; the same event that cost nothing before now takes health from 1 to 0.
    map->EndMovieView();
    rig.giant->animationEvent->DoCallBackEvent("AttackComplete");
    EXPECT_EQ(map->MaxHp, 0);
    Run(1.5);
    EXPECT_EQ(losses, 1) << "the first completed attack in play does";
}

TEST_F(LevelIntegrationTest, KillingTheOnlyGiantWinsAndAShotGiantFindsTheLevelsHuman) {
    Ground();
    game::SmallHumanController* human = MakeHuman({0, 0, 12});
    auto rig = MakeGiant({0, 0, 0}, game::GiantsMoveType::直奔目标攻击, game::GiantsAttackType::AttackHuman);
    Start();
    int wins = 0;
    map->ED_OnGameWin.Add([&] { ++wins; });
    rig.giant->StartMove();
    Run(2);
    ASSERT_TRUE(rig.giant->AttackTarget());
    // The target is the transform of the human's collision object, not of its root.
    EXPECT_EQ(rig.giant->AttackTarget(), human->smallHumanCollision->transform());
    rig.giant->DoDie(glm::vec3(0));
    EXPECT_EQ(wins, 1);
}

}  // namespace
