/*
 * Supplies a box's shape to the collider base; the setters report each change through
 * ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& c) {
    m_center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    m_size = glm::abs(s);
    ShapeChanged();
}

void BoxCollider::Describe(const glm::vec3& scale, Shape& out) const {
    out.kind = Shape::Kind::Box;
    // Fields hands m_size to the archive without going through SetSize, so the sign is dropped
    // here too. Size 2 at scale 3 gives a half extent of 3.
    out.halfExtents = glm::abs(m_size) * scale * 0.5f;
}

void BoxCollider::Fields(FieldArchive& archive) {
    Collider::Fields(archive);
    archive.Field("center", m_center);
    archive.Field("size", m_size);
}

COLOSSUS_COMPONENT(BoxCollider);

}  // namespace engine
