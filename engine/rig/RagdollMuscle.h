#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RagdollRoot;
class Rigidbody;

// One muscle of an active ragdoll, on an object with a Rigidbody below a RagdollRoot. It follows
// `target` (a bone of the animated skeleton that is drawn) when one is set, otherwise the pose it had
// relative to the root when it started. Before its first step it joins its parent muscle with a
// CharacterJoint (one authored on the object is used as it is).
//
// Two strengths act on it each physics step (RagdollRoot computes them):
//  - the joint drive turns the body towards the target's rotation relative to the parent muscle (the
//    animated local rotation), with `muscleWeight`;
//  - the pin pulls the body towards the target's world position and rotation, with `pinWeight`.
// Both are scaled by what hits have taken (`unpin`, recovered by the balance behaviour) and by the
// balance state. Where the muscle is not fully pinned, its target takes the body's pose after the
// animation (see RagdollRoot), so what is drawn is the ragdoll.
class RagdollMuscle final : public Component {
public:
    Transform* target() const { return m_target.Get(); }
    void SetTarget(Transform* target);
    float pinWeight() const { return m_pinWeight; }
    void SetPinWeight(float weight);
    float muscleWeight() const { return m_muscleWeight; }
    void SetMuscleWeight(float weight);

    // Unpin taken from hits and not yet recovered (in the units of RagdollHitBroadcaster::Hit).
    float unpin() const { return m_unpin; }
    void SetUnpin(float unpin) { m_unpin = unpin > 0.0f ? unpin : 0.0f; }

    // The strengths the root used in its last step and the share of the body's pose in the drawn pose
    // after the last frame (0 = the animation, 1 = the physics), for tools and tests.
    float currentPin() const { return m_currentPin; }
    float currentMuscle() const { return m_currentMuscle; }
    float currentMapping() const { return m_currentMapping; }

    Rigidbody* body() const;
    RagdollRoot* root() const;
    // The muscle it is jointed to (null for the first one, or once severed from it).
    RagdollMuscle* parentMuscle() const { return m_parent.Get(); }
    // Where the muscle is pinned to now: the animated pose of its target.
    void TargetPose(glm::vec3& position, glm::quat& rotation) const;

    // Takes this muscle and every muscle below it out of the ragdoll (a limb that comes off): the joint
    // to its parent muscle goes, they are no longer pinned, driven or written back, and the rest of the
    // ragdoll goes on without them. The severed muscles stay jointed to each other and fall freely.
    void Sever();
    bool isSevered() const { return m_severed; }

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    friend class RagdollRoot;
    // Steers the body: `pin` 1 reaches the target within the step, `muscle` 1 turns the body to the
    // target's local rotation within the step; 0 leaves it to physics.
    void Drive(float pin, float muscle, float dt);
    void CaptureRest();
    void FindParentMuscle();
    // The animated pose of the target, kept between the animation pass and the next frame.
    void CaptureAnimated();
    void RestoreAnimated();
    void WriteBack(float mapping);

    Ref<Transform> m_target;
    Ref<RagdollRoot> m_root;
    Ref<RagdollMuscle> m_parent;
    float m_pinWeight = 1.0f;
    float m_muscleWeight = 1.0f;
    float m_unpin = 0.0f;
    float m_currentPin = 1.0f;
    float m_currentMuscle = 1.0f;
    float m_currentMapping = 0.0f;
    bool m_hasRest = false;
    bool m_severed = false;
    bool m_parentFound = false;
    bool m_hasAnimated = false;      // the animated pose below is that of the last animation pass
    bool m_writtenBack = false;      // the target holds a written-back pose, not the animated one
    int m_depth = 0;                 // of the target (or of the muscle) below the scene root, parents first
    glm::vec3 m_restPosition{0.0f};  // relative to the root
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_animatedLocalPosition{0.0f};
    glm::quat m_animatedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_animatedPosition{0.0f};  // world, valid during the write-back pass only
    glm::quat m_animatedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
