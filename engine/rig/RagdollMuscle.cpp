#include "engine/rig/RagdollMuscle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/rig/RagdollRoot.h"

namespace engine {

void RagdollMuscle::SetPinWeight(float weight) {
    m_pinWeight = std::clamp(weight, 0.0f, 1.0f);
}

RagdollRoot* RagdollMuscle::root() const {
    return m_root.Get();
}

Rigidbody* RagdollMuscle::body() const {
    return GetComponent<Rigidbody>();
}

void RagdollMuscle::OnEnable() {
    if (RagdollRoot* r = GetComponentInParent<RagdollRoot>()) {
        m_root = Ref<RagdollRoot>(r);
        r->Register(*this);
    }
}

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

void RagdollMuscle::Start() {
    if (!m_hasRest) CaptureRest();
    if (GetComponent<Joint>()) return;
    Rigidbody* own = body();
    if (!own) return;
    Transform* parent = transform()->parent();
    RagdollMuscle* up = parent ? parent->gameObject()->GetComponentInParent<RagdollMuscle>() : nullptr;
    Rigidbody* upBody = up ? up->body() : nullptr;
    if (!upBody) return;
    auto* joint = gameObject()->AddComponent<CharacterJoint>();
    // The joint sits where the limb meets its parent, and the limb swings about the line between them.
    joint->SetAnchor(glm::vec3(0.0f));
    const glm::vec3 away = transform()->position() - up->transform()->position();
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

void RagdollMuscle::Drive(float pin, float dt) {
    Rigidbody* b = body();
    if (!b || b->isKinematic()) return;
    if (!m_hasRest) CaptureRest();
    glm::vec3 targetPos;
    glm::quat targetRot;
    TargetPose(targetPos, targetRot);
    const glm::vec3 pos = b->position();
    const glm::quat rot = b->rotation();
    glm::vec3 wanted = (targetPos - pos) / dt;
    // The step adds gravity after this; take it out so a fully pinned muscle does not sag.
    if (b->useGravity()) wanted -= PhysicsWorld::Get().gravity() * dt;
    b->SetVelocity(glm::mix(b->velocity(), wanted, pin));

    glm::quat delta = targetRot * glm::conjugate(rot);
    if (delta.w < 0.0f) delta = -delta;
    const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const float s = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    const glm::vec3 spin =
        s > 1e-6f ? glm::vec3(delta.x, delta.y, delta.z) / s * (angle / dt) : glm::vec3(0.0f);
    b->SetAngularVelocity(glm::mix(b->angularVelocity(), spin, pin));
}

void RagdollMuscle::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("target", m_target);
    archive.Field("pinWeight", m_pinWeight);
}

COLOSSUS_COMPONENT(RagdollMuscle);

}  // namespace engine
