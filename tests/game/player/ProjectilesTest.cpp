/*
 * Puts projectile components into a small simulated world and checks how they fly, what they hit
 * and how they leave play. A test usually builds its projectile and targets, sets public fields,
 * and steps the world once before launching with Shoot or Fire. After that, either simulated time
 * carries the projectile to its target or the test delivers the contact itself by calling the
 * handler. Results come back through end-of-life callbacks, public flags, recorded hits on
 * stand-alone body parts, and the pool's idle counts, which are looked up by the projectile
 * object's name. Two further tests cover a wavy line effect and a tool that pushes body parts by
 * tapping.
 */
#include <gtest/gtest.h>

#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshFilter.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "game/enemies/BulletGrenade.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/player/BulletArrow.h"
#include "game/player/BulletArrowF.h"
#include "game/player/BulletCommon.h"
#include "game/player/BulletGun.h"
#include "game/player/BulletGunBomb.h"
#include "game/player/BulletPan.h"
#include "game/player/BulletRPG.h"
#include "game/player/BulletXOne.h"
#include "game/player/RaycastShooterB.h"
#include "game/player/ShowLineEffect.h"
#include "game/services/PoolManager.h"

namespace {

using enemy_test::GiantRig;

// Moves its object along +x at `speed` units a second.
class Mover : public engine::Component {
public:
    float speed = 4;

protected:
    // The step is scaled by the frame's delta time, so the distance covered depends on elapsed
    // time and not on the number of steps: at speed 6 the object moves 6 units in a second.
    void FixedUpdate() override {
        transform()->Translate(glm::vec3(speed * engine::Time::Get().deltaTime(), 0, 0), true);
    }
};

// A body part that notes the hits reaching it.
class CountingPart : public game::PropGiantsBody {
public:
    // The two counters separate the two ways a hit can arrive: first-person rounds raise hipHits,
    // the tap tool raises pushes. lastForce is shared, so it holds the force of whichever came
    // last.
    int hipHits = 0;
    int pushes = 0;
    glm::vec3 lastForce{0.0f};
    // Neither override calls the base class, so a hit is only recorded and the base reaction does
    // not run. That lets the part work without a character behind it.
    void DoImpactForce(const glm::vec3& force, const glm::vec3&, int, bool, bool) override {
        ++pushes;
        lastForce = force;
    }
    void DoHipShootImpactForce(const glm::vec3& force, const glm::vec3&, int, int, bool) override {
        ++hipHits;
        lastForce = force;
    }
};

class ProjectilesTest : public enemy_test::EnemyTest {
protected:
    game::PoolManager* pool = nullptr;

    // The base set-up has to come first, because the template and the pool are added to the world
    // it prepares. The template's name is the one the arrow test later expects on the stuck arrow.
    void SetUp() override {
        EnemyTest::SetUp();
        WriteTemplate("Entities/Prefabs/Bullet/bullet_arrow_vestigital", {{"name", "bullet_arrow_vestigital"}});
        pool = world.CreateGameObject("pool")->AddComponent<game::PoolManager>();
    }

    // A projectile object as the pool hands it out: named after its template, active.
    template <class Kind>
    Kind* Make(const std::string& name, const glm::vec3& at, bool body = true) {
        // The name matters beyond logging: IdleCount is asked for the same string, so a projectile
        // made under another name would not show up in the count a test reads.
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        // Without a body the projectile has no collider either, so a test that wants a hit must
        // hand over the raycast result itself.
        if (body) {
            auto* rb = go->AddComponent<engine::Rigidbody>();
            // With gravity off and the body kinematic, the simulation does not bend the path, so
            // expected positions follow from speed and time alone.
            rb->SetUseGravity(false);
            rb->SetIsKinematic(true);
            go->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        }
        // The projectile component goes on last, so the rigidbody and collider already exist when
        // it is set up.
        return go->AddComponent<Kind>();
    }

    // A body part of no character: a 2-unit box on layer 12 at `at`.
    CountingPart* Part(const glm::vec3& at) {
        engine::GameObject* go = world.CreateGameObject("Head");
        go->SetLayer(12);
        go->transform()->SetPosition(at);
        // The box reaches one unit to each side of its centre, so a part placed at z = 10 is first
        // touched at z = 9.
        go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        return go->AddComponent<CountingPart>();
    }

    // A breakable crate of two unit shards standing at `at`, its whole-prop collider on layer 22.
    game::PropShatterMain* Crate(const glm::vec3& at) {
        engine::GameObject* set = world.CreateGameObject("crate_shatter");
        set->transform()->SetParent(level->transform(), false);
        set->transform()->SetPosition(at);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* s = world.CreateGameObject("shard" + std::to_string(i));
            s->transform()->SetParent(set->transform(), false);
            // The 1.01 spacing keeps the unit cubes from touching: the first spans heights 0 to 1,
            // the second is centred at 1.51 and starts at 1.01.
            s->transform()->SetLocalPosition({0, 0.5f + static_cast<float>(i) * 1.01f, 0});
            s->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::MakeCube(1.0f));
        }
        set->SetActive(false);
        engine::GameObject* go = world.CreateGameObject("crate");
        go->SetLayer(22);
        go->transform()->SetParent(level->transform(), false);
        // The box is 2 units high, so raising its centre by one puts its base at the given point.
        go->transform()->SetPosition(at + glm::vec3(0, 1, 0));
        go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        auto* main = go->AddComponent<game::PropShatterMain>();
        // The shard set is linked before DoLoad, so it is already in place when the prop loads.
        main->go_Shatter = set;
        main->DoLoad();
        return main;
    }
};

// Covering 40 units at 40 a second takes a full second, in which the target drifts about 6 units
// sideways. The check for more than 4 therefore proves that the rocket had to turn and could not
// have hit by flying straight.
TEST_F(ProjectilesTest, AHomingRocketCatchesATargetThatMovesOffItsLine) {
    engine::GameObject* target = world.CreateGameObject("target");
    target->transform()->SetPosition({0, 5, 40});
    target->AddComponent<Mover>()->speed = 6;
    auto* rocket = Make<game::BulletRPG>("bullet_rpg", {0, 5, 0});
    rocket->f_Speed = 40;
    rocket->SpeedMult = 40;
    rocket->curHitTarget = target->transform();
    Steps(1);
    // A negative time marks a callback that never ran. The ASSERT_GE below then stops the test
    // before the two positions, still zero, could compare as equal.
    double doneAt = -1;
    glm::vec3 rocketAt{0.0f}, targetAt{0.0f};
    // Both positions are taken inside the callback, because the target keeps moving until Run
    // returns and the rocket has gone back to the pool by then.
    rocket->ED_OnDestroy.Add([&] {
        doneAt = world.time().time();
        rocketAt = rocket->transform()->position();
        targetAt = target->transform()->position();
    });
    const double start = world.time().time();
    rocket->Shoot({0, 0, 1});
    EXPECT_FLOAT_EQ(rocket->_speed, 20.0f) << "it leaves at half speed";
    Run(4.0);
    ASSERT_GE(doneAt, 0) << "the rocket reached its target";
    EXPECT_GT(targetAt.x, 4.0f) << "the target had left the rocket's first line";
    EXPECT_LT(glm::distance(rocketAt, targetAt), game::BulletRPG::kReach + 0.5f);
    EXPECT_LT(doneAt - start, 3.0);
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_EQ(pool->IdleCount("bullet_rpg"), 1u) << "back in the pool";
    // A pooled rocket is reused, so its scale must be back at 1 when it is put away.
    EXPECT_FLOAT_EQ(rocket->transform()->localScale().x, 1.0f);
}

TEST_F(ProjectilesTest, ARocketWithNoTargetFliesToThePointItIsGiven) {
    auto* rocket = Make<game::BulletRPG>("bullet_rpg", {0, 2, 0});
    rocket->f_Speed = 40;
    rocket->SpeedMult = 40;
    rocket->curHitPos = {10, 2, 30};
    Steps(1);
    // The start value lies far from the goal, so a rocket that never ends fails the distance check
    // instead of passing by accident.
    glm::vec3 end{-100.0f};
    rocket->ED_OnDestroy.Add([&] { end = rocket->transform()->position(); });
    // The launch direction is straight ahead while the point lies 10 units to the side, so the
    // rocket has to steer. The straight distance is about 31.6 units, well within 3 seconds at
    // this speed.
    rocket->Shoot({0, 0, 1});
    Run(3.0);
    EXPECT_LT(glm::distance(end, glm::vec3(10, 2, 30)), game::BulletRPG::kReach + 0.5f);
}

TEST_F(ProjectilesTest, ARocketsBlastBreaksThePropsAroundAndKillsTheGiant) {
    Ground();
    GiantRig rig = MakeGiant({0, 0, 0});
    game::PropShatterMain* near = Crate({3, 0, 0});
    game::PropShatterMain* far = Crate({30, 0, 0});
    auto* rocket = Make<game::BulletRPG>("bullet_rpg", {0, 6, -20});
    rocket->f_Speed = 60;
    rocket->SpeedMult = 60;
    // The blast radius of 6 separates the two crates: the near one spans x from 2 to 4, the far
    // one starts at x = 29, while the rocket ends near the giant at x = 0.
    rocket->f_Radius = 6;
    rocket->f_BombForce = 12;
    // The mask must contain layer 12 for the giant's parts and layer 22 for the crates; a layer
    // left out would make a check pass or fail for the wrong reason.
    rocket->HitLayer = engine::PhysicsLayers::Mask({12, 19, 22});
    rocket->curHitTarget = rig.part(game::BodyPart::Body)->transform();
    Steps(1);
    glm::vec3 at{0.0f};
    rocket->ED_OnDestroy.Add([&] { at = rocket->transform()->position(); });
    rocket->Shoot({0, 0, 1});
    Run(2.0);
    EXPECT_TRUE(rocket->b_Bomb) << at.x << " " << at.y << " " << at.z;
    EXPECT_TRUE(rig.giant->b_IsDie) << "the blast reached a body part";
    EXPECT_TRUE(near->b_Broken) << at.x << " " << at.y << " " << at.z;
    EXPECT_FALSE(far->b_Broken) << "out of reach";
}

TEST_F(ProjectilesTest, AGrenadeShotInFlightGoesOffAtOnceWithoutHarmingWhatIsAround) {
    Ground();
    game::PropShatterMain* crate = Crate({1, 0, 0});
    auto* grenade = Make<game::BulletGrenade>("zhishengji", {0, 3, 0});
    // The crate is well inside this radius and its layer is in the mask, so distance or filtering
    // cannot explain why it stays whole. What is tested is that DoBomm ends the grenade without a
    // blast.
    grenade->f_Radius = 8;
    grenade->HitLayer = engine::PhysicsLayers::Mask({19, 22});
    Steps(1);
    grenade->Shoot({0, 0, 0});
    bool destroyed = false;
    grenade->ED_OnDestroy.Add([&] { destroyed = true; });
    // The flag is checked with no step in between, so the end has to happen inside this call.
    grenade->DoBomm();
    EXPECT_TRUE(destroyed);
    Run(2.0);
    EXPECT_FALSE(crate->b_Broken);
}

TEST_F(ProjectilesTest, AFuseOfHalfASecondOrLessStopsAndSwellsButNeverExplodesByItself) {
    GiantRig rig = MakeGiant({0, 0, 0});
    game::PropGiantsBody* head = rig.part(game::BodyPart::Head);
    auto* bullet = Make<game::BulletCommon>("bullet_9", {0, 9, -5}, false);
    bullet->f_delayExplosionTime = 0.5f;
    bullet->HitLayer = engine::PhysicsLayers::Mask({12});
    Steps(1);
    engine::RaycastHit hit;
    // This bullet has no collider, so a ray along its path supplies the hit. Both the hit and the
    // target transform must be set before StopAndCharge, which attaches the bullet to the part.
    ASSERT_TRUE(engine::Physics::Raycast({0, 9, -5}, {0, 0, 1}, hit, 20, engine::PhysicsLayers::Mask({12})));
    bullet->sRaycastHit = hit;
    bullet->curHitTarget = hit.transform();
    bool stopped = false;
    bullet->ED_OnStopCharege.Add([&] { stopped = true; });
    bullet->Shoot({0, 0, 1});
    Steps(2);
    bullet->StopAndCharge();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(bullet->Charging());
    EXPECT_EQ(bullet->transform()->parent(), head->transform()) << "it sticks to what it hit";
    const glm::vec3 stuckAt = bullet->transform()->position();
    // Three seconds is six times the fuse, so any explosion timer started by the bullet itself
    // would have shown by now.
    Run(3.0);
    EXPECT_FALSE(bullet->b_BulletDestroy) << "only the shot's schedule removes it";
    EXPECT_LT(glm::distance(bullet->transform()->position(), stuckAt), 1e-3f) << "and it does not move on";
    EXPECT_FALSE(rig.giant->b_IsDie);
}

TEST_F(ProjectilesTest, TheStandardBulletFliesStraightAndIsRemovedSixSecondsAfterItsEnd) {
    auto* bullet = Make<game::BulletCommon>("bullet_0", {0, 1, 0}, false);
    bullet->f_Speed = 100;
    Steps(1);
    bullet->Shoot({0, 0, 1});
    Run(0.5);
    // Half a second at 100 units a second gives 50 units; the tolerance of 2 allows for 0.02
    // seconds of flight.
    EXPECT_NEAR(bullet->transform()->position().z, 50.0f, 2.0f);
    EXPECT_NEAR(bullet->transform()->position().x, 0.0f, 1e-4f);
    // The Ref turns false once the object is destroyed, which a raw pointer could not report. The
    // bullet pointer must not be used after the last Run.
    engine::Ref<engine::GameObject> go(bullet->gameObject());
    bullet->DestroyBullet();
    bullet->DestroyBullet();  // a second end does nothing
    EXPECT_FALSE(go->activeSelf());
    Run(5.5);
    EXPECT_TRUE(go) << "still there at 5.5 s";
    Run(1.0);
    EXPECT_FALSE(go) << "removed after 6 s";
}

TEST_F(ProjectilesTest, PredictedBulletsThatMeetNothingAreTakenOutOfPlayAfterTheirLifetime) {
    auto* round = Make<game::BulletCommon>("bullet_0", {0, 1, 0}, false);
    auto* pan = Make<game::BulletPan>("bullet_7", {0, 1, 0}, false);
    auto* one = Make<game::BulletXOne>("bullet_3", {0, 1, 0}, false);
    auto* arrow = Make<game::BulletArrowF>("arrow", {0, 1, 0});
    std::vector<game::BulletController*> all{round, pan, one, arrow};
    Steps(1);
    int ended = 0;
    for (game::BulletController* b : all) {
        b->ED_OnDestroy.Add([&] { ++ended; });
        b->Shoot({0, 0, 1});
    }
    // The two runs end half a second before and half a second after the lifetime, so both an early
    // and a missing end are caught. One counter serves all four projectiles, so 4 is the expected
    // total.
    Run(game::BulletController::kLifetime - 0.5);
    EXPECT_EQ(ended, 0);
    Run(1.0);
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(pool->IdleCount("bullet_3"), 1u) << "the light kind goes back to the pool";
}

TEST_F(ProjectilesTest, APanGrowsAsItLeavesAndATomahawkFlipsOverOnce) {
    auto* pan = Make<game::BulletPan>("bullet_7", {0, 1, 0}, false);
    engine::GameObject* model = world.CreateGameObject("model");
    model->transform()->SetParent(pan->transform(), false);
    pan->tran_an = model->transform();
    // These two switches select a single flip in place of continuous spinning. The tween is looked
    // up by a shared id, so it must be running at 0.3 seconds and gone at 0.8.
    pan->b_Angles = false;
    pan->b_OneAngle = true;
    Steps(1);
    pan->Shoot({0, 0, 1});
    EXPECT_FLOAT_EQ(pan->transform()->localScale().x, 0.0f);
    Run(0.3);
    EXPECT_TRUE(engine::Tweens::IsTweening(game::BulletController::kSpinId)) << "flipping";
    Run(0.5);
    EXPECT_NEAR(pan->transform()->localScale().x, game::BulletPan::kGrownScale, 1e-3f);
    EXPECT_FALSE(engine::Tweens::IsTweening(game::BulletController::kSpinId)) << "one flip only";
}

TEST_F(ProjectilesTest, AnArrowLeavesAStuckArrowInThePartItHits) {
    GiantRig rig = MakeGiant({0, 0, 0});
    game::PropGiantsBody* head = rig.part(game::BodyPart::Head);
    auto* arrow = Make<game::BulletArrowF>("arrow", {0, 9, -0.6f});
    Steps(1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 9, -5}, {0, 0, 1}, hit, 20, engine::PhysicsLayers::Mask({12})));
    arrow->sRaycastHit = hit;
    // The hit is delivered by hand without a launch, so the arrow is still where Make put it. That
    // is why the stuck arrow is expected at exactly that position.
    arrow->OnBullHit();
    ASSERT_EQ(head->lis_Arrow.size(), 1u);
    engine::GameObject* stuck = head->lis_Arrow[0].Get();
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->name(), "bullet_arrow_vestigital");
    EXPECT_EQ(stuck->transform()->parent(), head->transform());
    EXPECT_LT(glm::distance(stuck->transform()->position(), glm::vec3(0, 9, -0.6f)), 1e-3f);
}

TEST_F(ProjectilesTest, AFirstPersonRoundHitsABodyPartWithItsVelocityThenIgnoresFurtherContacts) {
    auto* part = Part({0, 1, 10});
    engine::GameObject* partGo = part->gameObject();
    auto* gun = Make<game::BulletGun>("fps_bullet", {0, 1, 0});
    gun->f_Speed = 50;
    Steps(1);
    int ended = 0;
    gun->ED_OnDestroy.Add([&] { ++ended; });
    gun->Fire({0, 0, 1});
    // The near face of the part is 9 units away, so at 50 units a second the round arrives after
    // about 0.18 seconds.
    Run(0.5);
    ASSERT_EQ(part->hipHits, 1);
    EXPECT_GT(part->lastForce.z, 50.0f * 8 * 0.5f) << "pushed by the bullet's velocity";
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(gun->b_BulletFailure);
    EXPECT_EQ(pool->IdleCount("fps_bullet"), 1u);
    gun->OnTriggerEnter(*partGo->GetComponent<engine::Collider>());  // a late contact of the spent bullet
    EXPECT_EQ(part->hipHits, 1);
    // A lifetime timer still running after the hit would raise the count to 2 during this wait.
    Run(3.0);
    EXPECT_EQ(ended, 1) << "its lifetime was cancelled with it";
}

TEST_F(ProjectilesTest, AFirstPersonRoundSetsOffAGrenadeItTouches) {
    auto* grenade = Make<game::BulletGrenade>("zhishengji", {0, 1, 5});
    grenade->gameObject()->SetLayer(9);
    auto* gun = Make<game::BulletGun>("fps_bullet", {0, 1, 0});
    Steps(1);
    gun->Fire({0, 0, 1});
    // The contact is passed in directly, so the test does not depend on flight time. Both flags
    // are read without another step, so the grenade must react within the call.
    gun->CollisionEnter(grenade->gameObject(), {0, 1, 5});
    EXPECT_TRUE(grenade->b_Bomb);
    EXPECT_TRUE(grenade->b_BulletDestroy);
}

TEST_F(ProjectilesTest, AFirstPersonExplosiveFliesOnPastTheGroundAndEndsAtItsLifetime) {
    engine::GameObject* ground = Ground();
    auto* bomb = Make<game::BulletGunBomb>("fps_bomb", {0, 1, 0});
    // A lifetime of one second lies between the checks at 0.5 and 1.2 seconds, so the end can only
    // be put down to the lifetime and not to the ground contact.
    bomb->f_DestroyTime = 1.0f;
    Steps(1);
    int ended = 0;
    bomb->ED_OnDestroy.Add([&] { ++ended; });
    bomb->Fire({0, -1, 0});
    bomb->CollisionEnter(ground, {0, 0, 0});
    Run(0.5);
    EXPECT_FALSE(bomb->b_Bomb) << "the ground does not set it off";
    EXPECT_EQ(ended, 0);
    Run(0.7);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pool->IdleCount("fps_bomb"), 1u);
}

TEST_F(ProjectilesTest, AFirstPersonExplosiveBlowsUpOnABodyPart) {
    Ground();
    GiantRig rig = MakeGiant({0, 0, 0});
    game::PropShatterMain* crate = Crate({3, 0, 0});
    auto* bomb = Make<game::BulletGunBomb>("fps_bomb", {0, 6, -1});
    // From the bomb at (0, 6, -1) the nearest point of the crate is (2, 2, -1), about 4.47 units
    // away and so within 5. The crate's centre is about 5.9 away, so the reach has to be met by
    // the collider, not the centre.
    bomb->f_Radius = 5;
    bomb->HitLayer = engine::PhysicsLayers::Mask({12, 19, 22});
    Steps(1);
    bomb->Fire({0, 0, 1});
    bomb->CollisionEnter(rig.part(game::BodyPart::Body)->gameObject(), {0, 6, -0.5f});
    // A repeated contact must not end the bomb twice; the idle count of 1 below would show a
    // second return to the pool.
    bomb->CollisionEnter(rig.part(game::BodyPart::Body)->gameObject(), {0, 6, -0.5f});  // once only
    Run(0.1);
    EXPECT_TRUE(rig.giant->b_IsDie);
    EXPECT_TRUE(crate->b_Broken);
    EXPECT_EQ(pool->IdleCount("fps_bomb"), 1u);
}

TEST_F(ProjectilesTest, AWavyLineMovesAlongAndCalmsBackAfterAShake) {
    engine::GameObject* go = world.CreateGameObject("arc");
    auto* line = go->AddComponent<engine::LineRenderer>();
    auto* wave = go->AddComponent<game::ShowLineEffect>();
    wave->line = line;
    wave->PointCount = 6;
    wave->strengh = 0.5f;
    wave->rate = 3;
    Steps(1);
    ASSERT_EQ(line->positionCount(), 6);
    // Six points leave five gaps, so the line runs from x = 0 to x = 1 in steps of 0.2.
    EXPECT_FLOAT_EQ(line->GetPosition(5).x, 1.0f);
    // This is a copy, so it keeps the old heights while the wave shifts its own. The following run
    // is meant for one shift: after two, the first height would equal before[2].
    const std::vector<float> before = wave->Heights();
    Run(0.12);
    EXPECT_FLOAT_EQ(wave->Heights()[0], before[1]) << "every height moves one point along";
    wave->SetStrengh(4.0f);
    Run(3.0);
    EXPECT_NEAR(wave->strengh, 0.5f, 0.05f);

    // A line of one point has nowhere to go along.
    auto* dot = world.CreateGameObject("dot")->AddComponent<game::ShowLineEffect>();
    dot->line = dot->gameObject()->AddComponent<engine::LineRenderer>();
    dot->PointCount = 1;
    Steps(2);
    ASSERT_EQ(dot->line->positionCount(), 1);
    // Dividing the index by the point count less one would give 0/0 here, so a lone point has to
    // be handled apart and stay at 0.
    EXPECT_FLOAT_EQ(dot->line->GetPosition(0).x, 0.0f);
}

TEST_F(ProjectilesTest, ATapOnABodyPartPushesItAlongTheRayInAMomentOfStoppedTime) {
    world.Service<engine::Screen>().SetSize(800, 600);
    engine::GameObject* eye = world.CreateGameObject("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    auto* part = Part({0, 0, 10});
    auto* tool = world.CreateGameObject("shooter")->AddComponent<game::RaycastShooterB>();
    tool->layers = engine::PhysicsLayers::Mask({12});
    tool->force = 10;
    Steps(1);
    engine::ScriptedInput& input = world.Service<engine::Input>().Scripted();
    // The tap is at the centre of the 800 by 600 screen, so the ray leaves the camera straight
    // along z and the whole force of 10 shows up in that component.
    input.PressAt({400, 300});
    Steps(1);
    ASSERT_EQ(part->pushes, 1);
    EXPECT_NEAR(part->lastForce.z, 10.0f, 1e-3f);
    Steps(3);
    EXPECT_LT(world.time().timeScale(), 0.1f) << "time almost stops";
    // The release makes the second press a new tap; without it the unchanged count would prove
    // nothing about missing the part.
    input.Release();
    input.PressAt({10, 10});  // beside the part
    Steps(2);
    EXPECT_EQ(part->pushes, 1);
}

TEST_F(ProjectilesTest, AFirstPersonArrowSticksInThePartItHitsAndIsPutAwayLater) {
    auto* part = Part({0, 1, 8});
    engine::GameObject* partGo = part->gameObject();
    auto* arrow = Make<game::BulletArrow>("fps_arrow", {0, 1, 0});
    arrow->f_Speed = 40;
    arrow->f_DestroyTime = 1.0f;
    Steps(1);
    arrow->Fire({0, 0, 1});
    // The near face is 7 units away, which takes about 0.18 seconds at this speed.
    Run(0.6);
    ASSERT_EQ(part->hipHits, 1);
    ASSERT_EQ(part->lis_Arrow.size(), 1u) << "the stuck arrow is listed on the part";
    EXPECT_EQ(part->lis_Arrow[0]->transform()->parent(), partGo->transform());
    EXPECT_TRUE(arrow->b_BulletFailure);
    EXPECT_NEAR(arrow->transform()->localScale().x, game::BulletArrow::kGrownScale, 1e-3f);
    const glm::vec3 stoppedAt = arrow->transform()->position();
    arrow->OnTriggerEnter(*partGo->GetComponent<engine::Collider>());
    EXPECT_EQ(part->hipHits, 1) << "spent";
    // By now 1.6 seconds have passed since the launch, more than the lifetime of 1. The arrow
    // being still active shows that a hit replaces the flight lifetime with the longer
    // kRemoveAfter wait.
    Run(1.0);
    EXPECT_LT(glm::distance(arrow->transform()->position(), stoppedAt), 1e-3f) << "it stays where it stopped";
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    Run(game::BulletArrow::kRemoveAfter);
    EXPECT_EQ(pool->IdleCount("fps_arrow"), 1u) << "then goes back to the pool";
}

}  // namespace
