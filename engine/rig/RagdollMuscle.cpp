/*
 * Steers one ragdoll body towards an animated pose and copies the body's pose back to the drawn
 * bone. In a physics step the root calls Drive, which reads the goal from TargetPose and sets
 * velocities instead of moving the body. In a frame it calls CaptureAnimated and then WriteBack,
 * and RestoreAnimated undoes the result before the pose is used as a goal again. Start records the
 * rest pose and makes the joint to the parent muscle; Sever hands the whole branch to the root.
 */
#include "engine/rig/RagdollMuscle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/rig/RagdollRoot.h"

namespace engine {

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The angular velocity that turns `from` into `to` within `dt`.
glm::vec3 SpinTowards(const glm::quat& from, const glm::quat& to, float dt) {
    // The rotation still to go, in world space. A quarter turn has w = 0.707, so the angle is
    // 1.571 rad, and over 0.02 s the speed is 78.5 rad/s.
    glm::quat delta = to * glm::conjugate(from);
    // A quaternion and its negative are the same rotation; a positive w picks the shorter way
    // round.
    if (delta.w < 0.0f) delta = -delta;
    const float w = std::clamp(delta.w, -1.0f, 1.0f);
    const float angle = 2.0f * std::acos(w);
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // With almost no angle left the axis cannot be normalized, so no spin is asked for.
    if (!(s > 1e-6f)) return glm::vec3(0.0f);
    return glm::vec3(delta.x, delta.y, delta.z) / s * (angle / dt);
}

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        ++depth;
    return depth;
}

}  // namespace

// The saved pose belongs to the old target, so both flags drop, or RestoreAnimated would put it on
// the new one. The depth may change too, so the root has to sort again.
void RagdollMuscle::SetTarget(Transform* target) {
    m_target = Ref<Transform>(target);
    m_hasAnimated = false;
    m_writtenBack = false;
    m_depth = Depth(target ? target : transform());
    if (RagdollRoot* r = m_root.Get()) r->m_orderDirty = true;
}

void RagdollMuscle::SetPinWeight(float weight) {
    m_pinWeight = std::clamp(weight, 0.0f, 1.0f);
}

void RagdollMuscle::SetMuscleWeight(float weight) {
    m_muscleWeight = std::clamp(weight, 0.0f, 1.0f);
}

RagdollRoot* RagdollMuscle::root() const {
    return m_root.Get();
}

Rigidbody* RagdollMuscle::body() const {
    return GetComponent<Rigidbody>();
}

void RagdollMuscle::OnEnable() {
    // Enabling a severed muscle again must not bring it back into the ragdoll.
    if (m_severed) return;
    if (RagdollRoot* r = GetComponentInParent<RagdollRoot>()) {
        m_root = Ref<RagdollRoot>(r);
        r->Register(*this);
    }
}

// Stores the pose in the root's space, so that it travels with the root, or in world space without
// one. TargetPose makes the same choice in reverse.
void RagdollMuscle::CaptureRest() {
    RagdollRoot* r = m_root.Get();
    Transform* t = transform();
    if (r) {
        Transform* rt = r->transform();
        m_restPosition = rt->InverseTransformPoint(t->position());
        m_restRotation = glm::conjugate(rt->rotation()) * t->rotation();
    } else {
        m_restPosition = t->position();
        m_restRotation = t->rotation();
    }
    m_hasRest = true;
}

// Takes the nearest muscle above, across objects that have none. One that is severed or under
// another root does not count, which makes this muscle a topmost one. The flag is set even when
// nothing is found, so the search is not repeated.
void RagdollMuscle::FindParentMuscle() {
    m_parentFound = true;
    Transform* parent = transform()->parent();
    RagdollMuscle* up = parent ? parent->gameObject()->GetComponentInParent<RagdollMuscle>() : nullptr;
    if (up && (up->m_severed || up->m_root.Get() != m_root.Get())) up = nullptr;
    m_parent = Ref<RagdollMuscle>(up);
}

void RagdollMuscle::Start() {
    if (!m_hasRest) CaptureRest();
    if (m_severed) return;
    if (!m_parentFound) FindParentMuscle();
    if (GetComponent<Joint>()) return;
    Rigidbody* own = body();
    RagdollMuscle* up = m_parent.Get();
    Rigidbody* upBody = up ? up->body() : nullptr;
    if (!own || !upBody) return;
    auto* joint = gameObject()->AddComponent<CharacterJoint>();
    // The joint sits where the limb meets its parent, and the limb swings about the line between them.
    joint->SetAnchor(glm::vec3(0.0f));
    const glm::vec3 away = transform()->position() - up->transform()->position();
    // Coinciding positions give no direction to normalize, so the joint then keeps its own axis.
    if (glm::length(away) > 1e-5f)
        joint->SetAxis(transform()->InverseTransformDirection(glm::normalize(away)));
    joint->SetConnectedBody(upBody);
}

void RagdollMuscle::TargetPose(glm::vec3& position, glm::quat& rotation) const {
    if (Transform* t = m_target.Get()) {
        position = t->position();
        rotation = t->rotation();
        return;
    }
    if (RagdollRoot* r = m_root.Get()) {
        Transform* rt = r->transform();
        position = rt->TransformPoint(m_restPosition);
        rotation = rt->rotation() * m_restRotation;
        return;
    }
    position = m_restPosition;
    rotation = m_restRotation;
}

void RagdollMuscle::Drive(float pin, float muscle, float dt) {
    Rigidbody* b = body();
    if (!b || b->isKinematic()) return;
    // The first step may come before Start has recorded a rest pose.
    if (!m_hasRest) CaptureRest();
    glm::vec3 targetPos;
    glm::quat targetRot;
    TargetPose(targetPos, targetRot);
    if (!Finite(targetPos) || !std::isfinite(targetRot.w)) return;
    const glm::vec3 pos = b->position();
    const glm::quat rot = b->rotation();

    if (pin > 0.0f) {
        // The velocity that covers the gap in one step: 0.1 m in 0.02 s is 5 m/s.
        glm::vec3 wanted = (targetPos - pos) / dt;
        // The step adds gravity after this; take it out so a fully pinned muscle does not sag.
        if (b->useGravity()) wanted -= PhysicsWorld::Get().gravity() * dt;
        b->SetVelocity(glm::mix(b->velocity(), wanted, pin));
    }

    glm::vec3 spin = b->angularVelocity();
    bool turned = false;
    RagdollMuscle* up = m_parent.Get();
    Rigidbody* upBody = up ? up->body() : nullptr;
    if (muscle > 0.0f && upBody) {
        // The joint drive: the animated rotation relative to the parent, carried by the parent's body.
        glm::vec3 upPos;
        glm::quat upTarget;
        // The parent's goal, not its body, gives the animated local rotation; putting that on the
        // parent's real rotation lets the limb keep its bend while the body tumbles.
        up->TargetPose(upPos, upTarget);
        const glm::quat local = glm::conjugate(upTarget) * targetRot;
        const glm::quat goal = glm::normalize(upBody->rotation() * local);
        // The parent's own spin is added so that the limb turns along with it.
        spin = glm::mix(spin, upBody->angularVelocity() + SpinTowards(rot, goal, dt), muscle);
        turned = true;
    }
    // Blended after the joint drive, so the pin has the last word: a pin of 1 replaces the drive,
    // and 0.25 leaves three quarters of it.
    if (pin > 0.0f) {
        spin = glm::mix(spin, SpinTowards(rot, targetRot, dt), pin);
        turned = true;
    }
    if (turned && Finite(spin)) b->SetAngularVelocity(spin);
}

// The local pose serves RestoreAnimated and the world pose serves WriteBack, where the target's
// parents may already have moved.
void RagdollMuscle::CaptureAnimated() {
    Transform* t = m_target.Get();
    if (!t) return;
    m_animatedLocalPosition = t->localPosition();
    m_animatedLocalRotation = t->localRotation();
    m_animatedPosition = t->position();
    m_animatedRotation = t->rotation();
    m_hasAnimated = true;
    m_writtenBack = false;
}

void RagdollMuscle::RestoreAnimated() {
    Transform* t = m_target.Get();
    // Without a write-back the target may hold a newer animated pose, which the saved one must not
    // replace. This also makes repeated calls harmless.
    if (!t || !m_writtenBack || !m_hasAnimated) return;
    t->SetLocalPosition(m_animatedLocalPosition);
    t->SetLocalRotation(m_animatedLocalRotation);
    m_writtenBack = false;
}

void RagdollMuscle::WriteBack(float mapping) {
    m_currentMapping = mapping;
    Transform* t = m_target.Get();
    if (!t || !m_hasAnimated || !(mapping > 0.0f)) return;
    // A muscle that is its own target already has the body's pose.
    if (t == transform()) return;
    const Transform* own = transform();
    const glm::vec3 p = own->position();
    const glm::quat q = own->rotation();
    if (!Finite(p) || !std::isfinite(q.w)) return;
    // A mapping of 0.25 moves the bone a quarter of the way from the animation to the body.
    const glm::vec3 position = glm::mix(m_animatedPosition, p, mapping);
    const glm::quat rotation = glm::normalize(glm::slerp(m_animatedRotation, q, mapping));
    t->SetPositionAndRotation(position, rotation);
    m_writtenBack = true;
}

void RagdollMuscle::Sever() {
    if (m_severed) return;
    if (RagdollRoot* r = m_root.Get()) {
        // RemoveMuscle sets the severed flag itself and ignores muscles that already have it, so
        // it must not be set before this call.
        r->RemoveMuscle(*this);
        return;
    }
    m_severed = true;
}

void RagdollMuscle::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("target", m_target);
    archive.Field("pinWeight", m_pinWeight);
    archive.Field("muscleWeight", m_muscleWeight);
    if (archive.IsReading()) {
        m_pinWeight = std::clamp(m_pinWeight, 0.0f, 1.0f);
        m_muscleWeight = std::clamp(m_muscleWeight, 0.0f, 1.0f);
    }
}

COLOSSUS_COMPONENT(RagdollMuscle);

}  // namespace engine
