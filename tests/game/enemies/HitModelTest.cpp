/*
 * Exercises how one hit travels from a body part to the giant that owns it. A test picks a part
 * from the rig and hits it. The part weighs the damage, takes it from its own health and passes
 * the same weighted amount to the controller, which holds the giant's health, lost limbs, speed
 * and death. In this rig a part starts with 10 health and the giant with 110, and the expected
 * numbers follow from those two. Delayed effects are checked by running game time to just before
 * and just after the moment they are due.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/data/ArchivesType.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropGiantsBodyTest.h"
#include "game/enemies/EnemyFixture.h"

using game::BodyPart;
using game::HitFeedback;
using game::PropGiantsBody;

namespace {

using enemy_test::EnemyTest;

// One row of the damage table: raw damage in, whole-number damage out.
struct WeightCase {
    BodyPart part;
    int damage;
    int weighted;
};

// The rows fix the factors: 0.7 for the body, 0.8 for arms, thighs and wings, 1.8 for head and
// eye, and 1 for None. The fraction is dropped rather than rounded, so 7 on an arm gives 5.6 and
// counts as 5, and 1 on the body gives 0.
TEST(DamageCalculate, WeighsByPartAndCutsTowardZero) {
    const WeightCase cases[] = {
        {BodyPart::Body, 100, 70},      {BodyPart::Body, 10, 7},       {BodyPart::Body, 1, 0},
        {BodyPart::LeftArm, 20, 16},    {BodyPart::RightArm, 7, 5},    {BodyPart::LeftThigh, 50, 40},
        {BodyPart::RightThigh, 1, 0},   {BodyPart::Head, 100, 180},    {BodyPart::Eye, 3, 5},
        {BodyPart::LeftWing, 10, 8},    {BodyPart::RightWing, 99, 79}, {BodyPart::None, 37, 37},
        {BodyPart::Body, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropGiantsBody::DamageCalculate(c.part, c.damage), c.weighted)
            << game::BodyPartName(c.part) << " x " << c.damage;
}

TEST_F(EnemyTest, AHeadShotThatOutweighsTheHealthKillsAndTakesTheHeadOff) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    int deaths = 0;
    rig.giant->ED_OnDie.Add([&] { ++deaths; });
    PropGiantsBody* head = rig.part(BodyPart::Head);
    // CanKillGiants compares the weighted damage with the giant's whole health, not the part's:
    // 100 x 1.8 = 180 is enough for 110. Asking changes nothing, as the hit below still starts
    // from full health.
    EXPECT_TRUE(head->CanKillGiants(100));
    EXPECT_FALSE(head->CanKillGiants(61)) << "61 x 1.8 = 109 < 110";

    head->DoImpactForce({0, 0, 500}, head->transform()->position(), 100, false, false);
    // The part's health is not clamped at zero: 10 - 180 = -170. The same holds for the giant's,
    // which ends at -70.
    EXPECT_EQ(head->f_BodyHp, -170);
    EXPECT_TRUE(head->b_Stump);
    EXPECT_TRUE(rig.giant->b_IsDie);
    EXPECT_EQ(rig.giant->f_Hp, 110 - 180) << "DropOutBody(Head, 180)";
    EXPECT_TRUE(rig.giant->LimbLost(BodyPart::Head));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(head->co_Collider->enabled());

    // A dead character ignores further hits.
    PropGiantsBody* body = rig.part(BodyPart::Body);
    body->DoImpactForce({0, 0, 1}, body->transform()->position(), 100, false, false);
    // The body keeps its starting 10 because the hit is dropped before any damage is taken, and
    // the death event does not fire a second time.
    EXPECT_EQ(body->f_BodyHp, 10);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyTest, AnArmComesOffWithItsForearmAndSlowsTheGiantOnce) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    PropGiantsBody* arm = rig.part(BodyPart::LeftArm);
    // The speed is read before the hit because the loss is a fixed 0.025 taken off whatever the
    // giant had.
    const float speed = rig.giant->f_Speed;

    arm->DoImpactForce({0, 0, 100}, arm->transform()->position(), 20, false, false);
    // 20 x 0.8 = 16 is more than the arm's 10 health, so the arm comes off, while the giant keeps
    // 110 - 16 = 94 and lives.
    EXPECT_EQ(arm->f_BodyHp, 10 - 16);
    EXPECT_TRUE(arm->b_Stump);
    EXPECT_TRUE(rig.forearm->b_Stump) << "the child part goes with it";
    EXPECT_FALSE(rig.giant->b_IsDie);
    EXPECT_EQ(rig.giant->f_Hp, 110 - 16);
    EXPECT_FLOAT_EQ(rig.giant->f_Speed, speed - 0.025f);
    // The animator's bool has the limb's name and is set when that limb is lost.
    EXPECT_TRUE(rig.animator->GetBool("LeftArm"));

    // The loose piece is on layer 21, carries a moving body, and the forearm's piece hangs on it.
    ASSERT_TRUE(arm->HitMeshFilter);
    engine::GameObject* piece = arm->HitMeshFilter->gameObject();
    EXPECT_EQ(piece->name(), "LeftArm");
    EXPECT_EQ(piece->layer(), 21);
    ASSERT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_TRUE(rig.forearm->HitMeshFilter);
    // Parenting the forearm's piece to the arm's makes the two fall as one, with the arm's
    // rigidbody moving both.
    EXPECT_EQ(rig.forearm->HitMeshFilter->transform()->parent(), piece->transform());
    EXPECT_FALSE(arm->MeshRenderer->enabled());

    // The spent arm ignores hits; the same limb reported again does not slow the giant twice.
    arm->DoImpactForce({0, 0, 100}, arm->transform()->position(), 20, false, false);
    EXPECT_EQ(rig.giant->f_Hp, 110 - 16);
    // This goes straight to the controller, past the arm's own check for being spent, so it is the
    // controller's record of lost limbs that keeps the speed from dropping again.
    rig.giant->DropOutBody(BodyPart::LeftArm, 1, glm::vec3(0), glm::vec3(0));
    EXPECT_FLOAT_EQ(rig.giant->f_Speed, speed - 0.025f);
}

TEST_F(EnemyTest, ABodyHitNeverTakesAPartOff) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    PropGiantsBody* body = rig.part(BodyPart::Body);
    // Each hit weighs 30 x 0.7 = 21, so the first already takes the body from 10 to -11. An arm at
    // that point would be a stump; the body only passes the damage on.
    body->DoImpactForce({0, 0, 1}, body->transform()->position(), 30, false, false);
    body->DoImpactForce({0, 0, 1}, body->transform()->position(), 30, false, false);
    EXPECT_LT(body->f_BodyHp, 0);
    EXPECT_FALSE(body->b_Stump);
    EXPECT_EQ(rig.giant->f_Hp, 110 - 21 - 21);
}

TEST_F(EnemyTest, HipFireCountsToAKnockDownThenPausesKnockDownsForTenSeconds) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    game::CharacterController* c = rig.giant;
    std::vector<HitFeedback> seen;
    // The first argument is added to bulletCount. Every fifth count gives a twitch, and exactly 20
    // gives a knock-down and sets the count back to 0.
    for (int i = 1; i <= 20; ++i)
        seen.push_back(c->HipShootHit(1, false));
    for (int i = 1; i <= 20; ++i) {
        const HitFeedback want = i == 20 ? HitFeedback::KnockDown
                                 : (i % 5 == 0) ? HitFeedback::Twitch
                                                : HitFeedback::None;
        EXPECT_EQ(seen[static_cast<std::size_t>(i - 1)], want) << "count " << i;
    }
    EXPECT_EQ(c->bulletCount, 0);
    // The count goes 0 + 3 = 3, then 3 + 19 = 22. Neither is a multiple of five, so both calls
    // return None. The test for 20 is an equality, so a step across it does not knock down.
    EXPECT_EQ(c->HipShootHit(3, false), HitFeedback::None);
    EXPECT_EQ(c->HipShootHit(19, false), HitFeedback::None) << "22 jumps over 20 and is never reset";
    EXPECT_EQ(c->bulletCount, 22);

    // A knock-down through a body part pauses knock-downs for 10 s of game time.
    c->bulletCount = 19;
    PropGiantsBody* body = rig.part(BodyPart::Body);
    body->DoHipShootImpactForce({0, 0, 80}, body->transform()->position(), 1, 1, false);
    EXPECT_EQ(c->bulletCount, 0);
    EXPECT_FALSE(c->b_CanKnockDown);
    // Passing true asks for a knock-down whatever the count is, yet the pause still refuses it.
    EXPECT_EQ(c->HipShootHit(0, true), HitFeedback::None);
    // 9.8 s is just short of the 10 s pause, and the further 0.4 s brings the total to 10.2 s,
    // just past it.
    Run(9.8);
    EXPECT_FALSE(c->b_CanKnockDown);
    Run(0.4);
    EXPECT_TRUE(c->b_CanKnockDown);
    EXPECT_EQ(c->HipShootHit(0, true), HitFeedback::KnockDown);
}

TEST_F(EnemyTest, AHipFireHitOfNoWeightStillTakesOneHealth) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    PropGiantsBody* body = rig.part(BodyPart::Body);
    // 1 x 0.7 is cut to 0, but hip fire takes at least 1, from the part (10 to 9) and from the
    // giant (110 to 109) alike.
    body->DoHipShootImpactForce({0, 0, 8}, body->transform()->position(), 1, 1, false);
    EXPECT_EQ(body->f_BodyHp, 9);
    EXPECT_EQ(rig.giant->f_Hp, 109);
}

TEST_F(EnemyTest, AGoldPartTurnsIntoFlyingGoldAndLeavesNoPiece) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    PropGiantsBody* arm = rig.part(BodyPart::RightArm);
    // The flag has to be set before the hit, since it decides what the arm turns into at the
    // moment it comes off.
    arm->b_PopupGold = true;
    arm->DoImpactForce({0, 0, 100}, arm->transform()->position(), 20, false, false);
    EXPECT_TRUE(arm->b_Stump);
    EXPECT_FALSE(arm->HitMeshFilter) << "no loose piece";
    EXPECT_FALSE(arm->MeshRenderer->enabled());
    bool gold = false;
    // The effect is a separate object in the world, so it is looked up by name. It must also have
    // a mesh to emit from, which is what ties it to the lost arm's shape.
    for (auto* ps : world.FindObjectsOfType<engine::ParticleSystem>())
        gold = gold || (ps->gameObject()->name() == "giants_meshgold" && ps->shapeMesh() != nullptr);
    EXPECT_TRUE(gold) << "the gold effect emits from the baked part";
}

TEST_F(EnemyTest, DeathRunsOnceAndAHitDeathPaysFourRocketPartsWhileTheRocketIsMissing) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    int deaths = 0;
    rig.giant->ED_OnDie.Add([&] { ++deaths; });
    // Three deadly calls in a row through two entry points: the first one kills, and the other two
    // must add neither a death event nor more rocket parts, so the count stays at 4.
    rig.giant->CharacterDie(glm::vec3(0));
    rig.giant->CharacterDie(glm::vec3(0));
    rig.giant->DropOutBody(BodyPart::None, 500, glm::vec3(0), glm::vec3(0));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game::Archives::GetArchiveCount(game::ArchivesType::WeaponDebris, "rpg"), 4);

    // 1.2 s later the body falls apart: every part comes off and the giant's object goes.
    Run(1.0);
    EXPECT_FALSE(rig.part(BodyPart::Body)->b_Stump);
    Run(0.4);
    for (auto& [kind, part] : rig.parts)
        EXPECT_TRUE(part->b_Stump) << game::BodyPartName(kind);
    EXPECT_FALSE(rig.giant->gameObject()->activeSelf());
    EXPECT_EQ(rig.animator->transform()->parent(), nullptr) << "the body is detached to the scene root";

    // With the rocket owned, a hit death pays nothing.
    game::Archives::AddArchive(game::ArchivesType::RewardWeapons, "rpg", "test");
    auto other = MakeGiant({30, 0, 0});
    other.giant->DoDie(glm::vec3(0));
    EXPECT_EQ(game::Archives::GetArchiveCount(game::ArchivesType::WeaponDebris, "rpg"), 4);
}

TEST_F(EnemyTest, AnExplosionAnywhereKillsAtOnceWithoutRocketParts) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    // With 5000 health the explosion's 10 damage could not kill by subtraction. The health of 0
    // afterwards shows that an explosion sets it outright.
    rig.giant->f_Hp = 5000;
    PropGiantsBody* thigh = rig.part(BodyPart::RightThigh);
    thigh->DoExplode(10, thigh->transform()->position(), 3, engine::ForceMode::Impulse);
    EXPECT_TRUE(rig.giant->b_IsDie);
    EXPECT_EQ(rig.giant->f_Hp, 0);
    // No time has run since the explosion, so the parts come off in the same call, without the 1.2
    // s wait of a hit death.
    for (auto& [kind, part] : rig.parts)
        EXPECT_TRUE(part->b_Stump) << "at once: " << game::BodyPartName(kind);
    EXPECT_EQ(game::Archives::GetArchiveCount(game::ArchivesType::WeaponDebris, "rpg"), 0);
}

TEST_F(EnemyTest, TheTestLayoutPartNeverComesOff) {
    Ground();
    auto rig = MakeGiant({0, 0, 0});
    engine::GameObject* go = rig.part(BodyPart::RightArm)->gameObject();
    // The component sits on the right arm's object beside the normal part and reports to the same
    // giant. Its part kind is set before LoadState.
    auto* test = go->AddComponent<game::PropGiantsBodyTest>();
    test->en_BodyPart = BodyPart::RightArm;
    test->LoadState();
    test->DoImpactForce({0, 0, 1}, go->transform()->position(), 50, false, false);
    EXPECT_FALSE(test->b_Stump);
    // 50 x 0.8 = 40 leaves the part at -30, low enough to take a normal arm off. Damage is still
    // counted on both sides, but no limb is lost.
    EXPECT_EQ(test->f_BodyHp, 10 - 40);
    EXPECT_EQ(rig.giant->f_Hp, 110 - 40);
    EXPECT_FALSE(rig.giant->LimbLost(BodyPart::RightArm));
}

}  // namespace
