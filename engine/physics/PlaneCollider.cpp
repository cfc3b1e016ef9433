/*
 * Fills in only the shape kind and ignores scale, as an endless plane has no size.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void PlaneCollider::Describe(const glm::vec3& /*scale*/, Shape& out) const {
    out.kind = Shape::Kind::Plane;
}

COLOSSUS_COMPONENT(PlaneCollider);

}  // namespace engine
