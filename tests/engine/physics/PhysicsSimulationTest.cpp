/*
 * Runs the physics world in fixed steps and compares bodies with hand-worked motion: falls,
 * pushes, contacts, triggers, joints and constraints. The fixture builds a ground plane and balls,
 * and ContactWatcher keeps a list of the callbacks its object got, so cases can check counts,
 * partners and order after stepping. Some changes, such as a velocity change, are read back at
 * once, while motion and contacts need steps to show. A second fixture adds kinematic boxes that
 * are let go while they overlap, to check which pairs ignore each other and for how long.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Records every contact and trigger callback its object receives.
class ContactWatcher : public Component {
public:
    // One callback as seen by this object. Trigger entries fill in kind and other and leave the
    // contact fields at zero.
    struct Entry {
        std::string kind;
        std::string other;
        float impulse = 0;
        std::size_t points = 0;
        glm::vec3 normal{0};
    };
    std::vector<Entry> seen;
    // Makes the contact callback destroy its partner on the spot, while events are still being
    // handed out.
    bool destroyOtherOnContact = false;

    void OnCollisionEnter(const Collision& c) override {
        // The name and the contact data are copied before the partner may be destroyed below, so
        // the entry stays valid after the object is gone. A collision without an object is
        // recorded as "?", and one without contact points gets a zero normal.
        Entry e{"contact", c.gameObject() ? c.gameObject()->name() : "?", glm::length(c.impulse),
                c.contacts.size(), c.contacts.empty() ? glm::vec3(0) : c.contacts[0].normal};
        seen.push_back(e);
        if (destroyOtherOnContact && c.gameObject()) gameObject()->world().DestroyImmediate(c.gameObject());
    }
    void OnTriggerEnter(Collider& other) override { seen.push_back({"trigger", other.gameObject()->name()}); }
    std::size_t Count(const std::string& kind) const {
        std::size_t n = 0;
        for (const auto& e : seen)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
};

class PhysicsSimulationTest : public testing_support::WorldTest {
protected:
    GameObject* Ground() {
        GameObject* g = Make("ground");
        // The layer matters to the case that switches off collisions between layers 9 and 18;
        // other cases work with any layer that collides with the default one.
        g->SetLayer(18);
        g->AddComponent<PlaneCollider>();
        return g;
    }
    Rigidbody* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f) {
        GameObject* go = Make(name);
        // The position is set before the collider and the body are added, so the body starts out
        // at this place.
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    // Whole fixed steps: 0.02 s each with the default step.
    void FixedSteps(int n) { Steps(n, 0.02); }
};

TEST_F(PhysicsSimulationTest, DynamicBodyFallsAndRestsOnTheGround) {
    Ground();
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    FixedSteps(50);  // 1 s of free fall: y = 5 - g/2 = 0.095, so it has landed
    // Two more seconds let the landing settle. The centre then rests one radius, 0.5, above the
    // plane.
    FixedSteps(100);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.1f);
}

TEST_F(PhysicsSimulationTest, StepUsesTheCurrentFixedStepLength) {
    Rigidbody* ball = Ball("ball", {0, 100, 0});
    // Without gravity the speed stays at 1, so the distance covered depends on the step length
    // alone.
    ball->SetUseGravity(false);
    ball->SetVelocity({1, 0, 0});
    FixedSteps(10);  // 0.2 s at 1 unit/s
    EXPECT_NEAR(ball->transform()->position().x, 0.2f, 1e-3f);
    // Slow motion: a shorter fixed step moves a body less per step.
    world.time().SetFixedDeltaTime(0.005f);
    // A frame of 0.005 s must run exactly one physics step and add 0.005 to x. With the old step
    // length x would end at 0.22 and not at 0.205.
    const std::uint64_t before = world.Service<PhysicsWorld>().stepCount();
    Steps(1, 0.005);
    EXPECT_EQ(world.Service<PhysicsWorld>().stepCount(), before + 1);
    EXPECT_NEAR(ball->transform()->position().x, 0.205f, 1e-3f);
}

TEST_F(PhysicsSimulationTest, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push 10 along x
    };
    // Mass divides Force and Impulse, and the step time scales Force and Acceleration. That gives
    // 0.1, 0.2, 5 and 10 units per second in this order.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* body = Ball("ball", {0, 50, 0});
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce({10, 0, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        // The next ball is made at the same place, so this one has to be gone first or the two
        // would overlap.
        world.DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsSimulationTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    const float distances[] = {1.0f, 2.0f, 3.0f, 5.0f};
    std::vector<Rigidbody*> bodies;
    for (float d : distances) {
        Rigidbody* b = Ball("ball", {d, 20, 0}, 0.1f);
        b->SetUseGravity(false);
        bodies.push_back(b);
    }
    Rigidbody* behind = Ball("behind", {-2, 20, 0}, 0.1f);
    behind->SetUseGravity(false);
    // The push falls off linearly to zero at radius 4: 10 * (1 - d / 4) gives 7.5, 5 and 2.5 for
    // the first three bodies. A velocity change acts at once, so the speeds are read without a
    // step.
    for (Rigidbody* b : bodies)
        b->AddExplosionForce(10.0f, {0, 20, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
    behind->AddExplosionForce(10.0f, {0, 20, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, 10.0f * (1.0f - distances[i] / 4.0f), 1e-3f) << distances[i];
    EXPECT_EQ(bodies[3]->velocity(), glm::vec3(0.0f));  // beyond the radius
    EXPECT_NEAR(behind->velocity().x, -5.0f, 1e-3f);    // away from the centre on the other side

    // The upward modifier lowers the centre, so a body level with it is also lifted.
    Rigidbody* lifted = Ball("lifted", {2, 40, 0}, 0.1f);
    lifted->SetUseGravity(false);
    // Radius 0 means no falloff, so the full 10 applies at distance 2. The centre drops by 2,
    // which puts the body 2 across and 2 up from it: the push points along the diagonal, 7.07 on
    // each axis.
    lifted->AddExplosionForce(10.0f, {0, 40, 0}, 0.0f, 2.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(lifted->velocity().x, 10.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(lifted->velocity().y, 10.0f / std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsSimulationTest, KinematicSwitchesKeepTheVelocityRules) {
    Rigidbody* body = Ball("ball", {0, 10, 0});
    body->SetVelocity({3, 0, 0});
    body->SetIsKinematic(true);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    // Neither a set velocity nor a push sticks to a kinematic body, and neither may be saved up:
    // after the switch back the body starts at zero and x stays at 1.
    body->SetVelocity({5, 0, 0});
    body->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    // A kinematic body follows its transform and is not moved by gravity.
    body->transform()->SetPosition({1, 10, 0});
    FixedSteps(5);
    EXPECT_EQ(body->transform()->position(), glm::vec3(1, 10, 0));
    // Back to dynamic: it starts at rest, then falls.
    body->SetIsKinematic(false);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    FixedSteps(5);
    EXPECT_LT(body->transform()->position().y, 10.0f);
    // The push along z was given after the switch, so it counts in full, and gravity, acting along
    // y, leaves it alone.
    EXPECT_NEAR(body->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(body->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsSimulationTest, KinematicBodyPushesDynamicOnes) {
    GameObject* pusher = Make("pusher");
    pusher->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The ball's near side is at 0.7 and the pusher's face starts at 0.5, so they meet after about
    // two moves of 0.1.
    Rigidbody* ball = Ball("ball", {1.2f, 0, 0}, 0.5f);
    ball->SetUseGravity(false);
    for (int i = 1; i <= 10; ++i) {
        pusher->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        FixedSteps(1);
    }
    // The pusher ends at x = 1 with its face at 1.5, so a ball that had not been pushed would
    // still have its centre at 1.2, inside the box. The speed check shows that it was set moving,
    // not merely shifted out of the way.
    EXPECT_GT(ball->transform()->position().x, 1.5f);
    EXPECT_GT(ball->velocity().x, 0.0f);
}

TEST_F(PhysicsSimulationTest, ConstraintsFreezeAxesAndAreRestorable) {
    Rigidbody* body = Ball("ball", {0, 10, 0});
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Game code can lift the constraints for a while and put them back, so the getters must return
    // the very values that were set.
    const RigidbodyInterpolation savedInterpolation = body->interpolation();
    const RigidbodyConstraints savedConstraints = body->constraints();
    body->AddForce({1, 5, 0}, ForceMode::VelocityChange);
    FixedSteps(10);
    // The frozen axis ignores gravity as well as the upward 5, while x moves on at 1 unit per
    // second, about 0.2 in ten steps.
    EXPECT_NEAR(body->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_GT(body->transform()->position().x, 0.1f);
    body->SetInterpolation(RigidbodyInterpolation::None);
    body->SetConstraints(RigidbodyConstraints::None);
    FixedSteps(10);
    // Also shows that the upward push was not kept while the axis was frozen: 5 units per second
    // over 0.2 s would outweigh the fall of about 0.2 and leave the body above 10.
    EXPECT_LT(body->transform()->position().y, 10.0f);
    body->SetInterpolation(savedInterpolation);
    body->SetConstraints(savedConstraints);
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

TEST_F(PhysicsSimulationTest, ContactEnterReachesBothSidesOnceWithImpulse) {
    GameObject* ground = Ground();
    auto* groundWatch = ground->AddComponent<ContactWatcher>();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    auto* ballWatch = ball->gameObject()->AddComponent<ContactWatcher>();
    // The ball lands after about 0.55 s and lies on the ground for the rest of the 2.4 s. The
    // touch goes on, yet enter must be reported once on each side.
    FixedSteps(120);
    ASSERT_EQ(ballWatch->Count("contact"), 1u);
    ASSERT_EQ(groundWatch->Count("contact"), 1u);
    EXPECT_EQ(ballWatch->seen[0].other, "ground");
    EXPECT_EQ(groundWatch->seen[0].other, "ball");
    EXPECT_GT(ballWatch->seen[0].impulse, 1.0f);  // a fall of 1.5 m at mass 1: about 5.4 N·s
    EXPECT_GE(ballWatch->seen[0].points, 1u);
    EXPECT_GT(ballWatch->seen[0].normal.y, 0.9f);  // from the ground towards the ball
    // Each side gets the normal pointing towards itself, so the ground sees the mirrored
    // direction.
    EXPECT_LT(groundWatch->seen[0].normal.y, -0.9f);
    EXPECT_EQ(ballWatch->Count("trigger"), 0u);
}

TEST_F(PhysicsSimulationTest, TriggersReportOverlapsInsteadOfColliding) {
    GameObject* zone = Make("zone");
    zone->transform()->SetPosition({0, 0, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetIsTrigger(true);
    auto* zoneWatch = zone->AddComponent<ContactWatcher>();
    Rigidbody* ball = Ball("ball", {0, 2, 0}, 0.25f);
    auto* ballWatch = ball->gameObject()->AddComponent<ContactWatcher>();
    // A static collider far away never reports: nothing dynamic touches it.
    GameObject* wall = Make("wall");
    wall->transform()->SetPosition({50, 0, 0});
    wall->AddComponent<BoxCollider>();
    // In 1.2 s of free fall the ball drops about 7 units, from y = 2 right through the zone, whose
    // top is at 0.5. One entry on each side is expected, and no contact.
    FixedSteps(60);
    EXPECT_LT(ball->transform()->position().y, -1.0f);  // fell through the trigger
    ASSERT_EQ(zoneWatch->Count("trigger"), 1u);
    ASSERT_EQ(ballWatch->Count("trigger"), 1u);
    EXPECT_EQ(zoneWatch->seen[0].other, "ball");
    EXPECT_EQ(ballWatch->seen[0].other, "zone");
    EXPECT_EQ(zoneWatch->Count("contact") + ballWatch->Count("contact"), 0u);

    // A static trigger over a static collider: no rigid body, no report.
    GameObject* still = Make("still");
    still->transform()->SetPosition({50, 0, 0});
    // Placed right inside the wall, so the two shapes do overlap. With no rigid body on either
    // side, the overlap alone must not raise a callback.
    still->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* stillWatch = still->AddComponent<ContactWatcher>();
    FixedSteps(5);
    EXPECT_TRUE(stillWatch->seen.empty());
}

TEST_F(PhysicsSimulationTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    Ground();
    GameObject* root = Make("root");
    root->transform()->SetPosition({0, 1, 0});
    // The root has no collider of its own. The foot's box belongs to this body, so a contact goes
    // to the object with the collider and to the object with the body, once each.
    root->AddComponent<Rigidbody>();
    auto* rootWatch = root->AddComponent<ContactWatcher>();
    GameObject* foot = Make("foot", root->transform());
    foot->transform()->SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<BoxCollider>()->SetSize({0.5f, 0.2f, 0.5f});
    auto* footWatch = foot->AddComponent<ContactWatcher>();
    FixedSteps(60);
    EXPECT_EQ(rootWatch->Count("contact"), 1u);
    EXPECT_EQ(footWatch->Count("contact"), 1u);
    // The body rests on its foot: the root stays 0.6 above the ground (0.5 offset + 0.1 half height).
    EXPECT_NEAR(root->transform()->position().y, 0.6f, 0.05f);
}

TEST_F(PhysicsSimulationTest, EnterEventsOfOneStepGoOutInTheOrderThePairsWereMade) {
    // Callbacks may draw random numbers or spawn objects: their order must not depend on how a hash
    // table happens to lay the pairs out, or seeded runs would change with any unrelated pair.
    GameObject* ground = Ground();
    auto* watcher = ground->AddComponent<ContactWatcher>();
    // The names are out of alphabetical order on purpose, so a result sorted by name could not
    // pass for creation order.
    const char* names[] = {"e", "b", "d", "a", "c"};
    // The balls start at one height, 0.1 above the ground, so they land in the same step. Being 2
    // apart with radius 0.5, they do not touch each other.
    for (int i = 0; i < 5; ++i)
        Ball(names[i], {static_cast<float>(i) * 2.0f, 0.6f, 0.0f});
    FixedSteps(30);
    std::vector<std::string> order;
    for (const auto& e : watcher->seen)
        order.push_back(e.other);
    EXPECT_EQ(order, (std::vector<std::string>{"e", "b", "d", "a", "c"}));
}

TEST_F(PhysicsSimulationTest, LayerMatrixStopsCollisions) {
    // Set for the pair (9, 18) and asked for below as (18, 9): the matrix has to be symmetric. The
    // ball left on its default layer still lands, so the ground itself goes on colliding.
    Physics::IgnoreLayerCollision(9, 18);
    GameObject* ground = Ground();
    Rigidbody* thrown = Ball("thrown", {0, 1, 0});
    // The layer changes after the collider and the body exist but before the first step, and the
    // change must still reach the simulation.
    thrown->gameObject()->SetLayer(9);
    Rigidbody* other = Ball("other", {5, 1, 0});
    FixedSteps(60);
    EXPECT_LT(thrown->transform()->position().y, -1.0f);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(18, 9));
    (void)ground;
}

TEST_F(PhysicsSimulationTest, DestroyingTheOtherSideInACallbackIsSafe) {
    GameObject* ground = Ground();
    auto* watch = ground->AddComponent<ContactWatcher>();
    watch->destroyOtherOnContact = true;
    Ball("ball", {0, 1, 0});
    FixedSteps(60);
    EXPECT_EQ(watch->Count("contact"), 1u);
    // The ground has no Rigidbody, so removing the ball leaves no bodies at all. The steps after
    // this show that the world runs on without it.
    EXPECT_EQ(world.Service<PhysicsWorld>().bodyCount(), 0u);
    FixedSteps(5);
}

TEST_F(PhysicsSimulationTest, BodyUnderAMovingParentWritesItsWorldPlacement) {
    GameObject* parent = Make("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Make("child", parent->transform());
    child->transform()->SetLocalPosition({0, 5, 0});  // world y 10
    child->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Rigidbody* body = child->AddComponent<Rigidbody>();
    FixedSteps(25);  // 0.5 s: falls about 1.2 m
    // In 0.5 s the body falls about 1.2, to roughly 8.8. The result must be converted back through
    // the parent: a world x of 10 written as the local one would show up here as 10 + 2 * 10 = 30.
    const glm::vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 0.1f);
}

TEST_F(PhysicsSimulationTest, FixedJointHoldsABodyToAnotherAndLetsGo) {
    GameObject* hand = Make("hand");
    hand->transform()->SetPosition({0, 5, 0});
    hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Rigidbody* carried = Ball("carried", {0, 4, 0}, 0.2f);
    auto* joint = carried->gameObject()->AddComponent<FixedJoint>();
    // The kinematic hand is the anchor. The joint sits on the carried body and keeps the offset
    // the two have now, one unit below the hand, so gravity must not pull it down.
    joint->SetConnectedBody(hand->GetComponent<Rigidbody>());
    joint->SetEnableCollision(true);
    FixedSteps(30);
    EXPECT_NEAR(carried->transform()->position().y, 4.0f, 0.05f);
    // The hand moves: the carried body comes along.
    for (int i = 0; i < 30; ++i) {
        // The hand moves 30 * 0.05 = 1.5 units in all, and the carried body, which started
        // straight below it, must end near the same x.
        hand->transform()->SetPosition({0.05f * static_cast<float>(i + 1), 5, 0});
        FixedSteps(1);
    }
    EXPECT_NEAR(carried->transform()->position().x, 1.5f, 0.1f);
    EXPECT_EQ(world.Service<PhysicsWorld>().jointCount(), 1u);
    world.Destroy(joint);
    // Half a second of free fall is about 1.2 units, from 4 to roughly 2.8. Passing the limit of 3
    // means the joint let go almost at once and not some steps later.
    FixedSteps(25);
    EXPECT_LT(carried->transform()->position().y, 3.0f);
    EXPECT_EQ(world.Service<PhysicsWorld>().jointCount(), 0u);
}

TEST_F(PhysicsSimulationTest, CollidersAddedAndRemovedAtRunTimeChangeTheBody) {
    Ground();
    GameObject* root = Make("root");
    root->transform()->SetPosition({0, 3, 0});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    // No collider yet: it falls through everything.
    FixedSteps(5);
    GameObject* part = Make("part", root->transform());
    // The part is added to a child of a body that is already falling, and the body must take the
    // new shape on. It then rests half a box, 0.5, above the ground.
    part->AddComponent<BoxCollider>();
    FixedSteps(100);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
    // Growing the part lifts the body on the ground.
    part->transform()->SetLocalScale({2, 2, 2});
    // The doubled box has a half height of 1, so at the moment it grows it reaches 0.5 into the
    // ground. The solver has to lift the root from 0.5 to 1.
    FixedSteps(100);
    EXPECT_NEAR(root->transform()->position().y, 1.0f, 0.1f);
    world.DestroyImmediate(part);
    // With its one collider gone the body falls through the ground again, about 3 units in 0.8 s.
    FixedSteps(40);
    EXPECT_LT(root->transform()->position().y, 0.0f);
    (void)body;
}

TEST_F(PhysicsSimulationTest, BodyReadFromATemplateIsSimulated) {
    GameObject* go = Make("crate");
    go->transform()->SetPosition({0, 10, 0});
    go->AddComponent<BoxCollider>();
    Rigidbody* source = go->AddComponent<Rigidbody>();
    source->SetMass(3.0f);
    source->SetUseGravity(false);
    source->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The copy must carry the settings into a body of its own, so the checks below read them from
    // the copy and then push it.
    GameObject* copy = world.Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    auto* body = copy->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    // An impulse of 3 on mass 3 gives 1 unit per second, so the copied mass is in use and not
    // merely stored. Ten steps then move the copy by 0.2.
    body->AddForce({0, 0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    FixedSteps(10);
    EXPECT_NEAR(copy->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(copy->transform()->position().z, 0.2f, 1e-3f);
}

}  // namespace

namespace {

// Pieces of one set (children of one object) that overlap when they are let go ignore each other
// until they have come apart; anything else that overlaps is pushed apart.
class PackedPiecesTest : public PhysicsSimulationTest {
protected:
    // A kinematic box of `size` under `set` (or at the top level) at x.
    Rigidbody* Piece(GameObject* set, const std::string& name, float x, float size) {
        GameObject* go = Make(name);
        if (set) go->transform()->SetParent(set->transform(), false);
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<BoxCollider>()->SetSize(glm::vec3(size));
        Rigidbody* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic bodies are not pushed out of each other, so pieces can be placed overlapping
        // and stay so until a case lets them go.
        body->SetIsKinematic(true);
        return body;
    }
    // The distance between centres along x, positive when b lies to the right of a. Two boxes of
    // the same size just touch when it equals that size.
    float Gap(Rigidbody* a, Rigidbody* b) { return b->transform()->position().x - a->transform()->position().x; }
};

TEST_F(PackedPiecesTest, PiecesLetGoTogetherIgnoreEachOtherUntilTheyHaveSeparated) {
    struct Case {
        const char* what;
        bool oneSet;
        float size;
        bool pushedApart;
    };
    // Same overlap in each case; what changes is whether the pieces share a parent and how large
    // they are. From kLargePiece on, sharing a parent no longer spares a pair.
    const Case cases[] = {
        {"shards of one set packed together stay as they are", true, 1.0f, false},
        {"overlapping bodies of different sets are pushed apart", false, 1.0f, true},
        {"large pieces of one set always collide", true, PhysicsWorld::kLargePiece, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* set = c.oneSet ? Make("set") : nullptr;
        // Overlapping by a tenth of their size.
        Rigidbody* a = Piece(set, "a", 0.0f, c.size);
        // Without a shared set, a stays at the top level and b goes under an object of its own, so
        // the two have different parents.
        Rigidbody* b = Piece(set ? set : Make("other"), "b", 0.9f * c.size, c.size);
        FixedSteps(1);
        // Both are released between the same two steps, so they count as let go together while
        // they still overlap.
        a->SetIsKinematic(false);
        b->SetIsKinematic(false);
        FixedSteps(10);
        // A pair that collides must open from 0.9 to more than 0.95 of its size within 0.2 s. An
        // ignored pair must not move at all, hence the much tighter tolerance.
        if (c.pushedApart)
            EXPECT_GT(Gap(a, b), 0.95f * c.size);
        else
            EXPECT_NEAR(Gap(a, b), 0.9f * c.size, 1e-4f);
        world.DestroyImmediate(a->gameObject());
        world.DestroyImmediate(b->gameObject());
        if (set) world.DestroyImmediate(set);
        EXPECT_EQ(world.Service<PhysicsWorld>().packedPairCount(), 0u) << "gone pieces leave no pairs behind";
    }
}

TEST_F(PackedPiecesTest, SeparatedPiecesAndPiecesThatMeetLaterCollide) {
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    GameObject* set = Make("set");
    Rigidbody* a = Piece(set, "a", 0.0f, 1.0f);
    Rigidbody* b = Piece(set, "b", 0.9f, 1.0f);
    Rigidbody* c = Piece(set, "c", 4.0f, 1.0f);  // apart from the others when let go
    FixedSteps(1);
    for (Rigidbody* r : {a, b, c})
        r->SetIsKinematic(false);
    FixedSteps(1);
    // Of the three possible pairs, a and b alone overlap at release: their centres are 0.9 apart
    // and the boxes are 1 wide. c starts well clear and gets no exemption.
    EXPECT_EQ(physics.packedPairCount(), 1u);
    // b drifts out of a, then comes back: once apart, the two collide like any pair.
    b->SetVelocity({3, 0, 0});
    // In 0.4 s b moves 1.2, which takes the gap from 0.9 to about 2.1. That is past the width of
    // 1, so the pair is dropped from the ignored ones.
    FixedSteps(20);
    EXPECT_EQ(physics.packedPairCount(), 0u);
    EXPECT_GT(Gap(a, b), 1.0f);
    b->SetVelocity({-3, 0, 0});
    // Unhindered, b would travel 1.8 back and end about 0.3 from a, deep inside it. A gap that
    // stays near 1 means that the two collided.
    FixedSteps(30);
    EXPECT_GT(Gap(a, b), 0.95f) << "b came back and hit a instead of passing into it";
    // c, let go apart from its neighbours, hits a when it reaches it.
    c->transform()->SetPosition({-3, 0, 0});
    c->SetVelocity({3, 0, 0});
    FixedSteps(30);
    // c comes from the left this time, so it is the first argument and the gap stays positive as
    // long as it has not passed a.
    EXPECT_GT(Gap(c, a), 0.95f) << "c passed into a";
}

}  // namespace
