/*
 * Checks TwoBoneIK, which turns an upper and a lower bone so that the tip reaches a target while
 * the middle joint bends towards a hint. The fixture builds a straight arm whose bones, target and
 * hint the tests move before stepping the world, as the solver works during the frame. Positions
 * and local rotations are then compared with the geometry, or with slerps between the arm's own
 * pose and the solved one.
 */
#include "engine/rig/TwoBoneIK.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// An arm of two unit bones pointing up from the origin, bending towards +z (the hint), and a target.
class TwoBoneIKTest : public testing_support::WorldTest {
protected:
    // The bones are nested, so turning the upper one carries the other two. Local offsets of 1
    // give two bones of length 1 and a reach of 2, with the tip resting at (0, 2, 0).
    void SetUp() override {
        GameObject* rig = Make("rig");
        root = Make("upper", rig->transform())->transform();
        mid = Make("fore", root)->transform();
        mid->SetLocalPosition({0, 1, 0});
        tip = Make("hand", mid)->transform();
        tip->SetLocalPosition({0, 1, 0});
        target = Make("target", rig->transform())->transform();
        hint = Make("hint", rig->transform())->transform();
        hint->SetPosition({0, 1, 2});
        ik = rig->AddComponent<TwoBoneIK>();
        ik->SetBones(root, mid, tip);
        ik->SetTarget(target);
        ik->SetHint(hint);
    }
    Transform* root = nullptr;
    Transform* mid = nullptr;
    Transform* tip = nullptr;
    Transform* target = nullptr;
    Transform* hint = nullptr;
    TwoBoneIK* ik = nullptr;
};

TEST_F(TwoBoneIKTest, FullWeightPutsTheTipOnReachableTargetsBendingTowardsTheHint) {
    // The distances from the root are about 1.5, 0.54, 1.3 and 1.9, so each target lies within the
    // reach of 2, from a sharply folded arm to a nearly straight one.
    const glm::vec3 targets[] = {{1, 1, 0.5f}, {0.3f, 0.2f, 0.4f}, {-1.2f, 0.5f, 0}, {0, 1.9f, 0}};
    for (const glm::vec3& t : targets) {
        SCOPED_TRACE(testing::Message() << "target " << t.x << "," << t.y << "," << t.z);
        target->SetPosition(t);
        target->SetEulerAngles({10, 20, 30});
        Steps(1);
        EXPECT_LT(glm::length(tip->position() - t), 1e-3f);
        EXPECT_NEAR(glm::length(mid->position() - root->position()), 1.0f, 1e-4f)
            << "bones keep their length";
        const glm::vec3 line = glm::normalize(t - root->position());
        // Removes the part of the vector that runs along the line from root to target. What is
        // left points sideways, and a positive dot product means that elbow and hint lie on the
        // same side of that line.
        auto across = [&](const glm::vec3& p) {
            const glm::vec3 v = p - root->position();
            return v - line * glm::dot(v, line);
        };
        EXPECT_GT(glm::dot(across(mid->position()), across(hint->position())), 0.0f)
            << "the elbow bends to the hint's side";
        const glm::quat d = tip->rotation() * glm::inverse(target->rotation());
        // With equal rotations d is the identity. Its w may be 1 or -1, as q and -q are the same
        // rotation, hence the abs.
        EXPECT_NEAR(std::abs(d.w), 1.0f, 1e-4f) << "the hand takes the target's rotation";
    }
}

TEST_F(TwoBoneIKTest, OutOfReachTargetsStretchTheArmStraightAtThem) {
    // The target is about 4.24 away and the arm reaches 2, so the tip should stop at about (1.41,
    // 1.41, 0) on the line to it.
    target->SetPosition({3, 3, 0});
    Steps(1);
    const glm::vec3 dir = glm::normalize(glm::vec3(3, 3, 0));
    EXPECT_LT(glm::length(tip->position() - dir * 2.0f), 2e-3f);
}

TEST_F(TwoBoneIKTest, HalfWeightBlendsHalfwayAndHoldsThatPoseFrameAfterFrame) {
    target->SetPosition({1, 1, 0.5f});
    const glm::quat rootOwn = root->localRotation(), midOwn = mid->localRotation();
    Steps(1);
    const glm::quat rootFull = root->localRotation(), midFull = mid->localRotation();

    // Back to the own pose, as an animator would write it.
    root->SetLocalRotation(rootOwn);
    mid->SetLocalRotation(midOwn);
    ik->SetWeight(0.5f);
    Steps(1);
    // The weight blends each joint's local rotation between its own and its full pose. The tip
    // therefore need not lie halfway along a straight line, and the checks below ask only that it
    // is nearer than the resting tip and still off the target.
    const glm::quat rootHalf = glm::slerp(rootOwn, rootFull, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(root->localRotation(), rootHalf)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(mid->localRotation(), glm::slerp(midOwn, midFull, 0.5f))), 1.0f, 1e-5f);
    const glm::vec3 halfTip = tip->position();
    EXPECT_GT(glm::length(halfTip - target->position()), 0.1f);
    EXPECT_LT(glm::length(halfTip - target->position()),
              glm::length(glm::vec3(0, 2, 0) - target->position()));

    // If a frame blended from its own last result, the arm would go half the remaining way each
    // time, to 0.75, then 0.875 and so on. Ten more frames must leave it in place.
    Steps(10);
    EXPECT_LT(glm::length(tip->position() - halfTip), 1e-5f) << "no creeping towards the target";

    ik->SetWeight(0.0f);
    Steps(1);
    EXPECT_LT(glm::length(tip->position() - glm::vec3(0, 2, 0)), 1e-5f) << "weight 0 gives the own pose back";
}

TEST_F(TwoBoneIKTest, AnAnimatedPoseBecomesTheNewBase) {
    target->SetPosition({1, 1, 0.5f});
    ik->SetWeight(0.0f);
    Steps(1);
    // Something else turns the upper arm: with weight 0 that pose stands.
    root->SetLocalEulerAngles({0, 0, 45});
    const glm::vec3 posed = tip->position();
    // The solver remembers a pose to blend from. One written by someone else has to replace it, or
    // this step would turn the arm back upright.
    Steps(1);
    EXPECT_LT(glm::length(tip->position() - posed), 1e-5f);
}

TEST_F(TwoBoneIKTest, MissingBonesOrTargetLeaveTheChainAlone) {
    target->SetPosition({1, 1, 0.5f});
    ik->SetTarget(nullptr);
    Steps(1);
    EXPECT_LT(glm::length(tip->position() - glm::vec3(0, 2, 0)), 1e-6f);
    // The target is set again so that the missing bones are the only reason left to do nothing.
    // Destroying the middle bone takes its child, the tip, with it.
    ik->SetTarget(target);
    world.DestroyImmediate(mid->gameObject());
    Steps(1);  // must not touch the freed bones
    SUCCEED();
}

}  // namespace
