#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RagdollRoot;
class Rigidbody;

// One muscle of an active ragdoll, on an object with a Rigidbody below a RagdollRoot. It follows
// `target` (an animated bone) when one is set, otherwise the pose it had relative to the root when it
// started. Before its first step it joins its parent muscle with a CharacterJoint (one authored on the
// object is used as it is). Hits loosen it (`unpin`); the balance behaviour decides when that
// knocks the whole body down and gives the strength back.
class RagdollMuscle final : public Component {
public:
    Transform* target() const { return m_target.Get(); }
    void SetTarget(Transform* target) { m_target = Ref<Transform>(target); }
    float pinWeight() const { return m_pinWeight; }
    void SetPinWeight(float weight);

    // Unpin taken from hits and not yet recovered.
    float unpin() const { return m_unpin; }
    void SetUnpin(float unpin) { m_unpin = unpin > 0.0f ? unpin : 0.0f; }

    Rigidbody* body() const;
    RagdollRoot* root() const;
    // Where the muscle is pinned to now.
    void TargetPose(glm::vec3& position, glm::quat& rotation) const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    friend class RagdollRoot;
    // Steers the body towards its target: `pin` 1 reaches it within the step, 0 leaves it to physics.
    void Drive(float pin, float dt);
    void CaptureRest();

    Ref<Transform> m_target;
    Ref<RagdollRoot> m_root;
    float m_pinWeight = 1.0f;
    float m_unpin = 0.0f;
    bool m_hasRest = false;
    glm::vec3 m_restPosition{0.0f};  // relative to the root
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
