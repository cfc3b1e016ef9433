/*
 * Stores a capsule's local values and turns them, together with the world scale, into the Shape
 * that Collider::BuildShape returns. Accepted setter calls end in ShapeChanged. Fields reads
 * straight into the members without going through the setters, which is why Describe takes
 * absolute values and clamps the axis again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = std::abs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = std::abs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; kept " +
                   std::to_string(m_direction));
        return;
    }
    m_direction = axis;
    ShapeChanged();
}

void CapsuleCollider::Describe(const glm::vec3& scale, Shape& out) const {
    out.kind = Shape::Kind::Capsule;
    out.axis = std::clamp(m_direction, 0, 2);
    const int a = (out.axis + 1) % 3;
    const int b = (out.axis + 2) % 3;
    // A capsule's cross-section stays round, so the larger of the two cross-axis scales sets the
    // radius: radius 0.5, axis 1 and scale (2, 1, 3) give 1.5.
    out.radius = std::abs(m_radius) * std::max(scale[a], scale[b]);
    // The two caps set the minimum length: with the same numbers, height 2 becomes max(2, 3) = 3,
    // which is a sphere.
    out.height = std::max(std::abs(m_height) * scale[out.axis], 2.0f * out.radius);
}

void CapsuleCollider::Fields(FieldArchive& archive) {
    Collider::Fields(archive);
    archive.Field("center", m_center);
    archive.Field("radius", m_radius);
    archive.Field("height", m_height);
    archive.Field("direction", m_direction);
}

COLOSSUS_COMPONENT(CapsuleCollider);

}  // namespace engine
