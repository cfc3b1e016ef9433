/*
 * Tests of props that break, crash or merely show a hit. A breakable prop is a box paired with a
 * hidden set of shards; breaking it by shot, explosion or a giant's contact hides the box, shows
 * the shards and may raise a hit event. The cases check that a prop breaks once, how breaking
 * spreads to neighbours, which causes count as hits and what becomes of the shards later. The last
 * two cover a solid prop and an aircraft with its pilot.
 */
#include <gtest/gtest.h>

#include "engine/fx/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/enemies/BodyCollision.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/PropAircraft.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/PropStatic.h"

using game::PropShatter;
using game::PropShatterMain;

namespace {

// Adds a factory for breakable props to the enemy fixture and counts the hits raised by each prop
// it makes.
class PropsTest : public enemy_test::EnemyTest {
protected:
    // The hit counter sits beside the prop because the event handler writes to it for as long as
    // the prop lives.
    struct Prop {
        PropShatterMain* main = nullptr;
        int hits = 0;
    };
    // Held through unique_ptr because the handlers capture the address of a Prop and tests keep
    // references to it; growing the vector moves the pointers but not the objects.
    std::vector<std::unique_ptr<Prop>> props;

    // A breakable box of `size` at `at` with a shard set of `shards` unit cubes (authored, not pooled).
    Prop& MakeProp(const std::string& name, const glm::vec3& at, const glm::vec3& size, int shards = 4) {
        engine::GameObject* set = world.CreateGameObject(name + "_shatter");
        set->transform()->SetParent(level->transform(), false);
        // The set stands at the base point `at`, whereas the box further down is centred half its
        // height above it: a box of height 4 gets its centre at 2 and so rests on the base.
        set->transform()->SetPosition(at);
        for (int i = 0; i < shards; ++i) {
            engine::GameObject* s = world.CreateGameObject("shard" + std::to_string(i));
            s->transform()->SetParent(set->transform(), false);
            // Unit cubes stacked with a gap of 0.01: the centres lie at 0.5, 1.51, 2.52 and so on,
            // which keeps neighbours from overlapping when they are released.
            s->transform()->SetLocalPosition({0, 0.5f + static_cast<float>(i) * 1.01f, 0});
            s->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::MakeCube(1.0f));
        }
        // The shards stay hidden until the prop breaks, so tests can tell the two states apart by
        // which of the two objects is active.
        set->SetActive(false);
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetParent(level->transform(), false);
        go->transform()->SetPosition(at + glm::vec3(0, size.y * 0.5f, 0));
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* main = go->AddComponent<PropShatterMain>();
        // Has to be assigned before DoLoad, which prepares the shards of this set.
        main->go_Shatter = set;
        main->DoLoad();
        auto prop = std::make_unique<Prop>();
        prop->main = main;
        Prop* raw = prop.get();
        main->ED_OnHit.Add([raw] { ++raw->hits; });
        props.push_back(std::move(prop));
        return *raw;
    }
};

// DoLoad puts a new parent above the prop. The parent takes over the name "tower", the prop itself
// becomes "modelChange", and both prop and shards go to layer 19. A shard's mass is its mesh
// volume times its force factor, so a unit cube weighs 1.0 x 0.5 = 0.5.
TEST_F(PropsTest, TheAuthoringStepWrapsThePropAndPreparesItsShards) {
    Prop& p = MakeProp("tower", {0, 0, 0}, {2, 4, 2});
    EXPECT_EQ(p.main->gameObject()->name(), "modelChange");
    ASSERT_NE(p.main->transform()->parent(), nullptr);
    EXPECT_EQ(p.main->transform()->parent()->gameObject()->name(), "tower");
    EXPECT_EQ(p.main->gameObject()->layer(), 19);
    EXPECT_EQ(p.main->HitLayer, 1 << 19);
    auto shards = p.main->Shards();
    ASSERT_EQ(shards.size(), 4u);
    for (PropShatter* s : shards) {
        EXPECT_EQ(s->gameObject()->layer(), 19);
        ASSERT_TRUE(s->sRigidbody);
        // Kinematic, so the shards hold their places until something sends them flying.
        EXPECT_TRUE(s->sRigidbody->isKinematic());
        EXPECT_FLOAT_EQ(s->sRigidbody->mass(), 1.0f * 0.5f) << "unit volume x f_force";
    }
    p.main->DoLoad();
    EXPECT_EQ(p.main->transform()->parent()->gameObject()->name(), "tower") << "not wrapped twice";
}

// A single triangle encloses no volume, which would give a mass of zero. LoadState switches such a
// shard off and logs its name with the volume.
TEST_F(PropsTest, AShardOfNoVolumeIsSwitchedOffWithAnError) {
    testing_support::LogCapture log;
    engine::GameObject* go = world.CreateGameObject("flat");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<PropShatter>()->LoadState();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(log.Contains("flat:     0"));
}

// Once broken, the prop ignores both a further shot and an explosion, so the hit count stays at 1.
// That first hit is counted because b_PlayerHitLoseHp is left at its default.
TEST_F(PropsTest, TheSecondShotAtABrokenPropDoesNothing) {
    Ground();
    Prop& p = MakeProp("tower", {0, 0, 0}, {2, 4, 2});
    p.main->DoImpactForce({0, 0, 10}, {0, 2, -1}, 50, false, false);
    EXPECT_TRUE(p.main->b_Broken);
    EXPECT_EQ(p.hits, 1);
    EXPECT_FALSE(p.main->gameObject()->activeSelf());
    EXPECT_TRUE(p.main->go_Shatter->activeSelf());
    p.main->DoImpactForce({0, 0, 10}, {0, 2, -1}, 50, false, false);
    p.main->DoExplode(10, {0, 2, 0}, 3, engine::ForceMode::Force);
    EXPECT_EQ(p.hits, 1);
}

// The flag affects the event and not the breaking: with it off, the shot still breaks the prop but
// raises nothing, while DoShatterFly raises the hit regardless.
TEST_F(PropsTest, APlainShotRaisesTheHitOnlyWhenThePropCountsPlayerHits) {
    Prop& quiet = MakeProp("a", {0, 0, 0}, {2, 2, 2});
    quiet.main->b_PlayerHitLoseHp = false;
    quiet.main->DoImpactForce({0, 0, 1}, {0, 1, -1}, 10, false, false);
    EXPECT_TRUE(quiet.main->b_Broken);
    EXPECT_EQ(quiet.hits, 0);

    Prop& walked = MakeProp("b", {10, 0, 0}, {2, 2, 2});
    walked.main->b_PlayerHitLoseHp = false;
    walked.main->DoShatterFly();
    EXPECT_EQ(walked.hits, 1) << "a giant's contact always counts";
}

// The blocks are 2 wide and centred at x = 0, 2, 4 and 6, so their faces touch at 1, 3 and 5. A
// blast of reach 1.5 around the first gets to the second but not to the third, which begins at 3;
// the rest can break only by passing the explosion on. The far prop begins at 19, well clear of
// the row's end at 7.
TEST_F(PropsTest, AnExplosionChainsThroughTouchingPropsAndStops) {
    Ground();
    std::vector<Prop*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back(&MakeProp("block" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, {2, 2, 2}, 2));
    Prop& far = MakeProp("far", {20, 0, 0}, {2, 2, 2}, 2);
    Steps(1);
    row[0]->main->DoExplode(10, {0, 1, 0}, 1.5f, engine::ForceMode::Force);
    for (Prop* p : row) {
        EXPECT_TRUE(p->main->b_Broken) << p->main->transform()->parent()->gameObject()->name();
        EXPECT_EQ(p->hits, 1);
    }
    EXPECT_FALSE(far.main->b_Broken);
    std::size_t flying = 0;
    // The plain search skips inactive objects, so the hidden shards of the unbroken prop are left
    // out.
    for (auto* s : world.FindObjectsOfType<PropShatter>())
        flying += s->b_Broken ? 1 : 0;
    EXPECT_GT(flying, 0u) << "shards in reach fly";
}

// Two props that name each other would call back and forth without end if a broken prop did not
// stop the chain. They stand 10 apart, so it is the list and not contact that carries the collapse
// over.
TEST_F(PropsTest, PropsThatListEachOtherCollapseOnceEach) {
    Prop& a = MakeProp("a", {0, 0, 0}, {2, 2, 2});
    Prop& b = MakeProp("b", {10, 0, 0}, {2, 2, 2});
    a.main->propShatterMains.emplace_back(b.main);
    b.main->propShatterMains.emplace_back(a.main);
    a.main->DoShatterFly();
    Run(1);
    EXPECT_TRUE(b.main->go_Shatter->activeSelf()) << "taken along";
    EXPECT_FALSE(b.main->gameObject()->activeSelf());
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 0) << "a collapse taken along raises no hit";
}

TEST_F(PropsTest, ShardsMostlyShrinkAwayAndAFewStayAsStillDebris) {
    // A fixed seed makes the draws repeatable, so the counts below do not vary from run to run.
    world.random().Seed(20261223);
    Ground(-50);
    Prop& p = MakeProp("pile", {0, 0, 0}, {1, 1, 1}, 130);
    p.main->go_Shatter->SetActive(true);
    // The shards are released one by one instead of through the prop, so the test covers their own
    // life after a break; the set must be active first for them to be updated.
    for (PropShatter* s : p.main->Shards())
        s->DoShatterFly();
    Run(1.9);
    std::size_t moving = 0;
    // A shard that has settled has lost its rigid body, so counting rigid bodies counts the shards
    // still in motion.
    for (PropShatter* s : world.FindObjectsOfType<PropShatter>())
        moving += s->GetComponent<engine::Rigidbody>() ? 1 : 0;
    EXPECT_GT(moving, 100u) << "nothing settles before 4 s";
    Run(6.5);
    std::vector<PropShatter*> left;
    // Inactive objects are included, so a shard that was merely hidden instead of removed would
    // show up in the count.
    for (auto* s : world.FindObjectsOfType<PropShatter>(true))
        left.push_back(s);
    // About 1 in 13 stays: the draw above 4.7 of 0..5.1.
    EXPECT_GE(left.size(), 3u);
    EXPECT_LE(left.size(), 20u);
    for (PropShatter* s : left) {
        // What remains is plain scenery: without body and collider it costs no physics, and being
        // under the level it no longer depends on the prop's shard set.
        EXPECT_EQ(s->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(s->GetComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(s->transform()->parent(), level->transform()) << "moved under the level";
    }
}

// The contact is built by hand and passed straight to the handler, so no physics step is needed.
// The collider is the one field filled in, and from it the watcher finds the prop to break.
TEST_F(PropsTest, AGiantWalkingIntoAPropMakesItsPiecesFly) {
    Prop& p = MakeProp("kiosk", {0, 0, 0}, {2, 2, 2});
    engine::GameObject* leg = world.CreateGameObject("leg");
    auto* watcher = leg->AddComponent<game::BodyCollision>();
    engine::Collision contact;
    contact.collider = p.main->GetComponent<engine::Collider>();
    watcher->OnCollisionEnter(contact);
    EXPECT_TRUE(p.main->b_Broken);
    EXPECT_EQ(p.hits, 1);
}

// The effect is created from the fixture's "boom" template and found by that name. It must appear
// at the point of the hit, the second argument, while the car itself stays active.
TEST_F(PropsTest, ASolidPropOnlyShowsTheHit) {
    engine::GameObject* car = world.CreateGameObject("car");
    auto* prop = car->AddComponent<game::PropStatic>();
    prop->str_EffectName = "boom";
    prop->DoImpactForce({0, 0, 1}, {1, 2, 3}, 50, true, false);
    engine::GameObject* effect = world.Find("boom");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(car->activeSelf());
}

// The aircraft hangs under its pilot. DoLoad picks up the effect below it and the human above it,
// so the hierarchy must be complete before that call. DoDie then releases the body to physics,
// hides the effect and kills the pilot; the second call must not raise either event again.
TEST_F(PropsTest, AnAircraftCrashesOnceAndKillsItsPassengers) {
    game::SmallHumanController* pilot = MakeHuman({0, 30, 0}, false);
    engine::GameObject* heli = world.CreateGameObject("heli");
    heli->transform()->SetParent(pilot->transform(), false);
    // Starts out kinematic so that the later check proves DoDie changed it.
    heli->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* effect = world.CreateGameObject("effect");
    effect->transform()->SetParent(heli->transform(), false);
    auto* aircraft = heli->AddComponent<game::PropAircraft>();
    aircraft->DoLoad();
    EXPECT_EQ(aircraft->go_Effect.Get(), effect);
    EXPECT_EQ(aircraft->smallHumanController.Get(), pilot);
    int hits = 0, deaths = 0;
    aircraft->ED_OnHit.Add([&] { ++hits; });
    pilot->ED_OnDieLoseHp.Add([&] { ++deaths; });
    aircraft->DoDie();
    aircraft->DoDie();
    EXPECT_TRUE(aircraft->b_die);
    EXPECT_FALSE(aircraft->rig_Rigidbody->isKinematic());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(pilot->b_die);
    EXPECT_EQ(hits, 1) << "raised and cleared";
    EXPECT_EQ(deaths, 1);
}

}  // namespace
