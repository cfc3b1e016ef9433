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
// follow their animated targets while the ragdoll is alive.
//
// Per frame:
//  - FixedUpdate (before each physics step): every muscle is driven with
//      pin    = `pinWeight` × muscle pinWeight × balance pinFactor × hit strength,
//      muscle = `muscleWeight` × muscle muscleWeight × max(balance pinFactor, `lyingMuscleWeight`) × hit
//      strength,
//    where the hit strength is 1 − unpin / the balance's hitResistance (1 without a balance);
//  - Update: the targets get back the animated local pose of the last animation pass, so the
//    animation (and game code) starts from it, not from the written-back pose;
//  - LateUpdate (after the animators): the animated pose is kept, then each target is set to the blend
//    of its animated pose and its muscle's body pose with the mapping weight 1 − pin (1 when dead),
//    parents first. Pinned, the drawn skeleton is the animation; unpinned, knocked down or dead it is
//    the ragdoll; getting up, it blends from the lying pose back to the animation as the pin returns.
// A dead ragdoll goes limp for good: nothing pins or drives it, nothing gets it up, and its bodies
// sleep once they lie still.
class RagdollRoot final : public Component {
public:
    RagdollState state() const { return m_state; }
    bool isDead() const { return m_state == RagdollState::Dead; }
    void SetState(RagdollState state);
    // Unpins everything for good.
    void SetDead() { SetState(RagdollState::Dead); }

    float pinWeight() const { return m_pinWeight; }
    void SetPinWeight(float weight);
    float muscleWeight() const { return m_muscleWeight; }
    void SetMuscleWeight(float weight);
    // The share of the joint drives kept while knocked down (the body lies limp but not boneless).
    float lyingMuscleWeight() const { return m_lyingMuscleWeight; }
    void SetLyingMuscleWeight(float weight);

    // The muscle whose object has this name, or null (severed muscles are no longer found).
    RagdollMuscle* GetMuscle(std::string_view name) const;
    std::vector<RagdollMuscle*> muscles() const;
    // The balance behaviour bound to this ragdoll, or null.
    RagdollBalance* balance() const;

    // Steps between two muscles along the muscle hierarchy (through their common ancestor); -1 when
    // they are not in the same tree.
    int HierarchyDistance(const RagdollMuscle& a, const RagdollMuscle& b) const;
    // Takes `muscle` and every muscle below it out of the ragdoll (RagdollMuscle::Sever).
    void RemoveMuscle(RagdollMuscle& muscle);

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class RagdollMuscle;
    friend class RagdollBalance;
    void Register(RagdollMuscle& muscle);
    void Unregister(RagdollMuscle& muscle);
    void RestoreTargets();
    // 1 − unpin / hit resistance, in [0, 1].
    float HitStrength(const RagdollMuscle& muscle) const;

    std::vector<Ref<RagdollMuscle>> m_muscles;
    Ref<RagdollBalance> m_balance;
    RagdollState m_state = RagdollState::Alive;
    float m_pinWeight = 1.0f;
    float m_muscleWeight = 1.0f;
    float m_lyingMuscleWeight = 0.0f;
    bool m_orderDirty = true;
};

}  // namespace engine
