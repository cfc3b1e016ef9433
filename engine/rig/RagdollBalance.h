#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RagdollRoot;
class RagdollMuscle;

enum class BalanceState { Balanced = 0, KnockedDown = 1, GettingUp = 2 };

// Keeps an active ragdoll on its feet.
//
// A hit of unpin u on a muscle (RagdollHitBroadcaster) adds u to that muscle's unpin and
// u × `neighbourFalloff`^d to every muscle d steps away along the muscle hierarchy. A muscle's hit
// strength is 1 − unpin / `hitResistance` (so `hitResistance` unpin takes its whole pin). While
// balanced, every muscle regains `regainSpeed` strength per second (unpin falls by
// regainSpeed × hitResistance per second). When the hit strength of any muscle drops below
// `knockDownPinWeight`, the body is knocked down: every muscle goes limp (its unpin is cleared, the
// limpness is the state's), after `getUpDelay` seconds lying down it gets up, regaining its strength
// evenly over `getUpDuration` seconds, then it is balanced again. Times are game time, counted in
// fixed steps.
//
// The defaults (hitResistance 20, knockDownPinWeight 0.3, neighbourFalloff 0.5, regainSpeed 0.25,
// getUpDelay 2, getUpDuration 1) make one hit of unpin 10 a stagger (the muscle keeps half its pin,
// its neighbours three quarters, back in 2 s), while a second hit on the same muscle within 1.2 s, or
// three or more in a burst on one limb, knock the body down; it gets up 2 s later.
//
// A disabled behaviour keeps its state and the strength it allows, and hits no longer loosen or
// knock the body down (a dying giant switches it off). A dead ragdoll never gets up.
class RagdollBalance final : public Component {
public:
    BalanceState state() const { return m_state; }
    bool isBalanced() const { return m_state == BalanceState::Balanced; }
    // How much of the muscles' strength the behaviour allows now: 1 balanced, 0 knocked down, rising
    // from 0 to 1 while getting up.
    float pinFactor() const;

    RagdollRoot* root() const;
    void SetRoot(RagdollRoot* root);

    float hitResistance() const { return m_hitResistance; }
    void SetHitResistance(float unpin) { m_hitResistance = unpin > 1e-3f ? unpin : 1e-3f; }
    float knockDownPinWeight() const { return m_knockDownPinWeight; }
    void SetKnockDownPinWeight(float weight);
    float neighbourFalloff() const { return m_neighbourFalloff; }
    void SetNeighbourFalloff(float falloff);
    // Hit strength regained per second while balanced.
    float regainSpeed() const { return m_regainSpeed; }
    void SetRegainSpeed(float perSecond) { m_regainSpeed = perSecond > 0.0f ? perSecond : 0.0f; }
    float getUpDelay() const { return m_getUpDelay; }
    void SetGetUpDelay(float seconds) { m_getUpDelay = seconds > 0.0f ? seconds : 0.0f; }
    float getUpDuration() const { return m_getUpDuration; }
    void SetGetUpDuration(float seconds) { m_getUpDuration = seconds > 0.0f ? seconds : 0.0f; }

    // The same thresholds in unpin units: the unpin at which a muscle knocks the body down
    // (hitResistance × (1 − knockDownPinWeight)), and the unpin recovered per second.
    float knockDownUnpin() const { return m_hitResistance * (1.0f - m_knockDownPinWeight); }
    void SetKnockDownUnpin(float unpin);
    float unpinRecovery() const { return m_regainSpeed * m_hitResistance; }
    void SetUnpinRecovery(float perSecond) { SetRegainSpeed(perSecond / m_hitResistance); }

    // A hit loosened `muscle` by `unpin` (from its hit broadcaster): loosens it and its neighbours and
    // knocks the body down when one of them falls below the threshold.
    void OnMuscleHit(RagdollMuscle& muscle, float unpin);
    // Knocks the body down now, whatever its state (a no-op once the ragdoll is dead).
    void KnockDown();

    ED_Void ED_OnKnockDown;
    ED_Void ED_OnGetUp;
    ED_Void ED_OnBalanced;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    Ref<RagdollRoot> m_root;
    BalanceState m_state = BalanceState::Balanced;
    float m_hitResistance = 20.0f;
    float m_knockDownPinWeight = 0.3f;
    float m_neighbourFalloff = 0.5f;
    float m_regainSpeed = 0.25f;
    float m_getUpDelay = 2.0f;
    float m_getUpDuration = 1.0f;
    double m_stateTime = 0.0;
};

}  // namespace engine
