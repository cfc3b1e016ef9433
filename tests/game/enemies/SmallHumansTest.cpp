/*
 * Covers what surrounds the giants: the small humans, the air strike and the random idle
 * behaviour. The human tests send contacts, explosions and opening phases straight to a human and
 * count its death events. The air strike tests build a flight of planes on paths, start it with a
 * list of targets and wait for the callback that reports its end. The idle test lets an animator
 * controller create the behaviour from data and watches the parameters it writes.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/AIPlane.h"
#include "game/enemies/AIPlaneController.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/RandomIdle.h"
#include "game/player/BulletPlane.h"

using game::SmallHumanController;
using Action = game::SmallHumanController::SmallHumanAction;

namespace {

using enemy_test::EnemyTest;

// An impulse of length 10, above the limit of 6 that a human survives.
engine::Collision HardContact() {
    engine::Collision c;
    c.impulse = glm::vec3(0, 10, 0);
    return c;
}

// The controller has one state and no transitions, so a trigger set by the human stays set and can
// be read with GetBool.
std::shared_ptr<engine::AnimatorController> HumanController() {
    nlohmann::json params = nlohmann::json::array();
    for (const char* t : {"t_surprise", "t_die", "t_flee", "t_fear", "t_siturun", "t_trip", "t_rest"})
        params.push_back({{"name", t}, {"type", "trigger"}});
    params.push_back({{"name", "b_run"}, {"type", "bool"}});
    std::string error;
    return engine::AnimatorController::FromJson({{"parameters", params}, {"states", {{{"name", "idle"}}}}},
                                                "test/human", error);
}

TEST_F(EnemyTest, AHumanThatCannotDieSurvivesContactsExplosionsAndTheLoss) {
    SmallHumanController* human = MakeHuman({0, 0, 0});
    // Set before the first step, so the human never runs as one that can die.
    human->b_CanDie = false;
    int deaths = 0;
    human->ED_OnDieLoseHp.Add([&] { ++deaths; });
    Steps(1);
    // Three different ways to die are tried in turn: a contact, the explosion overload and the
    // plain call. Each has to respect b_CanDie.
    human->smallHumanCollision->OnCollisionEnter(HardContact());
    human->DoDie(10, glm::vec3(0), 6, engine::ForceMode::Force);
    human->DoDie();
    EXPECT_FALSE(human->b_die);
    EXPECT_EQ(deaths, 0);
    // The human is alive, yet it is left out of the search for targets because it cannot die.
    EXPECT_EQ(level->FindLiveSmallHuman(), nullptr) << "and the giants never go for it";
}

TEST_F(EnemyTest, TwoHardContactsKillAHumanOnce) {
    SmallHumanController* human = MakeHuman({0, 0, 0});
    int deaths = 0;
    human->ED_OnDieLoseHp.Add([&] { ++deaths; });
    Steps(1);
    engine::Collision soft;
    soft.impulse = glm::vec3(0, 5, 0);
    human->smallHumanCollision->OnCollisionEnter(soft);
    EXPECT_FALSE(human->b_die) << "an impulse of 6 or less is harmless";
    human->smallHumanCollision->OnCollisionEnter(HardContact());
    // The human is already dead here. The second contact and the explosion after it must not raise
    // the event again, as each event would count as another lost human.
    human->smallHumanCollision->OnCollisionEnter(HardContact());
    human->DoDie(10, glm::vec3(0), 6, engine::ForceMode::Force);
    EXPECT_TRUE(human->b_die);
    EXPECT_EQ(deaths, 1);
    // The animator has to be off for the ragdoll to move freely, since it would otherwise go on
    // posing the same bones.
    EXPECT_FALSE(human->an_SmallHuman->enabled());
    ASSERT_FALSE(human->rigidbodies.empty());
    EXPECT_FALSE(human->rigidbodies[0]->isKinematic()) << "the ragdoll goes limp";
    EXPECT_TRUE(human->colliders[0]->enabled());
}

// An empty string means the trigger is not checked in that phase; it does not assert that none was
// set.
struct PhaseCase {
    Action action;
    const char* look;   // trigger after LookSmallHuman, or ""
    const char* giants; // trigger after LookGiants, or ""
};

TEST_F(EnemyTest, HumansReactToTheOpeningPhasesByTheirAction) {
    const PhaseCase cases[] = {
        {Action::Run, "t_surprise", "t_flee"},  {Action::Fear, "t_surprise", "t_fear"},
        {Action::IdleRun, "t_surprise", "t_siturun"}, {Action::Trip, "t_rest", "t_trip"},
        {Action::Die, "t_die", ""},             {Action::None, "", ""},
    };
    // Each case gets a new human, because triggers and death from an earlier case would otherwise
    // carry over.
    for (const auto& c : cases) {
        SmallHumanController* human = MakeHuman({0, 0, 0});
        human->an_SmallHuman->SetController(HumanController());
        human->en_SmallHumanAction = c.action;
        Steps(1);
        human->LookSmallHuman();
        if (*c.look) {
            EXPECT_TRUE(human->an_SmallHuman->GetBool(c.look)) << static_cast<int>(c.action);
        }
        human->LookGiants();
        if (*c.giants) {
            EXPECT_TRUE(human->an_SmallHuman->GetBool(c.giants)) << static_cast<int>(c.action);
        }
        // Die is the one action that kills through the phases themselves, without a contact or an
        // explosion.
        EXPECT_EQ(human->b_die, c.action == Action::Die);
    }
}

class AirStrikeTest : public EnemyTest {
protected:
    game::AIPlaneController* strike = nullptr;
    engine::GameObject* mainCamera = nullptr;
    std::vector<game::AIPlane*> planes;

    // Builds `count` planes under one controller, each with its own path, cart, model and two
    // muzzles. The order in which they join aIPlanes matches `planes`, so tests can address them
    // by index.
    void MakeFlight(int count) {
        mainCamera = world.CreateGameObject("MainCamera");
        engine::GameObject* flight = world.CreateGameObject("AIPlaneController");
        strike = flight->AddComponent<game::AIPlaneController>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = world.CreateGameObject("plane" + std::to_string(i));
            go->transform()->SetParent(flight->transform(), false);
            auto* plane = go->AddComponent<game::AIPlane>();
            engine::GameObject* pathGo = world.CreateGameObject("path");
            pathGo->transform()->SetParent(go->transform(), false);
            auto* path = pathGo->AddComponent<engine::CameraPath>();
            std::vector<engine::CameraPath::Waypoint> pts(2);
            // A straight run of 120 units at height 40, from z -60 to 60, which passes over a
            // giant at the origin. The three distances set further down, 40, 50 and 80, all lie
            // within that length.
            pts[0].position = {0, 40, -60};
            pts[1].position = {0, 40, 60};
            path->SetWaypoints(pts);
            engine::GameObject* cartGo = world.CreateGameObject("cart");
            cartGo->transform()->SetParent(go->transform(), false);
            auto* cart = cartGo->AddComponent<engine::PathCart>();
            cart->SetPath(path);
            for (const char* name : {"model", "muzzle_r", "muzzle_l"}) {
                engine::GameObject* c = world.CreateGameObject(name);
                // The model and muzzles are children of the cart, so they travel along the path
                // with it.
                c->transform()->SetParent(cartGo->transform(), false);
            }
            plane->path = path;
            plane->dolly = cart;
            plane->go_model = cartGo->transform()->Find("model")->gameObject();
            plane->tran_RocketMuzzleR = cartGo->transform()->Find("muzzle_r");
            plane->tran_RocketMuzzleL = cartGo->transform()->Find("muzzle_l");
            plane->f_Dshot = 40;
            plane->f_Dlook = 50;
            plane->f_Dend = 80;
            // Only the first plane gets cameras, so it alone switches the view. The strike camera
            // hangs on the cart, beside the muzzles, and starts inactive until the strike turns it
            // on.
            if (i == 0) {
                engine::GameObject* cam = world.CreateGameObject("strike_camera");
                cam->transform()->SetParent(plane->tran_RocketMuzzleL->parent(), false);
                cam->SetActive(false);
                plane->go_Camera = cam;
                plane->go_MainCamera = mainCamera;
            }
            strike->aIPlanes.emplace_back(plane);
            planes.push_back(plane);
        }
    }
};

TEST_F(AirStrikeTest, AStrikeOnTwoTargetsFliesTwoPlanesAndEndsWithTheFirst) {
    Ground();
    MakeFlight(3);
    auto a = MakeGiant({0, 0, 0});
    auto b = MakeGiant({30, 0, 0});
    int ended = 0;
    engine::ED_Void done;
    done.Add([&] { ++ended; });
    // Planes are matched to targets one to one, so two targets leave the third plane inactive.
    strike->DoAttack({a.giant, b.giant}, done);
    EXPECT_TRUE(planes[0]->gameObject()->activeSelf());
    EXPECT_TRUE(planes[1]->gameObject()->activeSelf());
    EXPECT_FALSE(planes[2]->gameObject()->activeSelf()) << "no third target";
    EXPECT_TRUE(planes[0]->go_model->activeSelf());
    EXPECT_FALSE(mainCamera->activeSelf()) << "the strike camera takes over";
    EXPECT_TRUE(planes[0]->go_Camera->activeSelf());
    EXPECT_TRUE(planes[0]->b_Finish) << "the run starts once the camera is in its seat";

    // b_Finish is still true straight after DoAttack and turns false once the run has begun, which
    // has happened by 1.1 s.
    Run(1.1);
    EXPECT_FALSE(planes[0]->b_Finish);
    EXPECT_FALSE(planes[1]->b_Finish);
    bool rocketFlew = false;
    // Steps until the strike reports its end, for at most 600 frames. Rockets are looked for on
    // every frame, because one may exist for only part of the flight.
    for (int i = 0; i < 60 * 10 && ended == 0; ++i) {
        world.Step(kFrame);
        for (auto* r : world.FindObjectsOfType<game::BulletPlane>())
            rocketFlew = rocketFlew || r->b_Shoot || r->b_Bomb;
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(rocketFlew);
    EXPECT_TRUE(planes[0]->b_Finish);
    EXPECT_TRUE(mainCamera->activeSelf());
    EXPECT_FALSE(planes[0]->go_Camera->activeSelf());
    EXPECT_FALSE(planes[0]->go_model->activeSelf());
    // The second plane may still be flying when the first ends the strike. The extra time shows
    // that its end does not call back again.
    Run(3);
    EXPECT_EQ(ended, 1);
}

TEST_F(AirStrikeTest, AStrikeWithNoLiveTargetOrNoPlaneEndsAtOnce) {
    Ground();
    MakeFlight(2);
    auto dead = MakeGiant({0, 0, 0});
    // Only the flag is set, with no death played, which is all the strike looks at when it sorts
    // out live targets.
    dead.giant->b_IsDie = true;
    int ended = 0;
    engine::ED_Void done;
    done.Add([&] { ++ended; });
    strike->DoAttack({}, done);
    EXPECT_EQ(ended, 1);
    // A dead giant and a null entry both count as no target, so the list is treated like the empty
    // one above.
    strike->DoAttack({dead.giant, nullptr}, done);
    EXPECT_EQ(ended, 2);
    // The first plane still reads as finished, so no run was started by either call.
    EXPECT_TRUE(planes[0]->b_Finish);

    auto alive = MakeGiant({20, 0, 0});
    // Now there is a live target but nothing to fly. The callback still comes within the call, so
    // whoever waits for the strike is not left hanging.
    strike->aIPlanes.clear();
    strike->DoAttack({alive.giant}, done);
    EXPECT_EQ(ended, 3);
}

TEST_F(EnemyTest, ARandomIdlePicksAVariantAndTriggersTheNextLater) {
    std::string error;
    // The default of -1 lies outside the valid variants, so reading 0 to 4 later proves that the
    // behaviour wrote the value.
    auto controller = engine::AnimatorController::FromJson(
        {{"parameters",
          {{{"name", "RandomIdle"}, {"type", "float"}, {"default", -1}}, {{"name", "t_IdleRandom"}, {"type", "trigger"}}}},
         {"states", {{{"name", "idle"}, {"behaviours", {{{"type", "RandomIdle"}, {"fields", {{"randomTime", {1, 2}}}}}}}}}}},
        "test/idle", error);
    ASSERT_TRUE(controller) << error;
    engine::GameObject* go = world.CreateGameObject("idler");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Two steps are enough for the state to be entered and the variant chosen, but far less than
    // the shortest delay of 1 s.
    Steps(2);
    const float v = animator->GetFloat("RandomIdle");
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 4.0f);
    EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));
    EXPECT_FALSE(animator->GetBool("t_IdleRandom"));
    // The delay is drawn between 1 and 2 s, so 2.1 s is past the longest one.
    Run(2.1);
    EXPECT_TRUE(animator->GetBool("t_IdleRandom"));
}

}  // namespace
