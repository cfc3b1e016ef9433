#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderState;

// The shape of a scene object for contacts and queries. A collider on an object (or below an object)
// that carries a Rigidbody is part of that body and moves with it; otherwise it is static and follows
// its transform. Its layer is its object's layer.
//
// Lifecycle: it takes part in physics while enabled and its object is active in the hierarchy. Its
// size follows the transform's world scale; changes of the shape's values, the trigger flag, the scale
// or the hierarchy are picked up before the next physics step or query.
class Collider : public Component {
public:
    // The shape in the collider's own frame, world scale applied (what the physics world builds).
    struct Shape {
        enum class Kind { Box, Sphere, Capsule, ConvexHull, Plane, TriangleMesh };
        Kind kind = Kind::Box;
        glm::vec3 halfExtents{0.5f};         // Box
        float radius = 0.5f;                 // Sphere, Capsule
        float height = 2.0f;                 // Capsule: end to end, caps included
        int axis = 1;                        // Capsule: 0 x, 1 y, 2 z
        std::vector<glm::vec3> points;       // ConvexHull, TriangleMesh
        std::vector<std::uint32_t> indices;  // TriangleMesh: three per triangle
        // Plane: through the frame's origin, normal along the frame's +y.
    };

    Collider();
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter) instead of colliding.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider belongs to: the nearest active Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;

    // The point of the collider nearest to `position` (world space); `position` itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    // Where the shape's frame is now, from the transform: the object's position plus the scaled
    // centre offset, and the object's rotation.
    void ShapePose(glm::vec3& position, glm::quat& rotation) const;
    // The shape with the given world scale applied.
    Shape BuildShape(const glm::vec3& worldScale) const;

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Fills the kind-specific values of `out` with `scale` (the object's world scale) applied.
    virtual void Describe(const glm::vec3& scale, Shape& out) const = 0;
    // The shape's centre in the object's local (unscaled) frame.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    // Kinds call this when a value that shapes them changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_physics = nullptr;
    PhysicsColliderState* m_state = nullptr;
    bool m_isTrigger = false;
    bool m_shapeChanged = true;
};

}  // namespace engine
