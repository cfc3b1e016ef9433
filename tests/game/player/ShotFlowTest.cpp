/*
 * Plays whole shots through the player's view, from the press on the screen to the bullet's
 * arrival, and checks speed, camera state, time scale and the moment of each hit. A test builds
 * the view, holds the press until the scope is up, places targets along the muzzle's direction and
 * then releases to fire. The view reports the bullet through a callback, and the targets note the
 * game time whenever a hit reaches them. Tests that need a different round write its template file
 * before building the view. The level's enemy count and flags decide whether a shot is treated as
 * a finisher, followed by the camera, or as an ordinary one.
 */
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/SphereCollider.h"
#include "game/data/GameManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/enemies/BulletController.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropController.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/player/BulletCommon.h"
#include "game/player/BulletGun.h"
#include "game/player/PlayerFixture.h"
#include "game/player/PlayerView.h"
#include "game/player/WeaponController.h"
#include "game/services/SKUtils.h"

using game::PlayerView;
using State = game::PlayerView::CameraState;

namespace {

// Parts and props that note the game time of each hit that reaches them.
class TimedBody : public game::PropGiantsBody {
public:
    // The size gives the number of hits and each entry its arrival. Entries are in game time, so
    // slowed time does not distort a comparison with distance divided by speed.
    std::vector<double> hits;
    void DoBulletHit() override { hits.push_back(engine::World::Current().time().time()); }
};
class TimedProp : public game::PropController {
public:
    std::vector<double> hits;
    void DoBulletHit() override { hits.push_back(engine::World::Current().time().time()); }
};

class ShotFlowTest : public player_test::PlayerTest {
protected:
    PlayerView* view = nullptr;
    // Stays null until the view reports a bullet, so a null check tells whether a shot produced
    // one. It does not own the bullet.
    game::BulletController* fired = nullptr;
    player_test::TestLevel* level = nullptr;

    void SetUp() override {
        PlayerTest::SetUp();
        level = InstallLevel();
        // With two enemies, killing one leaves another, so by default a shot is not a finisher.
        // Tests of the finisher lower this to 1.
        level->enemies = 2;
    }
    void MakeView() {
        view = MakeRig();
        view->ED_OnShotGetBullet.Add([this](game::BulletController* b) { fired = b; });
    }
    // A giant with one part (a sphere of radius 1 on the body layer) `z` units ahead of the muzzle.
    TimedBody* Giant(float z, int hp) {
        engine::GameObject* giant = Make("giant");
        auto* character = giant->AddComponent<game::CharacterController>();
        // The hit points decide the kind of shot: with 1 the hit kills, while 1000 lets the giant
        // survive so that a kill does not interfere.
        character->f_Hp = hp;
        engine::GameObject* head = Make("Head", giant->transform());
        head->SetLayer(12);
        head->transform()->SetPosition(Ahead(z));
        head->AddComponent<engine::SphereCollider>()->SetRadius(1);
        auto* part = head->AddComponent<TimedBody>();
        part->en_BodyPart = game::BodyPart::Head;
        // The part is joined to its character by hand, as no level loading does it here.
        part->sPropCharacter = character;
        return part;
    }
    TimedProp* Prop(float z, bool penetrable) {
        engine::GameObject* go = Make("crate");
        go->SetLayer(19);
        go->transform()->SetPosition(Ahead(z));
        go->AddComponent<engine::SphereCollider>()->SetRadius(1);
        auto* prop = go->AddComponent<TimedProp>();
        // This flag decides whether a penetrating bullet passes through the prop or ends at it.
        prop->b_CanPenetrate = penetrable;
        return prop;
    }
    // `z` units along the aim.
    glm::vec3 Ahead(float z) const { return view->tran_Muzzle->position() + z * view->tran_Muzzle->forward(); }
    // Press and hold until the scope is up (targets are placed along the aim after this).
    void Aim() {
        input().PressAt(Centre() + glm::vec2(0, -300));
        Run(0.35);
    }
    // The shot is triggered by the release, which comes one step after the call. Tests that
    // measure arrival therefore take the current time plus kStep as the start.
    void Fire() {
        Steps(1, kStep);  // the targets reach the physics world
        input().Release();
        Steps(2, kStep);
    }
    void Shoot() {
        Aim();
        Fire();
    }
    // Fires the finisher at the last enemy with bullet time as the game controller runs it.
    void CheckNearStopAtTheKill(bool penetrate) {
        const nlohmann::json round = {
            {"name", "bullet_0"},
            {"components",
             {{{"type", "BulletCommon"}, {"fields", {{"b_Penetrate", penetrate}, {"HitLayer", 1 << 12}}}}}}};
        // The temporary stream closes at the end of this statement, so the template is complete on
        // disk before the view is built.
        std::ofstream(dir.path() / "Entities/Prefabs/Bullet/bullet_0.prefab") << round.dump();
        MakeView();
        level->slowMotion = true;
        level->enemies = 1;
        Aim();
        TimedBody* head = Giant(50, 1);
        Fire();
        // A dynamic_cast of null gives null, so the next assertion covers both a shot without a
        // bullet and a bullet of another kind.
        auto* bullet = dynamic_cast<game::BulletCommon*>(fired);
        ASSERT_NE(bullet, nullptr);
        ASSERT_EQ(bullet->b_Penetrate, penetrate);
        EXPECT_EQ(view->en_CameraState, State::Follow);
        // Single steps make the loop stop right at the hit, which the timing below relies on. The
        // limit turns a round that never ends into a failure instead of a hang.
        for (int i = 0; i < 1000 && !bullet->b_BulletDestroy; ++i)
            Steps(1, kStep);
        ASSERT_TRUE(bullet->b_BulletDestroy) << "the round ended at the hit";
        if (penetrate) {
            EXPECT_EQ(head->hits.size(), 1u);
        }
        // Run counts real seconds. The checks fall at 0.05, 0.9 and 1.1 seconds after the hit, so
        // the one-second hold must end between the last two.
        Run(0.05);
        EXPECT_NEAR(world.time().timeScale(), 0.03f, 1e-3f) << "time almost stops at the hit";
        Run(0.85);
        EXPECT_NEAR(world.time().timeScale(), 0.03f, 1e-3f) << "for the whole second";
        EXPECT_EQ(level->bulletTimeEnds, 0) << "bullet time waits for the near-stop";
        Run(0.2);
        EXPECT_EQ(level->bulletTimeEnds, 1) << "then it ends, once";
        Run(1.6);
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "and time is back to normal";
        // Read again after time is back to normal, to show that the end is not reported a second
        // time.
        EXPECT_EQ(level->bulletTimeEnds, 1);
    }
};

TEST_F(ShotFlowTest, TheFinisherOnTheLastEnemyRidesTheBulletAndTheCameraComesBackAfterTheWait) {
    MakeView();
    level->enemies = 1;
    Aim();
    TimedBody* head = Giant(50, 1);
    const double fired_at = world.time().time() + kStep;
    Fire();
    ASSERT_NE(fired, nullptr);
    EXPECT_FLOAT_EQ(fired->f_Speed, 100.0f);
    // Exactly one request for bullet time, at a scale of 0.2, is expected from the view.
    EXPECT_EQ(level->bulletTime, (std::vector<float>{0.2f}));
    EXPECT_EQ(view->en_CameraState, State::Follow);
    EXPECT_TRUE(view->sCameraMove->gameObject()->activeSelf());
    Run(0.6);
    ASSERT_EQ(head->hits.size(), 1u);
    // At the follow speed of 100, the 50 units take half a second of game time.
    EXPECT_NEAR(head->hits[0] - fired_at, 50.0 / 100 - 0.004, 0.05) << "at the bullet's arrival";
    EXPECT_EQ(view->en_CameraState, State::Main) << "the restoration at the hit";
    EXPECT_NEAR(world.time().timeScale(), 0.03f, 1e-3f) << "time almost stops at the hit";
    Run(1.2);
    EXPECT_NEAR(world.time().timeScale(), 0.2f, 1e-3f) << "and comes back to the follow scale a real second later";
    // The game controller's bullet-time end would restore it; here the 2 s wait runs at 0.2.
    Run(12.0);
    // Two seconds of game time at a scale of 0.2 last 10 real seconds, so the 12 seconds above
    // cover the wait.
    EXPECT_FALSE(view->sCameraMove->gameObject()->activeSelf()) << "the rig is put away after the wait";
    EXPECT_TRUE(view->b_CanTouch);
}

// The kill on the last enemy with the game controller's real bullet time: at the hit time almost
// stands still for a real second, and only then does bullet time end.
TEST_F(ShotFlowTest, TheKillHoldsTimeNearlyStillForARealSecondBeforeBulletTimeEnds) {
    CheckNearStopAtTheKill(true);
}

TEST_F(ShotFlowTest, AFollowedRoundThatDoesNotPenetrateGetsTheSameNearStop) {
    CheckNearStopAtTheKill(false);
}

TEST_F(ShotFlowTest, AShotThatDoesNotFinishFliesFastAndChambers) {
    MakeView();
    level->enemies = 2;
    Aim();
    TimedBody* head = Giant(50, 1);
    Fire();
    ASSERT_NE(fired, nullptr);
    // One enemy remains after this kill, so the round flies at 400 instead of the finisher's 100,
    // bullet time is not requested and the camera stays where it is. At that speed 50 units take
    // 0.125 seconds.
    EXPECT_FLOAT_EQ(fired->f_Speed, 400.0f);
    EXPECT_TRUE(level->bulletTime.empty());
    EXPECT_EQ(view->en_CameraState, State::Main);
    EXPECT_TRUE(view->b_Reloading) << "chambering";
    Run(0.3);
    EXPECT_EQ(head->hits.size(), 1u);
}

TEST_F(ShotFlowTest, WithoutABulletTheLogSaysSoAndTouchComesBack) {
    MakeView();
    // The standard round's template has to go as well; otherwise the firing step would fall back
    // to it and still produce a bullet.
    std::filesystem::remove(dir.path() / "Entities/Prefabs/Bullet/bullet_0.prefab");
    game::Archives::AddArchive(game::ArchivesType::Bullet, "no_such_bullet", "null");
    game::Archives::UseArchiveItem(game::ArchivesType::Bullet, "no_such_bullet");
    testing_support::LogCapture log;
    Shoot();
    EXPECT_TRUE(log.Contains("空子弹"));
    EXPECT_EQ(view->en_CameraState, State::Main);
    Run(0.3);
    EXPECT_TRUE(view->b_CanTouch);
}

// An ammunition in use whose template is gone (a renamed key) would fail every shot for good: the
// firing step fires the standard round, says so once, and leaves the stored choice as it is.
TEST_F(ShotFlowTest, AnAmmunitionInUseWithoutATemplateFiresTheStandardRound) {
    MakeView();
    game::GameManager::Inst();  // the first login, which picks the standard round, is behind us
    // As a hand edit or a renamed key leaves it: the armoury would never choose such an item.
    game::GamePlayerPrefs::SetString("Use-Bullet", "renamed_bullet");
    ASSERT_EQ(game::Archives::GetUseingArchiveItem(game::ArchivesType::Bullet, ""), "renamed_bullet");
    testing_support::LogCapture log;
    for (int shot = 0; shot < 2; ++shot) {
        // Cleared before each shot, so the second one cannot pass on the pointer left by the
        // first. The pause after the shot gives the weapon time to chamber.
        fired = nullptr;
        Shoot();
        ASSERT_NE(fired, nullptr) << "shot " << shot;
        Run(1.5);
    }
    EXPECT_FALSE(log.Contains("空子弹"));
    // Counts matching lines by adding the comparison result, 1 for a match and 0 otherwise. Two
    // shots with one warning show that it is not repeated.
    int warnings = 0;
    for (const std::string& line : log.lines)
        warnings += line.find("'renamed_bullet' has no template") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(game::Archives::GetUseingArchiveItem(game::ArchivesType::Bullet, ""), "renamed_bullet");
}

TEST_F(ShotFlowTest, InGroupAAPenetrableThenAGiantAreHitInOrderAndTheBulletEndsAtTheGiant) {
    MakeView();
    Aim();
    TimedProp* crate = Prop(20, true);
    TimedBody* head = Giant(60, 1000);
    // At 400 units a second this prop would be reached after 0.225 seconds, inside the 0.4 second
    // run, so its empty list shows that the bullet really ended at the giant.
    TimedProp* behind = Prop(90, false);
    const double start = world.time().time() + kStep;
    Fire();
    ASSERT_NE(fired, nullptr);
    ASSERT_TRUE(fired->b_Penetrate);
    EXPECT_EQ(fired->curHitTarget.Get(), head->transform()) << "the bullet stops at the giant";
    Run(0.4);
    ASSERT_EQ(crate->hits.size(), 1u);
    ASSERT_EQ(head->hits.size(), 1u);
    EXPECT_LT(crate->hits[0], head->hits[0]);
    EXPECT_NEAR(head->hits[0] - start, 60.0 / 400, 0.05);
    EXPECT_TRUE(behind->hits.empty());
    // The bullet can still be read here because a spent round of this kind is only deactivated at
    // first and removed seconds later.
    EXPECT_FALSE(fired->curHitTarget) << "destroyed at the giant";
}

TEST_F(ShotFlowTest, TheNewLevelTestPenetratesTwoGiantsCountsItAndFollows) {
    MakeView();
    level->newLevel = true;
    level->enemies = 3;
    Aim();
    // Neither giant can die from the shot and three enemies are present, so the follow camera must
    // come from the penetration and not from a kill.
    TimedBody* first = Giant(40, 1000);
    TimedBody* second = Giant(70, 1000);
    Fire();
    EXPECT_EQ(level->penetrations, 1);
    EXPECT_EQ(view->en_CameraState, State::Follow) << "two giants on the line";
    EXPECT_FLOAT_EQ(view->sCameraMove->Distance, 15.0f) << "the penetration distance";
    Run(8.0);  // the accent at the first hit holds time for a real second
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
}

TEST_F(ShotFlowTest, AHitOnATargetDestroyedMeanwhileDoesNothing) {
    MakeView();
    Aim();
    TimedBody* head = Giant(80, 1000);
    Fire();
    // The part is gone while the bullet is still on its way; 80 units at 400 a second would arrive
    // after 0.2 seconds. The head pointer is invalid from here on, so the test passes simply by
    // running past that moment without a crash.
    world.DestroyImmediate(head->gameObject());
    Run(0.5);  // would have arrived at 0.2 s
    SUCCEED();
}

TEST_F(ShotFlowTest, AFusedBulletSticksAtItsArrivalAndHitsThePartWhenItExplodes) {
    // The ammunition in use: a non-penetrating round with a 1 s fuse.
    const nlohmann::json fused = {
        {"name", "bullet_0"},
        {"components",
         {{{"type", "BulletCommon"},
           {"fields", {{"f_delayExplosionTime", 1.0}, {"b_Penetrate", false}, {"f_Radius", 2.0}, {"HitLayer", 1 << 12}}}}}}};
    // The mask 1 << 12 in this template lets the round act on layer 12 only, the layer Giant gives
    // its part.
    std::ofstream(dir.path() / "Entities/Prefabs/Bullet/bullet_0.prefab") << fused.dump();
    MakeView();
    Aim();
    TimedBody* head = Giant(40, 1000);
    const double start = world.time().time() + kStep;
    Fire();
    auto* bullet = dynamic_cast<game::BulletCommon*>(fired);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->f_Speed, 400.0f);
    Run(0.3);  // arrived at 0.1 s
    EXPECT_TRUE(bullet->Charging());
    EXPECT_FALSE(bullet->b_Shoot);
    EXPECT_EQ(bullet->transform()->parent(), head->transform()) << "stuck in the part it hit";
    EXPECT_TRUE(head->hits.empty()) << "no hit at the arrival";
    Run(0.5);
    ASSERT_EQ(head->hits.size(), 1u) << "one hit, at the explosion";
    // Arrival after 0.1 seconds plus the 1 second fuse less half a second gives 0.6. The checks at
    // 0.3 and 0.8 seconds lie on either side of it.
    EXPECT_NEAR(head->hits[0] - start, 40.0 / 400 + 1.0 - 0.5, 0.05) << "half a second before the fuse ends";
    EXPECT_TRUE(bullet->b_BulletDestroy);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    // This runs past the full end of the fuse at 1.1 seconds, so a second hit at that point would
    // be noticed.
    Run(1.0);
    EXPECT_EQ(head->hits.size(), 1u);
}

TEST_F(ShotFlowTest, TheFirstFirstPersonRoundFliesExactlyAtTheSightBeadWithTheShotsDamage) {
    const nlohmann::json round = {
        {"name", "fps_bullet"},
        {"components",
         {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
          {{"type", "SphereCollider"}, {"fields", {{"radius", 0.03}}}},
          {{"type", "BulletGun"}, {"fields", {{"f_Speed", 150.0}}}}}}};
    std::ofstream(dir.path() / "Entities/Prefabs/Bullet/fps_bullet.prefab") << round.dump();
    MakeView();
    // The choice of weapon is stored first, because LoadWeapon is then expected to bring up the
    // one in use.
    world.prefs()->SetString(game::Archives::UseKey(game::ArchivesType::Weapon), "ak47");
    view->LoadWeapon(true);
    Run(1.6);  // the reload
    game::WeaponController* weapon = view->weaponController.Get();
    ASSERT_NE(weapon, nullptr);
    // Holding Refs rather than raw pointers lets the list notice if a round is destroyed.
    std::vector<engine::Ref<engine::GameObject>> rounds;
    glm::vec3 bead{0.0f}, v{0.0f};
    // Read at the launch: the camera's kick moves the bead right after.
    weapon->ED_DoShoting.Add([&](engine::GameObject* go) {
        rounds.emplace_back(go);
        const glm::vec3 eye = view->FpsCamera->transform()->position();
        bead = glm::normalize(weapon->tran_sight_bead->position() - eye);
        if (auto* body = go ? go->GetComponent<engine::Rigidbody>() : nullptr) v = body->velocity();
    });
    ASSERT_EQ(view->f_aim_jump, 0.0f) << "no recoil before the first shot";
    input().PressAt(Centre() + glm::vec2(0, -300));
    // The press is held until the first round is reported, with a limit of 100 steps so that a
    // weapon that does not fire fails the assertion below.
    for (int i = 0; i < 100 && rounds.empty(); ++i)
        Steps(1, kStep);
    ASSERT_FALSE(rounds.empty()) << "the weapon fired";
    auto* gun = rounds.front()->GetComponent<game::BulletGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->i_Damage, view->ShotDamage());
    EXPECT_FALSE(gun->b_BulletFailure);
    ASSERT_GT(glm::length(v), 1.0f) << "launched";
    // A dot product of 0.9999 between unit vectors allows a deviation of about 0.8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(v), bead), 0.9999f) << "along the base direction";
    EXPECT_NEAR(glm::length(v), 150.0f, 1.0f);
    input().Release();
}

}  // namespace
