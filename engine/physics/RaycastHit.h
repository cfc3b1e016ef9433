#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// One hit of a ray, sphere or capsule query. Kept by callers across frames (a shot stores the hit it
// will act on), so the collider is a weak handle: check it before use.
struct RaycastHit {
    // The surface point that was hit, in world space. Zero for a cast that started inside the collider.
    glm::vec3 point{0.0f};
    // The surface normal at the point, unit length. Opposite to the cast direction for a cast that
    // started inside the collider.
    glm::vec3 normal{0.0f};
    // How far the ray (or the swept shape's centre) travelled to reach the hit; 0 for a cast that
    // started inside the collider.
    float distance = 0.0f;
    Ref<Collider> collider;
    // For a non-convex mesh collider hit by a ray: the index of the triangle hit (its indices start at
    // 3 × triangleIndex in the collider's triangle list); -1 otherwise.
    int triangleIndex = -1;

    // The collider's rigid body, if it belongs to one.
    Rigidbody* rigidbody() const;
    // The transform of the rigid body that was hit, or of the collider when it has no rigid body.
    Transform* transform() const;
    GameObject* gameObject() const;
};

// Orders hits nearest first; equal distances compare equal (so a stable sort keeps their order).
inline bool RaycastHitNearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
}

}  // namespace engine
