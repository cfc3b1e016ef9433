#include "engine/rig/RagdollBalance.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"

namespace engine {

RagdollRoot* RagdollBalance::root() const {
    return m_root.Get();
}

void RagdollBalance::SetRoot(RagdollRoot* root) {
    m_root = Ref<RagdollRoot>(root);
    if (root) root->m_balance = Ref<RagdollBalance>(this);
}

void RagdollBalance::OnEnable() {
    if (!m_root) {
        RagdollRoot* r = GetComponentInParent<RagdollRoot>();
        if (!r) r = GetComponentInChildren<RagdollRoot>();
        m_root = Ref<RagdollRoot>(r);
    }
    if (RagdollRoot* r = m_root.Get()) r->m_balance = Ref<RagdollBalance>(this);
}

float RagdollBalance::pinFactor() const {
    switch (m_state) {
        case BalanceState::Balanced:
            return 1.0f;
        case BalanceState::KnockedDown:
            return 0.0f;
        case BalanceState::GettingUp:
            return m_getUpDuration > 0.0f
                       ? std::clamp(static_cast<float>(m_stateTime / Time::Seconds(m_getUpDuration)), 0.0f,
                                    1.0f)
                       : 1.0f;
    }
    return 1.0f;
}

void RagdollBalance::OnMuscleHit(RagdollMuscle& muscle, float unpin) {
    if (!isActiveAndEnabled() || !(unpin > 0.0f)) return;
    RagdollRoot* r = m_root.Get();
    if (r && r->isDead()) return;
    if (m_state == BalanceState::KnockedDown) return;
    muscle.SetUnpin(muscle.unpin() + unpin);
    if (muscle.unpin() >= m_knockDownUnpin) KnockDown();
}

void RagdollBalance::KnockDown() {
    RagdollRoot* r = m_root.Get();
    if (r && r->isDead()) return;
    m_state = BalanceState::KnockedDown;
    m_stateTime = 0.0;
    if (r)
        for (RagdollMuscle* m : r->muscles())
            m->SetUnpin(0.0f);
    ED_OnKnockDown.Invoke();
}

void RagdollBalance::FixedUpdate() {
    RagdollRoot* r = m_root.Get();
    if (r && r->isDead()) return;
    const float dt = Time::Get().deltaTime();
    // Widened like the game clocks, so fifty 0.02 s steps make exactly one second.
    m_stateTime += Time::Seconds(dt);
    switch (m_state) {
        case BalanceState::Balanced:
            if (r && m_unpinRecovery > 0.0f)
                for (RagdollMuscle* m : r->muscles())
                    m->SetUnpin(m->unpin() - m_unpinRecovery * dt);
            break;
        case BalanceState::KnockedDown:
            if (m_stateTime >= Time::Seconds(m_getUpDelay)) {
                m_state = BalanceState::GettingUp;
                m_stateTime = 0.0;
                ED_OnGetUp.Invoke();
            }
            break;
        case BalanceState::GettingUp:
            if (m_stateTime >= Time::Seconds(m_getUpDuration)) {
                m_state = BalanceState::Balanced;
                m_stateTime = 0.0;
                ED_OnBalanced.Invoke();
            }
            break;
    }
}

void RagdollBalance::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("root", m_root);
    archive.Field("knockDownUnpin", m_knockDownUnpin);
    archive.Field("unpinRecovery", m_unpinRecovery);
    archive.Field("getUpDelay", m_getUpDelay);
    archive.Field("getUpDuration", m_getUpDuration);
}

COLOSSUS_COMPONENT(RagdollBalance);

}  // namespace engine
