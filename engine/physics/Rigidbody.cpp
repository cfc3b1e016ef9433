/*
 * Holds a rigid body's settings and passes changes on to the PhysicsWorld it is registered with.
 * Enabling registers it and disabling removes it; m_physics is set only in between, so each method
 * checks it first. Unregistered, settings and velocities are kept in the fields and used when the
 * body is added, while forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Covers destruction while still registered; after OnDisable the pointer is already null and
    // nothing happens.
    if (m_physics) m_physics->Remove(*this);
}

void Rigidbody::OnEnable() {
    gameObject()->world().Service<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (m_physics) m_physics->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("rigid body mass must be positive and finite; kept " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // Both directions clear the stored velocities, so a body made dynamic again does not resume an
    // old motion from these fields.
    m_velocity = glm::vec3(0.0f);
    m_angularVelocity = glm::vec3(0.0f);
    if (m_physics) m_physics->SetKinematic(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    // Negative, NaN and infinite values all become zero.
    m_drag = drag > 0.0f && std::isfinite(drag) ? drag : 0.0f;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = drag > 0.0f && std::isfinite(drag) ? drag : 0.0f;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Not passed on, because PhysicsWorld::WriteBack reads the limit after each step.
    m_maxAngularVelocity = radiansPerSecond > 0.0f ? radiansPerSecond : 0.0f;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    m_collisionDetection = mode;
    if (m_physics) m_physics->ApplyBodySettings(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (m_isKinematic) return glm::vec3(0.0f);
    return m_physics ? m_physics->Velocity(*this) : m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (m_isKinematic || !Finite(v)) return;
    if (m_physics)
        m_physics->SetVelocity(*this, v);
    else
        m_velocity = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (m_isKinematic) return glm::vec3(0.0f);
    return m_physics ? m_physics->AngularVelocity(*this) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (m_isKinematic || !Finite(w)) return;
    if (m_physics)
        m_physics->SetAngularVelocity(*this, w);
    else
        m_angularVelocity = w;
}

glm::vec3 Rigidbody::position() const {
    glm::vec3 p;
    glm::quat q;
    // The simulation's pose is preferred; the transform answers only when there is none.
    if (m_physics && m_physics->BodyPose(*this, p, q)) return p;
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    glm::vec3 p;
    glm::quat q;
    if (m_physics && m_physics->BodyPose(*this, p, q)) return q;
    return transform()->rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return m_physics ? m_physics->CenterOfMass(*this) : transform()->position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Unlike a velocity, a force on an unregistered body is not remembered.
    if (m_physics && !m_isKinematic && Finite(force)) m_physics->ApplyForce(*this, force, mode, nullptr);
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Turns the vector from the body's axes into world axes; AddForce does the checks.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (m_physics && !m_isKinematic && Finite(force) && Finite(position))
        m_physics->ApplyForce(*this, force, mode, &position);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (m_physics && !m_isKinematic && Finite(torque)) m_physics->ApplyTorque(*this, torque, mode);
}

// Pushes the body away from a point through its centre of mass. For force 10 at the origin, radius
// 6, modifier 4 and a body at (3, 0, 0): distance 3 gives falloff 0.5, the direction is (3, 4, 0)
// / 5, and the applied force is (3, 4, 0).
void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!m_physics || m_isKinematic || !std::isfinite(force) || !Finite(position)) return;
    const glm::vec3 center = worldCenterOfMass();
    const float distance = glm::length(center - position);
    // A radius of zero or less means no limit and, below, no falloff.
    if (radius > 0.0f && distance > radius) return;
    // The modifier lowers the centre for the direction only; range and falloff use the real
    // position.
    glm::vec3 dir = center - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    // A body exactly at the (lowered) centre has no direction to be pushed in: it is pushed up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    m_physics->ApplyForce(*this, dir * (force * falloff), mode, nullptr);
}

bool Rigidbody::IsSleeping() const {
    return m_physics && m_physics->IsSleeping(*this);
}

void Rigidbody::WakeUp() {
    if (m_physics) m_physics->SetSleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (m_physics) m_physics->SetSleeping(*this, true);
}

void Rigidbody::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("mass", m_mass);
    archive.Field("drag", m_drag);
    archive.Field("angularDrag", m_angularDrag);
    archive.Field("useGravity", m_useGravity);
    archive.Field("isKinematic", m_isKinematic);
    archive.Field("interpolation", m_interpolation);
    archive.Field("constraints", m_constraints);
    archive.Field("collisionDetection", m_collisionDetection);
    archive.Field("maxAngularVelocity", m_maxAngularVelocity);
    // Reading writes the fields without going through the setters, so the mass is checked here,
    // with 1 as the fallback, and a registered body gets the loaded values pushed to it.
    if (archive.IsReading()) {
        if (!(m_mass > 0.0f) || !std::isfinite(m_mass)) m_mass = 1.0f;
        if (m_physics) {
            m_physics->SetKinematic(*this);
            m_physics->ApplyBodySettings(*this);
        }
    }
}

COLOSSUS_COMPONENT(Rigidbody);

}  // namespace engine
