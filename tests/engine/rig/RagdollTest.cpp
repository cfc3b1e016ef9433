/*
 * Steps ragdolls through the physics world and checks how they stand, fall and recover. A hit
 * enters through a muscle's RagdollHitBroadcaster, which pushes the body and adds unpin, and
 * enough unpin takes RagdollBalance from Balanced to KnockedDown, then GettingUp, then Balanced
 * again. The first fixture has muscles without target bones and short, explicit balance settings.
 * The second pairs each muscle with a bone of an animated skeleton, so it can also check the way
 * back, where the simulated pose is mapped onto the bones. Time passes only through Seconds and
 * Steps, so state changes seen right after a Hit happened inside that call.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollHitBroadcaster.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"
#include "support/Harness.h"

#include <cmath>
#include <map>

using namespace engine;

namespace {

// A three-muscle body standing on the ground: Pelvis at y 2, Spine at 3, Head at 4 (each a 0.6 box).
class RagdollTest : public testing_support::WorldTest {
protected:
    // Builds the root first, then hangs the muscles below it as one chain, and last subscribes to
    // the balance events so that their order can be compared as a list of words.
    void SetUp() override {
        GameObject* ground = Make("ground");
        ground->AddComponent<PlaneCollider>();
        rootObject = Make("ragdoll");
        root = rootObject->AddComponent<RagdollRoot>();
        balance = rootObject->AddComponent<RagdollBalance>();
        // With these settings 5 points of unpin knock the body down, it lies for 2 s and takes 1 s
        // to get up. A full recovery therefore takes 3 s, and the waits in the tests are chosen
        // around that.
        balance->SetKnockDownUnpin(5);
        balance->SetGetUpDelay(2);
        balance->SetGetUpDuration(1);
        Transform* parent = rootObject->transform();
        for (const char* name : {"Pelvis", "Spine", "Head"}) {
            GameObject* m = Make(name, parent);
            // SetPosition is in world space, and the number of muscles made so far gives the
            // heights 2, 3 and 4. The push_back below must therefore stay after this line.
            m->transform()->SetPosition({0, 2.0f + static_cast<float>(muscleObjects.size()), 0});
            m->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            m->AddComponent<Rigidbody>()->SetMass(10);
            m->AddComponent<RagdollMuscle>();
            m->AddComponent<RagdollHitBroadcaster>();
            muscleObjects.push_back(m);
            // The next muscle becomes a child of this one, and the joint test relies on that
            // nesting to know which bodies are connected.
            parent = m->transform();
        }
        balance->ED_OnKnockDown.Add([this] { events.push_back("down"); });
        balance->ED_OnGetUp.Add([this] { events.push_back("up"); });
        balance->ED_OnBalanced.Add([this] { events.push_back("balanced"); });
    }
    // Adding 0.5 rounds to the nearest step count. Without it a quotient such as 1.9 / 0.02 that
    // lands just under 95 would be cut to 94 steps.
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5), 0.02); }
    float HeadHeight() const { return muscleObjects[2]->transform()->position().y; }
    // The index follows the order of creation: 0 is the pelvis, 1 the spine, 2 the head.
    RagdollHitBroadcaster* Broadcaster(int i) const {
        return muscleObjects[static_cast<std::size_t>(i)]->GetComponent<RagdollHitBroadcaster>();
    }

    GameObject* rootObject = nullptr;
    RagdollRoot* root = nullptr;
    RagdollBalance* balance = nullptr;
    std::vector<GameObject*> muscleObjects;
    std::vector<std::string> events;
};

TEST_F(RagdollTest, MusclesByNameEachJointedToItsParent) {
    // The fixture adds no joints itself, so the ones checked below must have been made by the
    // ragdoll from the nesting of its muscles.
    Seconds(0.1);
    EXPECT_EQ(root->GetMuscle("Head"), muscleObjects[2]->GetComponent<RagdollMuscle>());
    EXPECT_EQ(root->GetMuscle("Nose"), nullptr);
    EXPECT_EQ(root->muscles().size(), 3u);
    EXPECT_EQ(muscleObjects[0]->GetComponent<CharacterJoint>(), nullptr);  // the pelvis has no parent muscle
    ASSERT_NE(muscleObjects[1]->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(muscleObjects[1]->GetComponent<CharacterJoint>()->connectedBody(),
              muscleObjects[0]->GetComponent<Rigidbody>());
    EXPECT_EQ(muscleObjects[2]->GetComponent<CharacterJoint>()->connectedBody(),
              muscleObjects[1]->GetComponent<Rigidbody>());
    // Three muscles in a chain need two joints, and a higher count would mean that one was made
    // twice.
    EXPECT_EQ(world.Service<PhysicsWorld>().jointCount(), 2u);
}

TEST_F(RagdollTest, BalancedBodyStandsAgainstGravity) {
    // The 100 steps give gravity time to show. A body that was not held up would have dropped well
    // beyond the tolerance of 0.05.
    Seconds(2);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    EXPECT_NEAR(HeadHeight(), 4.0f, 0.05f);
    EXPECT_NEAR(muscleObjects[0]->transform()->position().y, 2.0f, 0.05f);
}

TEST_F(RagdollTest, StrongHitKnocksDownThenTheBodyGetsUpAfterTheDesignerTimes) {
    Seconds(0.2);
    // The arguments are unpin, force and the point that is hit. An unpin of 10 is above the limit
    // of 5, and the state is checked without a step in between, so the knock-down has to happen
    // within the call.
    Broadcaster(2)->Hit(10, {0, 0, 8500}, {0, 4, -0.3f});
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    EXPECT_EQ(events, std::vector<std::string>{"down"});
    // This stops 0.1 s short of the 2 s delay. The later hit must not restart that delay, which is
    // why the body is already getting up after the next 0.1 s.
    Seconds(1.9);
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    EXPECT_LT(HeadHeight(), 2.0f);  // limp: the body has collapsed
    // A hit while lying down changes nothing.
    Broadcaster(1)->Hit(10, {0, 0, 10}, {0, 0, 0});
    Seconds(0.1);
    EXPECT_EQ(balance->state(), BalanceState::GettingUp);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    // The pin factor climbs from 0 to 1 over the get-up second: close to 0 here, about 0.5 half a
    // second later, and complete when the body is balanced.
    EXPECT_LT(balance->pinFactor(), 0.2f);
    Seconds(0.5);
    EXPECT_EQ(balance->state(), BalanceState::GettingUp);
    EXPECT_NEAR(balance->pinFactor(), 0.5f, 0.05f);
    Seconds(0.5);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "balanced"}));
    Seconds(1);
    EXPECT_NEAR(HeadHeight(), 4.0f, 0.1f);
}

TEST_F(RagdollTest, WeakHitsPushButKnockDownOnlyWhenTheirUnpinAddsUp) {
    struct Case {
        std::vector<float> unpins;  // hits on the head in one frame
        BalanceState expected;
    };
    // The limit is inclusive and works on the sum: 4.9 stays up, exactly 5 falls, and three hits
    // of 2 make 6 and fall as well.
    const Case cases[] = {
        {{1}, BalanceState::Balanced},
        {{4.9f}, BalanceState::Balanced},
        {{2, 2, 2}, BalanceState::KnockedDown},
        {{5}, BalanceState::KnockedDown},
    };
    for (const Case& c : cases) {
        // Forcing a whole knock-down before each case gives them all the same start. The 3.2 s
        // cover the delay of 2 s and the get-up of 1 s with 0.2 s to spare.
        balance->KnockDown();
        Seconds(3.2);  // back on its feet
        ASSERT_EQ(balance->state(), BalanceState::Balanced);
        for (float u : c.unpins)
            Broadcaster(2)->Hit(u, {0, 0, 500}, {0, 4, -0.3f});
        EXPECT_EQ(balance->state(), c.expected) << c.unpins.size() << " hits of " << c.unpins.front();
    }
    // Unpin recovers while balanced: two hits a second apart do not add up.
    balance->KnockDown();
    Seconds(3.2);
    // The force is zero, so only the unpin matters. Two hits of 3 would make 6 if nothing were
    // regained, so more than 1 point must have recovered in the second between them.
    Broadcaster(2)->Hit(3, {0, 0, 0}, {0, 4, 0});
    Seconds(1);
    Broadcaster(2)->Hit(3, {0, 0, 0}, {0, 4, 0});
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
}

TEST_F(RagdollTest, HitPushesTheMuscleThatWasHit) {
    Seconds(0.2);
    Rigidbody* head = muscleObjects[2]->GetComponent<Rigidbody>();
    // An unpin of 1 is too little to fall, which leaves the push as the only effect. It shows as
    // movement along +z after a single step, and then the pin pulls the head back.
    Broadcaster(2)->Hit(1, {0, 0, 2000}, {0, 4, -0.3f});
    Seconds(0.02);
    EXPECT_GT(head->transform()->position().z, 0.01f);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    Seconds(1.5);
    EXPECT_NEAR(head->transform()->position().z, 0.0f, 0.05f);  // pinned back
}

TEST_F(RagdollTest, DeadRagdollGoesLimpAndNeverGetsUp) {
    Seconds(0.2);
    root->SetDead();
    EXPECT_TRUE(root->isDead());
    Broadcaster(2)->Hit(10, {0, 0, 100}, {0, 4, 0});
    EXPECT_EQ(balance->state(), BalanceState::Balanced);  // hits no longer knock down: it is only pushed
    // Four seconds are longer than the delay and the get-up together, so a body that could still
    // recover would have sent its events by now. The state stays Balanced throughout, so it alone
    // does not tell a dead body from a standing one.
    Seconds(4);
    EXPECT_LT(HeadHeight(), 1.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(RagdollTest, DisabledBalanceIgnoresHitsAndKeepsItsState) {
    Seconds(0.2);
    balance->KnockDown();
    balance->SetEnabled(false);
    // The recovery clock stands still while the component is disabled. These 3.5 s would be enough
    // for a full recovery, yet the body is still down and needs the same time again once enabled.
    Seconds(3.5);
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    balance->SetEnabled(true);
    Seconds(3.5);
    ASSERT_EQ(balance->state(), BalanceState::Balanced);
    balance->SetEnabled(false);
    // Twice the knock-down limit, and still no change of state, because a disabled balance does
    // not take the hit.
    Broadcaster(2)->Hit(10, {0, 0, 0}, {0, 4, 0});
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
}

}  // namespace

namespace {

// Records the local position of a bone as the frame's Update sees it.
class BoneProbe final : public Component {
public:
    Transform* bone = nullptr;
    glm::vec3 seen{0.0f};

protected:
    // Update runs before the ragdoll writes its pose to the bones, so seen keeps what a script
    // would read during the frame, while the bone itself holds the drawn pose once the step is
    // over.
    void Update() override {
        if (bone) seen = bone->localPosition();
    }
};

// A drawn skeleton (Hips/Chest/Head, Chest/Arm) and a ragdoll whose muscles follow its bones, with the
// balance behaviour at its defaults. The ragdoll's muscles are nested like the bones.
class AnimatedRagdollTest : public testing_support::WorldTest {
protected:
    // The parent is given by name, null for the topmost part. A part has to come after its parent
    // in the list, because SetUp looks the parent up with at(), which throws for a name it has not
    // met. Positions are in world space.
    struct Part {
        const char* name;
        const char* parent;
        glm::vec3 position;
    };
    void SetUp() override {
        Make("ground")->AddComponent<PlaneCollider>();
        GameObject* skeleton = Make("skeleton");
        GameObject* ragdoll = Make("ragdoll");
        root = ragdoll->AddComponent<RagdollRoot>();
        balance = ragdoll->AddComponent<RagdollBalance>();
        const Part parts[] = {{"Hips", nullptr, {0, 2, 0}},
                              {"Chest", "Hips", {0, 3, 0}},
                              {"Head", "Chest", {0, 4, 0}},
                              {"Arm", "Chest", {1, 3, 0}}};
        for (const Part& p : parts) {
            // Each part is made twice under the same name, as a bone below the skeleton and as a
            // muscle below the ragdoll. The bone comes first because the muscle takes it as its
            // target, and both start at the same place so that no pull exists at the beginning.
            GameObject* bone =
                Make(p.name, p.parent ? bones.at(p.parent)->transform() : skeleton->transform());
            bone->transform()->SetPosition(p.position);
            bones[p.name] = bone;
            GameObject* m = Make(p.name, p.parent ? muscles.at(p.parent)->transform() : ragdoll->transform());
            m->transform()->SetPosition(p.position);
            m->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            m->AddComponent<Rigidbody>()->SetMass(10);
            m->AddComponent<RagdollMuscle>()->SetTarget(bone->transform());
            m->AddComponent<RagdollHitBroadcaster>();
            muscles[p.name] = m;
        }
    }
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5), 0.02); }
    RagdollMuscle* Muscle(const char* name) { return muscles.at(name)->GetComponent<RagdollMuscle>(); }
    RagdollHitBroadcaster* Hitter(const char* name) {
        return muscles.at(name)->GetComponent<RagdollHitBroadcaster>();
    }
    glm::vec3 BodyAt(const char* name) { return muscles.at(name)->transform()->position(); }
    glm::vec3 BoneAt(const char* name) { return bones.at(name)->transform()->position(); }
    // One NaN or infinity makes the whole sum non-finite, even when opposite infinities meet,
    // since those add up to NaN. A single isfinite on the sum therefore covers the seven numbers.
    bool AllFinite() {
        for (auto& [name, m] : muscles) {
            const glm::vec3 p = m->transform()->position();
            const glm::quat q = m->transform()->rotation();
            if (!std::isfinite(p.x + p.y + p.z + q.w + q.x + q.y + q.z)) return false;
        }
        return true;
    }

    RagdollRoot* root = nullptr;
    RagdollBalance* balance = nullptr;
    std::map<std::string, GameObject*> bones, muscles;
};

TEST_F(AnimatedRagdollTest, PinnedMusclesFollowTheAnimatedBones) {
    Seconds(0.2);
    // Moving the top bone carries its children along: the head bone goes from x 0 to 2 and the arm
    // bone from 1 to 3. The muscles have to cover the same distance through physics.
    bones.at("Hips")->transform()->SetPosition({2, 2, 0});  // the animation walks the body sideways
    Seconds(0.5);
    EXPECT_NEAR(BodyAt("Head").x, 2.0f, 0.05f);
    EXPECT_NEAR(BodyAt("Arm").x, 3.0f, 0.05f);
    EXPECT_NEAR(BodyAt("Head").y, 4.0f, 0.05f);
    // Fully pinned, the drawn skeleton is the animation itself.
    EXPECT_NEAR(BoneAt("Head").x, 2.0f, 1e-5f);
    // Mapping is the share of the simulated pose in the drawn bones. At 0 the bones keep the
    // animation, so the bone check above can be far tighter than the ones on the bodies.
    EXPECT_FLOAT_EQ(Muscle("Head")->currentMapping(), 0.0f);
}

TEST_F(AnimatedRagdollTest, OneHitStaggersAndLoosensNeighboursByDistanceThenRegains) {
    Seconds(0.2);
    Hitter("Head")->Hit(10, {0, 0, 500}, BodyAt("Head"));
    EXPECT_EQ(balance->state(), BalanceState::Balanced);  // a single shot never fells it
    // Unpin halves with each joint between a muscle and the one that was hit: 10 at the head, 5 at
    // the chest, and 2.5 at both the hips and the arm, which are two joints away.
    EXPECT_FLOAT_EQ(Muscle("Head")->unpin(), 10.0f);
    EXPECT_FLOAT_EQ(Muscle("Chest")->unpin(), 5.0f);
    EXPECT_FLOAT_EQ(Muscle("Hips")->unpin(), 2.5f);
    EXPECT_FLOAT_EQ(Muscle("Arm")->unpin(), 2.5f);  // two steps away, through the chest
    EXPECT_EQ(root->HierarchyDistance(*Muscle("Head"), *Muscle("Arm")), 2);
    Seconds(0.02);
    // One step after the hit the head is half pinned and half mapped. The two move against each
    // other, and with the pin back at 1 the mapping is 0.
    EXPECT_NEAR(Muscle("Head")->currentPin(), 0.5f, 0.01f);
    EXPECT_NEAR(Muscle("Head")->currentMapping(), 0.5f, 0.01f);  // the stagger is drawn
    // About 2.1 s after the hit the 10 points have to be gone completely, which takes a recovery
    // of at least 4.7 points per second.
    Seconds(2.1);
    EXPECT_FLOAT_EQ(Muscle("Head")->unpin(), 0.0f);
    EXPECT_FLOAT_EQ(Muscle("Head")->currentPin(), 1.0f);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
}

TEST_F(AnimatedRagdollTest, QuickHitsKnockDownThenItGetsUpAndIsBalancedWithinItsTime) {
    Seconds(0.2);
    Hitter("Chest")->Hit(10, {0, 0, 8500}, BodyAt("Chest"));
    // A first hit of 10 is not enough with the default settings. Half a second later part of it is
    // still left, so an equal second hit goes over the limit.
    Seconds(0.5);
    ASSERT_EQ(balance->state(), BalanceState::Balanced);
    Hitter("Chest")->Hit(10, {0, 0, 8500}, BodyAt("Chest"));
    ASSERT_EQ(balance->state(), BalanceState::KnockedDown);
    Seconds(1.5);
    // Lying: the drawn bones are the bodies.
    EXPECT_LT(BodyAt("Head").y, 2.5f);
    // With the mapping at 1 the drawn bone takes the position of its body, so the two must
    // coincide while the body lies.
    EXPECT_NEAR(glm::length(BoneAt("Head") - BodyAt("Head")), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Muscle("Head")->currentMapping(), 1.0f);
    // Counted from the fall this is 2.1 s, and the body is on its way up. At 2.5 s the mapping is
    // half gone, and at 3.1 s it is balanced, which fits a default delay of about 2 s and a get-up
    // of about 1 s.
    Seconds(0.6);
    ASSERT_EQ(balance->state(), BalanceState::GettingUp);
    Seconds(0.4);
    // Half way up: the drawn pose is half the lying one, half the animation.
    EXPECT_NEAR(Muscle("Head")->currentMapping(), 0.5f, 0.05f);
    Seconds(0.6);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    Seconds(1.0);
    EXPECT_NEAR(BodyAt("Head").y, 4.0f, 0.1f);
    EXPECT_NEAR(BoneAt("Head").y, 4.0f, 1e-4f);
}

TEST_F(AnimatedRagdollTest, TheFrameStartsFromTheAnimatedPoseNotTheWrittenBackOne) {
    auto* probe = Make("probe")->AddComponent<BoneProbe>();
    probe->bone = bones.at("Head")->transform();
    Seconds(0.2);
    root->SetDead();
    Seconds(1.0);
    // The drawn bone must really be away from the animated place. Otherwise the two checks below
    // would pass even if the frame started from the written-back pose.
    ASSERT_GT(glm::length(BoneAt("Head") - glm::vec3(0, 4, 0)), 0.5f);  // drawn where the body lies
    EXPECT_NEAR(probe->seen.y, 1.0f, 1e-5f);  // the animation's local pose (1 above the chest)
    EXPECT_NEAR(probe->seen.x, 0.0f, 1e-5f);
}

TEST_F(AnimatedRagdollTest, SeveredLimbLeavesTheRestSoundForSixHundredSteps) {
    Seconds(0.2);
    // The count is taken before the cut, so the later check does not depend on how many joints
    // this body has.
    const std::size_t joints = world.Service<PhysicsWorld>().jointCount();
    // This cuts the joint between hips and chest. The joints from chest to head and from chest to
    // arm stay, so the limb falls as one connected piece, and only the hips remain in the root's
    // list of muscles.
    Muscle("Chest")->Sever();
    EXPECT_TRUE(Muscle("Chest")->isSevered());
    EXPECT_TRUE(Muscle("Head")->isSevered());  // below it
    EXPECT_TRUE(Muscle("Arm")->isSevered());
    EXPECT_FALSE(Muscle("Hips")->isSevered());
    EXPECT_EQ(root->muscles().size(), 1u);
    EXPECT_EQ(root->GetMuscle("Head"), nullptr);
    EXPECT_EQ(world.Service<PhysicsWorld>().jointCount(), joints - 1);  // only the cut joint went
    // Hits on the cut piece only push it.
    Hitter("Head")->Hit(30, {0, 0, 100}, BodyAt("Head"));
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    // A single hit of 10 left the body standing in an earlier test, while 20 brings it down at
    // once. The hit of 30 on the severed head just before had no such effect.
    Hitter("Hips")->Hit(20, {0, 0, 100}, BodyAt("Hips"));
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);  // the rest still falls
    // These 12 s leave room for the fall, the delay, the get-up and the settling. They also give a
    // faulty state left behind by the cut time to grow into non-finite values.
    Steps(600, 0.02);
    EXPECT_TRUE(AllFinite());
    EXPECT_LT(BodyAt("Head").y, 1.0f);  // the limb fell
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    EXPECT_NEAR(BodyAt("Hips").y, 2.0f, 0.1f);  // and what is left stands again
}

TEST_F(AnimatedRagdollTest, DeadBodiesLieStillAndSleep) {
    Seconds(0.2);
    root->SetDead();
    // Death drops the pin at once, as no step has run since SetDead.
    EXPECT_FLOAT_EQ(Muscle("Head")->currentPin(), 0.0f);
    Seconds(8);
    // Sleeping is asked of each body, since one that keeps jittering would stay awake and could
    // wake those it touches.
    for (auto& [name, m] : muscles)
        EXPECT_TRUE(m->GetComponent<Rigidbody>()->IsSleeping()) << name;
    EXPECT_TRUE(AllFinite());
}

}  // namespace
