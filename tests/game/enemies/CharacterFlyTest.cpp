/*
 * Drives a flying enemy through its states in a small world built in code: take-off, flight
 * between nodes, hover and laser, knock-down, the walk after a lost wing, and death. The fixture
 * wires the flyer to two paths with a cart on each, and to a body whose animator has a single idle
 * state. No clip ever ends by itself there, so the tests call AttackComplete and GetUp on the
 * relay at the moment a clip would. RunWatching gathers the states passed on the way, and the
 * tests compare their order.
 */
#include <gtest/gtest.h>

#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/AnimatorCallBack.h"
#include "game/enemies/BulletLaser.h"
#include "game/enemies/CharacterFly.h"
#include "game/enemies/EnemyFixture.h"

using Action = game::CharacterFly::ActionType;
using game::BodyPart;

namespace {

class FlyTest : public enemy_test::EnemyTest {
protected:
    // These pointers are set in SetUp and own nothing; the objects belong to the world.
    game::CharacterFly* fly = nullptr;
    game::AnimatorCallBack* relay = nullptr;
    engine::Animator* animator = nullptr;
    // Neighbouring entries differ, but a state may come back later. Clear it before a new phase,
    // or front() and back() speak of the earlier one; after a clear the first step records the
    // current state even if it did not change.
    std::vector<Action> seen;

    engine::CameraPath* Path(engine::Transform* parent, const char* name, std::vector<glm::vec3> points) {
        engine::GameObject* go = Make(name, parent);
        auto* path = go->AddComponent<engine::CameraPath>();
        std::vector<engine::CameraPath::Waypoint> wps;
        for (auto& p : points) {
            engine::CameraPath::Waypoint w;
            w.position = p;
            // One tangent along +z does for every waypoint, because both paths of the fixture run
            // straight along z.
            w.tangent = glm::vec3(0, 0, 1);
            wps.push_back(w);
        }
        path->SetWaypoints(wps);
        return path;
    }
    engine::PathCart* Cart(engine::Transform* parent, const char* name, engine::CameraPath* path, float speed) {
        engine::GameObject* go = Make(name, parent);
        auto* cart = go->AddComponent<engine::PathCart>();
        cart->SetPath(path);
        cart->SetSpeed(speed);
        // Positions count as distance along the path, not as waypoint numbers: the three nodes of
        // the fly path lie at 0, 20 and 40.
        cart->SetPositionUnits(engine::PathUnits::Distance);
        cart->SetUpdateMethod(engine::PathCart::UpdateMethod::FixedUpdate);
        return cart;
    }

    void SetUp() override {
        // The base comes first, because it creates the level that the flyer is parented to.
        EnemyTest::SetUp();
        engine::GameObject* root = Make("flyer", level->transform());
        // Kept inactive until every reference below is set, so that no component starts half
        // wired.
        root->SetActive(false);
        fly = root->AddComponent<game::CharacterFly>();
        engine::GameObject* body = Make("body", root->transform());
        body->transform()->SetPosition({0, 0, 0});
        animator = body->AddComponent<engine::Animator>();
        nlohmann::json params = nlohmann::json::array();
        for (const char* b : {"b_move", "b_openEye", "LeftArm", "RightArm", "Head"})
            params.push_back({{"name", b}, {"type", "bool"}});
        for (const char* t : {"t_laser", "t_hit", "t_getup_land"})
            params.push_back({{"name", t}, {"type", "trigger"}});
        std::string error;
        // The controller has no transitions, so nothing uses up a trigger once it is raised, and
        // the tests can read it later with GetBool.
        animator->SetController(engine::AnimatorController::FromJson(
            {{"parameters", params}, {"states", {{{"name", "idle"}}}}}, "test/fly", error));
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Starts kinematic so that physics leaves the body alone; the knock-down test checks that
        // this is switched off for the fall.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        relay = body->AddComponent<game::AnimatorCallBack>();
        engine::GameObject* laser = Make("laser", root->transform());
        relay->sBulletLaser = laser->AddComponent<game::BulletLaser>();
        laser->SetActive(false);
        fly->rg_Root = rb;
        fly->tran_flyTarget = Make("flyTarget", root->transform())->transform();
        fly->tran_flyTarget->SetPosition({0, 30, 0});
        fly->node_path = Path(root->transform(), "nodes", {{0, 30, 0}, {0, 30, 20}, {0, 30, 40}});
        fly->node_Dolly = Cart(root->transform(), "node_cart", fly->node_path.Get(), 20);
        // The hover cart hangs under the node cart and so is carried along with it; it starts
        // disabled.
        engine::GameObject* hover = Make("hover_cart", fly->node_Dolly->transform());
        fly->hover_Dolly = hover->AddComponent<engine::PathCart>();
        fly->hover_Dolly->SetEnabled(false);
        fly->land_path = Path(root->transform(), "land", {{10, 0, 0}, {10, 0, 20}});
        fly->land_Dolly = Cart(root->transform(), "land_cart", fly->land_path.Get(), 2);
        fly->f_Speed = 2.0f;
        fly->f_FlySpeed = 2.0f;
        // Must follow the wiring above and come before the activation, the same order as in
        // MakeGiant.
        game::CommonInheritTool::DoLoadAll(*root);
        root->SetActive(true);
        Steps(2);
    }

    // Steps until the state changes (or `seconds` pass); records every state it passes.
    void RunWatching(double seconds) {
        // Runs for the full time and does not stop at a change. The step count is cut down to a
        // whole number, and a state that is entered and left within one step is not recorded.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.Step(kFrame);
            if (seen.empty() || seen.back() != fly->actionType) seen.push_back(fly->actionType);
        }
    }
};

TEST_F(FlyTest, ItTakesOffFliesClosesItsEyeHoversFiresAndFliesOn) {
    int attacks = 0;
    fly->ED_ActionComplete.Add([&](game::CharacterController*) { ++attacks; });
    EXPECT_EQ(fly->actionType, Action::FlyIdle);
    fly->StartMove();
    RunWatching(14);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], Action::LandToFly);
    EXPECT_EQ(seen[1], Action::FlyToNode);
    EXPECT_EQ(seen[2], Action::FlyClose);
    EXPECT_EQ(seen[3], Action::FlyHover);
    EXPECT_TRUE(animator->GetBool("b_openEye"));
    EXPECT_TRUE(animator->GetBool("t_laser"));
    EXPECT_FALSE(relay->b_CanAttack) << "the laser attack is under way";
    EXPECT_EQ(fly->i_FlyNodeIndex, 0);

    // Called by hand in place of the clip's end. It moves the node index from 0 to 1 and sends the
    // flyer on.
    relay->AttackComplete();  // the end of the laser clip
    EXPECT_EQ(attacks, 0) << "a finished laser reports no completed attack: it costs the level nothing";
    EXPECT_EQ(fly->i_FlyNodeIndex, 1);
    EXPECT_EQ(fly->actionType, Action::FlyToNode);
    seen.clear();
    RunWatching(3);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Action::FlyClose) << "it reached node 1";
}

TEST_F(FlyTest, AHitThatDoesNotKillKnocksItDownAndItGetsUpAndFliesAgain) {
    fly->StartMove();
    RunWatching(14);
    ASSERT_EQ(fly->actionType, Action::FlyHover);
    // The damage of 10 is too little to kill and no part is named, so the wings stay whole and the
    // flyer can climb again later.
    fly->DropOutBody(BodyPart::None, 10, fly->tran_Body->position(), glm::vec3(0));
    EXPECT_EQ(fly->actionType, Action::FallDown);
    EXPECT_TRUE(relay->b_falldown);
    EXPECT_TRUE(relay->b_CanAttack) << "the pending attack was dropped";
    EXPECT_FALSE(fly->rg_Root->isKinematic()) << "it falls";
    // The two runs bracket the time on the ground: still down 3.8 seconds after the hit, getting
    // up by 4.2.
    Run(3.8);
    EXPECT_EQ(fly->actionType, Action::FallDown);
    Run(0.4);
    EXPECT_EQ(fly->actionType, Action::GetUp);
    EXPECT_TRUE(animator->GetBool("t_getup_land"));
    seen.clear();
    relay->GetUp();  // the end of the get-up clip
    RunWatching(0.2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), Action::LandToFly) << "wings whole: it climbs back to flying height";
}

TEST_F(FlyTest, WithAWingLostItNeverFliesAgainAndFiresFromTheGround) {
    fly->StartMove();
    RunWatching(14);
    fly->DropOutBody(BodyPart::LeftWing, 10, fly->tran_Body->position(), glm::vec3(0));
    EXPECT_TRUE(animator->GetBool("LeftArm"));
    EXPECT_FLOAT_EQ(fly->f_Speed, 2.0f - 0.025f);
    // Long enough for the flyer to reach the get-up state, as measured in the test above; GetUp
    // then stands for the end of that clip.
    Run(4.2);
    relay->GetUp();
    seen.clear();
    // The fall leaves the body wherever physics took it. Stopping it and placing it 6 units before
    // the first land waypoint, (10, 0, 0), gives the walk a known start.
    fly->rg_Root->SetVelocity(glm::vec3(0));
    fly->tran_Body->SetPosition({10, 0, -6});
    RunWatching(20);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], Action::LandToNode);
    EXPECT_EQ(seen[1], Action::LandClose);
    EXPECT_EQ(seen[2], Action::LandHover);
    // Looks at the whole 20 seconds, not just at the first three states.
    for (Action a : seen)
        EXPECT_NE(a, Action::LandToFly) << "never flies again";
    int attacks = 0;
    fly->ED_ActionComplete.Add([&](game::CharacterController*) { ++attacks; });
    relay->AttackComplete();
    EXPECT_EQ(attacks, 0) << "from the ground too";
    EXPECT_EQ(fly->i_LandNodeIndex, 1);
    EXPECT_EQ(fly->actionType, Action::LandToNode);
}

TEST_F(FlyTest, AKillingHitOrAnyExplosionEndsItOnce) {
    int deaths = 0;
    fly->ED_OnDie.Add([&] { ++deaths; });
    // This overload is the explosion and kills with 50. The hit of 500 that follows reaches a
    // flyer already dead and must not raise ED_OnDie again.
    fly->DropOutBody(50, glm::vec3(0), 3, engine::ForceMode::Impulse);
    fly->DropOutBody(BodyPart::None, 500, glm::vec3(0), glm::vec3(0));
    EXPECT_TRUE(fly->b_IsDie);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_EQ(game::Archives::GetArchiveCount(game::ArchivesType::WeaponDebris, "rpg"), 4);
}

}  // namespace
