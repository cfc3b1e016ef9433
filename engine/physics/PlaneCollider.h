#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An endless plane through the object's position, facing the object's up (+y); solid below it.
// Meant for static ground: on a rigid body it is refused (logged) and takes no part.
class PlaneCollider final : public Collider {
protected:
    void Describe(const glm::vec3& scale, Shape& out) const override;
};

}  // namespace engine
