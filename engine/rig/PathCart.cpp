/*
 * Drives an object along a CameraPath. Start places it once; afterwards the update callback
 * matching m_updateMethod calls Advance, which moves m_position and hands over to Place.
 */
#include "engine/rig/PathCart.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

COLOSSUS_COMPONENT(PathCart);

void PathCart::SetPosition(float position) {
    m_position = position;
    Place();
}

// Place stores the clamped position, so it can equal MaxUnit exactly. Without a path, or on a
// looped one, the answer is false.
bool PathCart::AtEnd() const {
    const CameraPath* p = m_path.Get();
    return p && !p->looped() && m_position >= p->MaxUnit(m_units);
}

void PathCart::Start() {
    Place();
}

void PathCart::Update() {
    if (m_updateMethod == UpdateMethod::Update) Advance(Time::Get().deltaTime());
}

void PathCart::FixedUpdate() {
    if (m_updateMethod == UpdateMethod::FixedUpdate) Advance(Time::Get().deltaTime());
}

void PathCart::LateUpdate() {
    if (m_updateMethod == UpdateMethod::LateUpdate) Advance(Time::Get().deltaTime());
}

void PathCart::Advance(float dt) {
    m_position += m_speed * dt;
    Place();
}

void PathCart::Place() {
    const CameraPath* p = m_path.Get();
    if (!p) return;
    // The standardized value is written back, so a looped position does not keep growing: on a
    // length of 10, 10.5 becomes 0.5.
    m_position = p->StandardizeUnit(m_position, m_units);
    transform()->SetPositionAndRotation(p->EvaluatePositionAtUnit(m_position, m_units),
                                        p->EvaluateOrientationAtUnit(m_position, m_units));
}

void PathCart::Fields(FieldArchive& a) {
    Component::Fields(a);
    a.Field("path", m_path);
    a.Field("updateMethod", m_updateMethod);
    a.Field("positionUnits", m_units);
    a.Field("speed", m_speed);
    a.Field("position", m_position);
}

}  // namespace engine
