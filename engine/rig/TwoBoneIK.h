#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Bends a two-bone chain (root → mid → tip, e.g. upper arm, forearm, hand) so that the tip reaches the
// target, in every LateUpdate (after the animators have posed the chain). The mid joint bends towards
// `hint` when one is set, else in the plane the chain already bends in. Targets out of reach stretch the
// chain straight towards them. The tip takes the target's rotation by `targetRotationWeight`.
//
// `weight` blends the whole result with the chain's own pose (0: untouched, 1: fully solved). The own
// pose is what the chain holds before the solve; when nothing but this constraint moved the bones since
// the last frame, the pose from before the last solve is used again, so a partial weight gives the same
// pose frame after frame instead of creeping towards the target.
class TwoBoneIK final : public Component {
public:
    float weight() const { return m_weight; }
    // Clamped to [0, 1].
    void SetWeight(float w);
    float targetRotationWeight() const { return m_targetRotationWeight; }
    void SetTargetRotationWeight(float w);

    Transform* root() const { return m_root.Get(); }
    Transform* mid() const { return m_mid.Get(); }
    Transform* tip() const { return m_tip.Get(); }
    Transform* target() const { return m_target.Get(); }
    Transform* hint() const { return m_hint.Get(); }
    void SetBones(Transform* root, Transform* mid, Transform* tip);
    void SetTarget(Transform* target) { m_target = target; }
    void SetHint(Transform* hint) { m_hint = hint; }

    // Poses the chain now. Does nothing without root, mid, tip and target.
    void Solve();

    void Fields(FieldArchive& archive) override;

protected:
    void LateUpdate() override { Solve(); }
    void OnDisable() override;

private:
    // The full solve of the chain from its current pose, in world space.
    void SolveFully(Transform& root, Transform& mid, Transform& tip, Transform& target);

    Ref<Transform> m_root;
    Ref<Transform> m_mid;
    Ref<Transform> m_tip;
    Ref<Transform> m_target;
    Ref<Transform> m_hint;
    float m_weight = 1.0f;
    float m_targetRotationWeight = 1.0f;

    std::array<glm::quat, 3> m_base{};
    std::array<glm::quat, 3> m_written{};
    bool m_haveWritten = false;
};

}  // namespace engine
