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

using namespace engine;

namespace {

// A three-muscle body standing on the ground: Pelvis at y 2, Spine at 3, Head at 4 (each a 0.6 box).
class RagdollTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        GameObject* ground = Make("ground");
        ground->AddComponent<PlaneCollider>();
        rootObject = Make("ragdoll");
        root = rootObject->AddComponent<RagdollRoot>();
        balance = rootObject->AddComponent<RagdollBalance>();
        balance->SetKnockDownUnpin(5);
        balance->SetGetUpDelay(2);
        balance->SetGetUpDuration(1);
        Transform* parent = rootObject->transform();
        for (const char* name : {"Pelvis", "Spine", "Head"}) {
            GameObject* m = Make(name, parent);
            m->transform()->SetPosition({0, 2.0f + static_cast<float>(muscleObjects.size()), 0});
            m->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            m->AddComponent<Rigidbody>()->SetMass(10);
            m->AddComponent<RagdollMuscle>();
            m->AddComponent<RagdollHitBroadcaster>();
            muscleObjects.push_back(m);
            parent = m->transform();
        }
        balance->ED_OnKnockDown.Add([this] { events.push_back("down"); });
        balance->ED_OnGetUp.Add([this] { events.push_back("up"); });
        balance->ED_OnBalanced.Add([this] { events.push_back("balanced"); });
    }
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5), 0.02); }
    float HeadHeight() const { return muscleObjects[2]->transform()->position().y; }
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
    EXPECT_EQ(world.Service<PhysicsWorld>().jointCount(), 2u);
}

TEST_F(RagdollTest, BalancedBodyStandsAgainstGravity) {
    Seconds(2);
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
    EXPECT_NEAR(HeadHeight(), 4.0f, 0.05f);
    EXPECT_NEAR(muscleObjects[0]->transform()->position().y, 2.0f, 0.05f);
}

TEST_F(RagdollTest, StrongHitKnocksDownThenTheBodyGetsUpAfterTheDesignerTimes) {
    Seconds(0.2);
    Broadcaster(2)->Hit(10, {0, 0, 8500}, {0, 4, -0.3f});
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    EXPECT_EQ(events, std::vector<std::string>{"down"});
    Seconds(1.9);
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    EXPECT_LT(HeadHeight(), 2.0f);  // limp: the body has collapsed
    // A hit while lying down changes nothing.
    Broadcaster(1)->Hit(10, {0, 0, 10}, {0, 0, 0});
    Seconds(0.1);
    EXPECT_EQ(balance->state(), BalanceState::GettingUp);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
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
    const Case cases[] = {
        {{1}, BalanceState::Balanced},
        {{4.9f}, BalanceState::Balanced},
        {{2, 2, 2}, BalanceState::KnockedDown},
        {{5}, BalanceState::KnockedDown},
    };
    for (const Case& c : cases) {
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
    Broadcaster(2)->Hit(3, {0, 0, 0}, {0, 4, 0});
    Seconds(1);
    Broadcaster(2)->Hit(3, {0, 0, 0}, {0, 4, 0});
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
}

TEST_F(RagdollTest, HitPushesTheMuscleThatWasHit) {
    Seconds(0.2);
    Rigidbody* head = muscleObjects[2]->GetComponent<Rigidbody>();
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
    Seconds(4);
    EXPECT_LT(HeadHeight(), 1.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(RagdollTest, DisabledBalanceIgnoresHitsAndKeepsItsState) {
    Seconds(0.2);
    balance->KnockDown();
    balance->SetEnabled(false);
    Seconds(3.5);
    EXPECT_EQ(balance->state(), BalanceState::KnockedDown);
    balance->SetEnabled(true);
    Seconds(3.5);
    ASSERT_EQ(balance->state(), BalanceState::Balanced);
    balance->SetEnabled(false);
    Broadcaster(2)->Hit(10, {0, 0, 0}, {0, 4, 0});
    EXPECT_EQ(balance->state(), BalanceState::Balanced);
}

}  // namespace
