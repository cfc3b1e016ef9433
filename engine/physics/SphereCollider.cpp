/*
 * Gives the physics code its sphere, reporting each change made through a setter with
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    m_radius = std::abs(r);
    ShapeChanged();
}

void SphereCollider::Describe(const glm::vec3& scale, Shape& out) const {
    out.kind = Shape::Kind::Sphere;
    // Fields hands m_radius over without SetRadius, so the sign is dropped here too. Radius 0.5
    // under scale (1, 3, 2) gives 1.5.
    out.radius = std::abs(m_radius) * std::max({scale.x, scale.y, scale.z});
}

void SphereCollider::Fields(FieldArchive& archive) {
    Collider::Fields(archive);
    archive.Field("center", m_center);
    archive.Field("radius", m_radius);
}

COLOSSUS_COMPONENT(SphereCollider);

}  // namespace engine
