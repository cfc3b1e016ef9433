/*
 * Ties a joint's lifetime to the PhysicsWorld: enabling adds it, disabling or destroying removes
 * it. Changes set m_changed and notify the world only while m_physics is set, so values may be
 * given before the joint is enabled.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/FieldArchive.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (m_physics) m_physics->Remove(*this);
}

void Joint::OnEnable() {
    gameObject()->world().Service<PhysicsWorld>().Add(*this);
}

void Joint::OnDisable() {
    if (m_physics) m_physics->Remove(*this);
}

Rigidbody* Joint::connectedBody() const {
    return m_connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = Ref<Rigidbody>(body);
    // There is no equality test here, so setting the same body again also marks the joint changed.
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    if (m_enableCollision == enable) return;
    m_enableCollision = enable;
    Changed();
}

void Joint::Changed() {
    m_changed = true;
    if (m_physics) m_physics->JointChanged();
}

void Joint::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("connectedBody", m_connectedBody);
    archive.Field("enableCollision", m_enableCollision);
    // Reading writes the members directly, so the setters' notification is made up for here.
    if (archive.IsReading()) Changed();
}

}  // namespace engine
