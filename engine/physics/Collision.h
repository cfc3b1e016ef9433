#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact, as seen by the object that receives the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards this one.
    glm::vec3 normal{0.0f};
    // Negative when the shapes overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What a contact callback receives: the other side of a contact that began in the last physics step.
struct Collision {
    // The other collider and its rigid body (null when it has none).
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    std::vector<ContactPoint> contacts;
    // The total impulse the step applied to this side to resolve the contact (newton-seconds); its
    // length tells how hard the hit was.
    glm::vec3 impulse{0.0f};
    // The other side's velocity relative to this side's, just before the step.
    glm::vec3 relativeVelocity{0.0f};

    GameObject* gameObject() const;
    // The other rigid body's transform, or the other collider's when it has no rigid body.
    Transform* transform() const;
};

}  // namespace engine
