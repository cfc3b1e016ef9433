/*
 * Links a component to its owning object and, through it, to the world that delivers enable calls
 * and runs routines. Without an owner, these calls do nothing or return an empty result, though
 * SetEnabled still records its flag.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

Component::Component() : Object(ObjectKind::Component) {}
Component::Component(ObjectKind kind) : Object(kind) {}
Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not request a second delivery.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // While the object is being built only the flag changes; the world is not told.
    if (!m_gameObject || m_gameObject->m_building) return;
    if (enabled)
        m_gameObject->world().DeliverEnable(this);
    else
        m_gameObject->world().DeliverDisable(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

const std::string& Component::TypeName() const {
    return ComponentRegistry::Instance().NameOf(*this);
}

void Component::Fields(FieldArchive& /*archive*/) {}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The default handle returned here means that no routine was started.
    if (!m_gameObject) return {};
    // A routine cannot run for an object that is not active: it would never be resumed.
    if (!m_gameObject->activeInHierarchy() || IsDestroying()) return {};
    return m_gameObject->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (m_gameObject) m_gameObject->world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (m_gameObject) m_gameObject->world().routines().StopAll(this);
}

}  // namespace engine
