#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RagdollMuscle;
class RagdollBalance;

enum class RagdollState { Alive = 0, Dead = 1 };

// The root of an active ragdoll: the muscles below it (each a rigid body jointed to its parent muscle)
// are pinned towards their target poses while the ragdoll is alive, with a strength of
// `pinWeight` × the muscle's own weight × what its balance behaviour allows (nothing while knocked
// down, rising while getting up). A dead ragdoll goes limp for good: nothing pins it, nothing gets it up.
// The pinning runs in FixedUpdate, before the physics step.
class RagdollRoot final : public Component {
public:
    RagdollState state() const { return m_state; }
    bool isDead() const { return m_state == RagdollState::Dead; }
    void SetState(RagdollState state) { m_state = state; }
    void SetDead() { m_state = RagdollState::Dead; }

    float pinWeight() const { return m_pinWeight; }
    void SetPinWeight(float weight);

    // The muscle whose object has this name, or null.
    RagdollMuscle* GetMuscle(std::string_view name) const;
    std::vector<RagdollMuscle*> muscles() const;
    // The balance behaviour bound to this ragdoll, or null.
    RagdollBalance* balance() const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    friend class RagdollMuscle;
    friend class RagdollBalance;
    void Register(RagdollMuscle& muscle);

    std::vector<Ref<RagdollMuscle>> m_muscles;
    Ref<RagdollBalance> m_balance;
    RagdollState m_state = RagdollState::Alive;
    float m_pinWeight = 1.0f;
};

}  // namespace engine
