#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RagdollRoot;
class RagdollMuscle;

enum class BalanceState { Balanced = 0, KnockedDown = 1, GettingUp = 2 };

// Keeps an active ragdoll on its feet. A muscle whose unpin from hits reaches `knockDownUnpin` knocks
// the body down: every muscle goes limp, and after `getUpDelay` seconds lying down the body gets up,
// regaining its strength evenly over `getUpDuration` seconds, then it is balanced again. While
// balanced, muscles recover `unpinRecovery` unpin per second. Times are game time, counted in fixed steps.
// A disabled behaviour keeps its state and the strength it allows, and hits no longer knock the body
// down (a dying giant switches it off). A dead ragdoll never gets up.
class RagdollBalance final : public Component {
public:
    BalanceState state() const { return m_state; }
    bool isBalanced() const { return m_state == BalanceState::Balanced; }
    // How much of the muscles' strength the behaviour allows now: 1 balanced, 0 knocked down, rising
    // from 0 to 1 while getting up.
    float pinFactor() const;

    RagdollRoot* root() const;
    void SetRoot(RagdollRoot* root);

    float knockDownUnpin() const { return m_knockDownUnpin; }
    void SetKnockDownUnpin(float unpin) { m_knockDownUnpin = unpin > 0.0f ? unpin : 0.0f; }
    float unpinRecovery() const { return m_unpinRecovery; }
    void SetUnpinRecovery(float perSecond) { m_unpinRecovery = perSecond > 0.0f ? perSecond : 0.0f; }
    float getUpDelay() const { return m_getUpDelay; }
    void SetGetUpDelay(float seconds) { m_getUpDelay = seconds > 0.0f ? seconds : 0.0f; }
    float getUpDuration() const { return m_getUpDuration; }
    void SetGetUpDuration(float seconds) { m_getUpDuration = seconds > 0.0f ? seconds : 0.0f; }

    // A hit loosened `muscle` by `unpin` (from its hit broadcaster).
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
    float m_knockDownUnpin = 5.0f;
    float m_unpinRecovery = 5.0f;
    float m_getUpDelay = 2.0f;
    float m_getUpDuration = 1.0f;
    double m_stateTime = 0.0;
};

}  // namespace engine
