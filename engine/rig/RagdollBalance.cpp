/*
 * Runs the balance state machine of an active ragdoll. Hits come in through OnMuscleHit, which
 * loosens muscles and may call KnockDown; FixedUpdate then moves the state from lying to getting
 * up to balanced, and wears hits off while balanced. The loosening is stored as unpin on the
 * muscles, while the state's share is read from pinFactor by the root, which multiplies the two.
 * Root and balance hold references to each other, so both links must be set before hits and
 * strengths meet.
 */
#include "engine/rig/RagdollBalance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"

namespace engine {

namespace {
// Neighbours loosened by less than this are left alone (it keeps far muscles untouched).
constexpr float kNegligibleUnpin = 1e-4f;
}  // namespace

RagdollRoot* RagdollBalance::root() const {
    return m_root.Get();
}

// The link back on the root is what lets it read pinFactor and lets a hit broadcaster find this
// behaviour.
void RagdollBalance::SetRoot(RagdollRoot* root) {
    m_root = Ref<RagdollRoot>(root);
    if (root) root->m_balance = Ref<RagdollBalance>(this);
}

void RagdollBalance::SetKnockDownPinWeight(float weight) {
    m_knockDownPinWeight = std::clamp(weight, 0.0f, 1.0f);
}

void RagdollBalance::SetNeighbourFalloff(float falloff) {
    m_neighbourFalloff = std::clamp(falloff, 0.0f, 1.0f);
}

// Inverse of knockDownUnpin: with a resistance of 20, an unpin of 14 gives a weight of 0.3. It
// divides by the present resistance, so set that first.
void RagdollBalance::SetKnockDownUnpin(float unpin) {
    SetKnockDownPinWeight(1.0f - std::max(0.0f, unpin) / m_hitResistance);
}

// A root that is already set stays; otherwise the nearest one above is taken, then one below.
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
            // A zero duration counts as finished, which also avoids the division. With a duration
            // of 1 s, 0.25 s into the state gives 0.25.
            return m_getUpDuration > 0.0f
                       ? std::clamp(static_cast<float>(m_stateTime / Time::Seconds(m_getUpDuration)), 0.0f,
                                    1.0f)
                       : 1.0f;
    }
    return 1.0f;
}

void RagdollBalance::OnMuscleHit(RagdollMuscle& muscle, float unpin) {
    // The negated comparison turns away NaN along with zero and negative values.
    if (!isActiveAndEnabled() || !(unpin > 0.0f) || !std::isfinite(unpin)) return;
    RagdollRoot* r = m_root.Get();
    if (r && r->isDead()) return;
    if (m_state == BalanceState::KnockedDown) return;
    bool falls = false;
    auto loosen = [&](RagdollMuscle& m, float amount) {
        // Resistance 20 and weight 0.3 put the fall at 14 unpin: one hit of 10 leaves 0.5, a
        // second at once leaves 0 and trips it. The small margin keeps rounding from missing an
        // exact 14.
        m.SetUnpin(m.unpin() + amount);
        if (1.0f - m.unpin() / m_hitResistance <= m_knockDownPinWeight + 1e-6f) falls = true;
    };
    // A muscle outside this root has no neighbours here, so it is loosened alone.
    if (r && muscle.root() == r) {
        for (RagdollMuscle* m : r->muscles()) {
            const int d = r->HierarchyDistance(muscle, *m);
            if (d < 0) continue;
            // The hit muscle is at distance 0 and takes the full amount, even with a falloff of 0.
            // At 0.5, a hit of 10 gives 5 one step away and 2.5 two steps away.
            const float amount = unpin * std::pow(m_neighbourFalloff, static_cast<float>(d));
            if (amount > kNegligibleUnpin) loosen(*m, amount);
        }
    } else {
        loosen(muscle, unpin);
    }
    // Falling waits until the loop is done: KnockDown clears every unpin, and later neighbours
    // would otherwise be loosened again after that.
    if (falls) KnockDown();
}

void RagdollBalance::KnockDown() {
    RagdollRoot* r = m_root.Get();
    if (r && r->isDead()) return;
    m_state = BalanceState::KnockedDown;
    m_stateTime = 0.0;
    if (r)
        for (RagdollMuscle* m : r->muscles())
            m->SetUnpin(0.0f);
    // Invoked last, so listeners see the new state and the cleared muscles. Calling this on a body
    // already down restarts its lying time.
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
            if (r && m_regainSpeed > 0.0f)
                for (RagdollMuscle* m : r->muscles())
                    m->SetUnpin(m->unpin() - m_regainSpeed * m_hitResistance * dt);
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
    archive.Field("hitResistance", m_hitResistance);
    archive.Field("knockDownPinWeight", m_knockDownPinWeight);
    archive.Field("neighbourFalloff", m_neighbourFalloff);
    archive.Field("regainSpeed", m_regainSpeed);
    archive.Field("getUpDelay", m_getUpDelay);
    archive.Field("getUpDuration", m_getUpDuration);
    // The archive writes the members directly, so they go through the setters again to bring
    // loaded values into range.
    if (archive.IsReading()) {
        SetHitResistance(m_hitResistance);
        SetKnockDownPinWeight(m_knockDownPinWeight);
        SetNeighbourFalloff(m_neighbourFalloff);
        SetRegainSpeed(m_regainSpeed);
    }
}

COLOSSUS_COMPONENT(RagdollBalance);

}  // namespace engine
