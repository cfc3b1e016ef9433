/*
 * Passes messages that reach the animator's object on to a chosen target, or up the parent chain
 * until one object takes them.
 */
#include "engine/anim/AnimationEventRelay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(AnimationEventRelay);

bool AnimationEventRelay::OnMessage(std::string_view function, std::string_view argument) {
    // While a message is being forwarded, one that comes back to this relay is refused, which ends
    // a cycle between objects.
    if (m_forwarding || !isActiveAndEnabled()) return false;
    if (!m_events.empty() && std::find(m_events.begin(), m_events.end(), function) == m_events.end())
        return false;
    m_forwarding = true;
    bool taken = false;
    if (GameObject* target = m_target.Get()) {
        // A target that is the relay's own object gets nothing, and the parents are not tried
        // instead.
        if (target != gameObject()) taken = target->SendMessage(function, argument);
    } else {
        for (Transform* t = transform()->parent(); t && !taken; t = t->parent())
            taken = t->gameObject()->SendMessage(function, argument);
    }
    m_forwarding = false;
    return taken;
}

void AnimationEventRelay::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("events", m_events);
    archive.Field("target", m_target);
}

}  // namespace engine
