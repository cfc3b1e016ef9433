#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/FieldArchive.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (m_physics) m_physics->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    m_shapeChanged = true;
    if (m_physics) m_physics->ColliderChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld& physics = gameObject()->world().Service<PhysicsWorld>();
    physics.Add(*this);
}

void Collider::OnDisable() {
    if (m_physics) m_physics->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        if (Rigidbody* body = go->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

void Collider::ShapePose(glm::vec3& position, glm::quat& rotation) const {
    Transform* t = transform();
    position = t->TransformPoint(LocalCenter());
    rotation = t->rotation();
}

Collider::Shape Collider::BuildShape(const glm::vec3& worldScale) const {
    Shape s;
    Describe(glm::abs(worldScale), s);
    return s;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    const Shape s = BuildShape(transform()->lossyScale());
    if (s.kind == Shape::Kind::ConvexHull)
        return gameObject()->world().Service<PhysicsWorld>().ClosestPointOnHull(*this, position);
    glm::vec3 origin;
    glm::quat rot;
    ShapePose(origin, rot);
    const glm::vec3 local = glm::conjugate(rot) * (position - origin);
    glm::vec3 nearest = local;
    switch (s.kind) {
        case Shape::Kind::Box:
            nearest = glm::clamp(local, -s.halfExtents, s.halfExtents);
            break;
        case Shape::Kind::Sphere: {
            const float d = glm::length(local);
            if (d > s.radius) nearest = local * (s.radius / d);
            break;
        }
        case Shape::Kind::Capsule: {
            const float half = std::max(0.0f, s.height * 0.5f - s.radius);
            glm::vec3 axisPoint(0.0f);
            axisPoint[s.axis] = std::clamp(local[s.axis], -half, half);
            const glm::vec3 off = local - axisPoint;
            const float d = glm::length(off);
            if (d > s.radius) nearest = axisPoint + off * (s.radius / d);
            break;
        }
        case Shape::Kind::Plane:
            if (local.y > 0.0f) nearest.y = 0.0f;
            break;
        case Shape::Kind::ConvexHull:
            break;
    }
    return origin + rot * nearest;
}

void Collider::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("isTrigger", m_isTrigger);
    if (archive.IsReading()) ShapeChanged();
}

}  // namespace engine
