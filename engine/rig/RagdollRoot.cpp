#include "engine/rig/RagdollRoot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollMuscle.h"

namespace engine {

void RagdollRoot::SetPinWeight(float weight) {
    m_pinWeight = std::clamp(weight, 0.0f, 1.0f);
}

void RagdollRoot::Register(RagdollMuscle& muscle) {
    std::erase_if(m_muscles, [](const Ref<RagdollMuscle>& m) { return !m; });
    for (const auto& m : m_muscles)
        if (m.Get() == &muscle) return;
    m_muscles.emplace_back(&muscle);
}

void RagdollRoot::OnEnable() {
    // Muscles that were enabled before the root.
    for (RagdollMuscle* m : GetComponentsInChildren<RagdollMuscle>())
        if (m->GetComponentInParent<RagdollRoot>() == this) {
            m->m_root = Ref<RagdollRoot>(this);
            Register(*m);
        }
}

RagdollBalance* RagdollRoot::balance() const {
    return m_balance.Get();
}

RagdollMuscle* RagdollRoot::GetMuscle(std::string_view name) const {
    for (const auto& m : m_muscles)
        if (RagdollMuscle* muscle = m.Get(); muscle && muscle->gameObject()->name() == name) return muscle;
    return nullptr;
}

std::vector<RagdollMuscle*> RagdollRoot::muscles() const {
    std::vector<RagdollMuscle*> out;
    for (const auto& m : m_muscles)
        if (RagdollMuscle* muscle = m.Get()) out.push_back(muscle);
    return out;
}

void RagdollRoot::FixedUpdate() {
    if (isDead()) return;
    const float dt = Time::Get().deltaTime();
    if (!(dt > 0.0f)) return;
    RagdollBalance* b = m_balance.Get();
    const float allowed = b ? b->pinFactor() : 1.0f;
    const float threshold = b ? b->knockDownUnpin() : 0.0f;
    for (const auto& ref : m_muscles) {
        RagdollMuscle* m = ref.Get();
        if (!m || !m->isActiveAndEnabled()) continue;
        const float loosened =
            threshold > 0.0f ? std::clamp(1.0f - m->unpin() / threshold, 0.0f, 1.0f) : 1.0f;
        const float pin = m_pinWeight * m->pinWeight() * allowed * loosened;
        if (pin > 0.0f) m->Drive(pin, dt);
    }
}

void RagdollRoot::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("state", m_state);
    archive.Field("pinWeight", m_pinWeight);
}

COLOSSUS_COMPONENT(RagdollRoot);

}  // namespace engine
