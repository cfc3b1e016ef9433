/*
 * Tests the giant enemy: its health, which attack it picks with the limbs it has left, its path of
 * marked points, and the helicopter throw. Giants and humans come from the EnemyTest fixture,
 * whose animator has no clips. An attack therefore shows as a raised trigger and a false
 * CanAttack, and it lasts until the test fires the clip's events, such as DoThrowL and
 * AttackComplete, by name. Limbs are taken off beforehand with hits of 1 damage.
 */
#include <gtest/gtest.h>

#include "engine/rig/CameraPath.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/CharacterGiants.h"
#include "game/enemies/EnemyFixture.h"

using game::BodyPart;
using game::GiantsAttackType;
using game::GiantsMoveType;

namespace {

using enemy_test::EnemyTest;
using enemy_test::GiantRig;

TEST_F(EnemyTest, AGiantOf110TakesFiftyFiftyTenAndDiesOnTheThird) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    std::vector<float> fractions;
    int deaths = 0;
    // The event carries the share of the full health that a hit took, not what is left: 50 / 110,
    // again 50 / 110, then 10 / 110 for the hit that kills.
    rig.giant->ED_OnHpChange.Add([&](float f) { fractions.push_back(f); });
    rig.giant->ED_OnDie.Add([&] { ++deaths; });
    EXPECT_EQ(rig.giant->f_MaxHp, 110);
    rig.giant->DropOutBody(BodyPart::None, 50, glm::vec3(0), glm::vec3(0));
    EXPECT_EQ(rig.giant->f_Hp, 60);
    rig.giant->DropOutBody(BodyPart::None, 50, glm::vec3(0), glm::vec3(0));
    EXPECT_EQ(rig.giant->f_Hp, 10);
    EXPECT_EQ(deaths, 0);
    // Health goes 110, 60, 10, 0. Reaching exactly zero is death; it need not fall below.
    rig.giant->DropOutBody(BodyPart::None, 10, glm::vec3(0), glm::vec3(0));
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(rig.giant->b_IsDie);
    ASSERT_EQ(fractions.size(), 3u);
    EXPECT_FLOAT_EQ(fractions[0], 50.0f / 110.0f);
    EXPECT_FLOAT_EQ(fractions[1], 50.0f / 110.0f);
    EXPECT_FLOAT_EQ(fractions[2], 10.0f / 110.0f);
}

// Both thighs gone: the slap, the pick-up and the trample need legs, so the giant starts nothing and
// holds still until a knock-down gives it back its attack.
class LegsLostTest : public EnemyTest, public ::testing::WithParamInterface<GiantsAttackType> {};

TEST_P(LegsLostTest, WithBothThighsLostTheLegAttacksStartNothing) {
    Ground();
    // A living human within reach makes sure that the missing attack comes from the lost legs and
    // not from the lack of a target.
    MakeHuman({0, 0, 5});
    auto rig = MakeGiant({0, 0, 0}, GiantsMoveType::直奔目标攻击, GetParam());
    rig.giant->DropOutBody(BodyPart::LeftThigh, 1, glm::vec3(0), glm::vec3(0));
    rig.giant->DropOutBody(BodyPart::RightThigh, 1, glm::vec3(0), glm::vec3(0));
    rig.giant->StartMove();
    Run(8);
    // CanAttack is false although no trigger was raised: the attack was claimed but could not be
    // carried out. That is why the giant stays put until something resets it.
    EXPECT_FALSE(rig.giant->CanAttack()) << "an attack was due";
    for (const char* t : {"t_slap_l", "t_slap_r", "t_pick_l", "t_pick_r", "t_trample"})
        EXPECT_FALSE(rig.animator->GetBool(t)) << t;
    // Taken after the giant has come to rest, so the next three seconds must add no movement at
    // all.
    const glm::vec3 held = rig.animator->transform()->position();
    Run(3);
    EXPECT_NEAR(glm::length(rig.animator->transform()->position() - held), 0.0f, 1e-3f) << "holds still";

    rig.giant->sBalance->KnockDown();
    // The knock-down is given a few frames to take effect before the check.
    Run(0.1);
    EXPECT_TRUE(rig.giant->CanAttack()) << "a knock-down frees it";
}

INSTANTIATE_TEST_SUITE_P(Attacks, LegsLostTest,
                         ::testing::Values(GiantsAttackType::AttackAir, GiantsAttackType::AttackThrow,
                                           GiantsAttackType::AttackHuman),
                         [](const ::testing::TestParamInfo<GiantsAttackType>& info) {
                             // The test names are built from these strings, and the framework
                             // takes only letters, digits and underscores, each name once. The
                             // cases return std::string explicitly because a lambda needs the same
                             // type from all its returns, and the default yields one.
                             switch (info.param) {
                                 case GiantsAttackType::AttackAir: return std::string("AttackAir");
                                 case GiantsAttackType::AttackThrow: return std::string("AttackThrow");
                                 case GiantsAttackType::AttackHuman: return std::string("AttackHuman");
                                 default: return "Kind" + std::to_string(static_cast<int>(info.param));
                             }
                         });

TEST_F(EnemyTest, TheSlapUsesTheArmThatIsLeft) {
    Ground();
    MakeHuman({0, 0, 5});
    auto rig = MakeGiant({0, 0, 0}, GiantsMoveType::直奔目标攻击, GiantsAttackType::AttackAir);
    // With both arms whole either side could be used; losing the left one leaves t_slap_r as the
    // single valid trigger.
    rig.giant->DropOutBody(BodyPart::LeftArm, 1, glm::vec3(0), glm::vec3(0));
    rig.giant->StartMove();
    Run(8);
    EXPECT_FALSE(rig.giant->CanAttack());
    EXPECT_FALSE(rig.animator->GetBool("t_slap_l"));
    EXPECT_TRUE(rig.animator->GetBool("t_slap_r"));
}

TEST_F(EnemyTest, MoveTypeThreeCyclesItsMarkedPointsAndReportsEachAttackOnce) {
    Ground();
    // The marks have to exist before the giant is loaded and activated, so they are added in the
    // callback that MakeGiant runs just before that.
    auto rig = MakeGiant({0, 0, 0}, GiantsMoveType::直接移动到一个坐标攻击标记坐标, GiantsAttackType::Attack,
                         [&](engine::GameObject& root) {
                             engine::GameObject* marks = world.CreateGameObject("marks");
                             marks->transform()->SetParent(root.transform(), false);
                             auto* path = marks->AddComponent<engine::CameraPath>();
                             std::vector<engine::CameraPath::Waypoint> points(3);
                             points[0].position = {8, 0, 0};
                             points[1].position = {8, 0, 8};
                             points[2].position = {0, 0, 8};
                             path->SetWaypoints(points);
                         });
    game::CharacterGiants* giant = rig.giant;
    giant->f_Speed = 2;
    int completed = 0;
    giant->ED_ActionComplete.Add([&](game::CharacterController* c) {
        EXPECT_EQ(c, giant);
        ++completed;
    });
    giant->StartMove();

    std::vector<glm::vec3> attacked;
    bool wasAttacking = false;
    // The frame limit makes a stuck giant fail the size check below instead of hanging the test.
    // Four attacks are awaited for three points, so that the wrap back to the first is seen.
    for (int frame = 0; frame < 60 * 60 && attacked.size() < 4; ++frame) {
        world.Step(kFrame);
        // wasAttacking lets each attack be noted once: it is set when CanAttack first turns false
        // and cleared only when the giant is ready again.
        if (!giant->CanAttack() && !wasAttacking) {
            attacked.push_back(giant->LaserMarker()->position());
            wasAttacking = true;
            // The attack clip runs, then fires its end event.
            Run(0.5);
            // Fired in the same pass that notes the attack, so the fourth attack is also finished
            // when the loop ends and the report count can be exactly 4.
            giant->animationEvent->DoCallBackEvent("AttackComplete");
        } else if (giant->CanAttack()) {
            wasAttacking = false;
        }
    }
    ASSERT_EQ(attacked.size(), 4u);
    // The y of each pair is compared with the world z. The fourth entry repeats the first point.
    const glm::vec2 want[] = {{8, 0}, {8, 8}, {0, 8}, {8, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(attacked[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(attacked[i].z, want[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(completed, 4) << "one report per finished attack";
}

TEST_F(EnemyTest, TheOrderedThrowPicksUpThrowsAndEndsWithOneReport) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    game::SmallHumanController* human = MakeHuman({0, 0, 20});
    // The target is the very spot where the human stands, 20 units from the giant, so the one
    // blast can tell the two apart.
    engine::GameObject* spot = world.CreateGameObject("tran_temporary");
    spot->transform()->SetPosition({0, 0, 20});
    int reports = 0;
    rig.giant->ED_ActionComplete.Add([&](game::CharacterController*) { ++reports; });
    Steps(1);  // the animation events are bound before the first frame

    rig.giant->DoAttack(spot->transform());
    EXPECT_FALSE(rig.giant->CanAttack());
    EXPECT_TRUE(rig.animator->GetBool("t_throw_l"));
    game::BulletGrenade* heli = rig.giant->Carried();
    ASSERT_NE(heli, nullptr) << "picked up with the left hand at once";
    EXPECT_EQ(heli->gameObject()->name(), "zhishengji");

    // The clip's release event. The hand is empty at once, but the attack goes on until
    // AttackComplete, which alone sends the report.
    rig.giant->animationEvent->DoCallBackEvent("DoThrowL");
    EXPECT_EQ(rig.giant->Carried(), nullptr);
    EXPECT_TRUE(heli->b_Shoot);
    rig.giant->animationEvent->DoCallBackEvent("AttackComplete");
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(rig.giant->CanAttack());

    // It lands on the spot and explodes a second later: the human there dies, the giant does not.
    Run(3.5);
    EXPECT_TRUE(human->b_die);
    EXPECT_FALSE(rig.giant->b_IsDie);
    // The explosion must not count as a second finished attack.
    EXPECT_EQ(reports, 1);
}

TEST_F(EnemyTest, TheOrderedThrowUsesTheRemainingHandOrNone) {
    Ground();
    auto right = MakeGiant({0, 0, 0});
    right.giant->DropOutBody(BodyPart::LeftArm, 1, glm::vec3(0), glm::vec3(0));
    // A null target still starts the throw; only the choice of hand matters here.
    right.giant->DoAttack(nullptr);
    EXPECT_TRUE(right.animator->GetBool("t_throw_r"));
    EXPECT_NE(right.giant->Carried(), nullptr);

    auto none = MakeGiant({30, 0, 0});
    none.giant->DropOutBody(BodyPart::LeftArm, 1, glm::vec3(0), glm::vec3(0));
    none.giant->DropOutBody(BodyPart::RightArm, 1, glm::vec3(0), glm::vec3(0));
    none.giant->DoAttack(nullptr);
    // With no arm left the order is dropped without claiming the attack, so the giant stays ready,
    // unlike the leg attacks above, which block it.
    EXPECT_TRUE(none.giant->CanAttack());
    EXPECT_EQ(none.giant->Carried(), nullptr);
}

TEST_F(EnemyTest, AHitReleasesTheCarriedHelicopter) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    rig.giant->DoAttack(nullptr);
    ASSERT_NE(rig.giant->Carried(), nullptr);
    // Fetched before the hit, because Carried may no longer give the helicopter afterwards. The
    // joint is switched off rather than removed, so the pointer can still be read.
    auto* joint = rig.giant->Carried()->GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->enabled());
    rig.giant->DropOutBody(BodyPart::None, 1, glm::vec3(0), glm::vec3(0));
    EXPECT_FALSE(joint->enabled());
}

TEST_F(EnemyTest, MoveTypeOneWithoutALivingHumanStandsStill) {
    Ground();
    auto rig = MakeGiant({0, 0, 0}, GiantsMoveType::直奔目标攻击);
    // The level's list of humans is empty, so FindLiveSmallHuman returns null and the giant has
    // nothing to walk to.
    rig.giant->StartMove();
    const glm::vec3 start = rig.animator->transform()->position();
    Run(3);
    EXPECT_NEAR(glm::length(rig.animator->transform()->position() - start), 0.0f, 1e-4f);
    EXPECT_TRUE(rig.giant->CanAttack());
}

TEST_F(EnemyTest, TheGiantStandsOnTheGroundUnderIt) {
    Ground(2.0f);
    auto rig = MakeGiant({0, 0, 0});
    // The giant was made at height 0, below the surface at 2, and ends 0.2 above that surface. No
    // step is run in between, so the placing happens while MakeGiant activates it.
    EXPECT_NEAR(rig.animator->transform()->position().y, 2.2f, 1e-4f);
}

}  // namespace
