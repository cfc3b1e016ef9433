#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half-line from `origin` along `direction`. Producers hand out a unit-length direction, so the
// parameter of GetPoint is a distance in world units.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
