#pragma once

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBodyState;

// Which motions of a body are held still (bits; the numbers are stored in templates).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How the drawn placement of a body is smoothed between physics steps.
enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };

// Discrete steps can let small, fast bodies pass through thin ones; continuous detection sweeps them.
enum class CollisionDetectionMode : int {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// A simulated body made of the colliders on its object and below it (down to the next Rigidbody).
//
// - Dynamic bodies are moved by the simulation, which writes their world placement to the transform
//   after every physics step; a transform moved from code (or by a moving parent) carries the body
//   along, keeping its velocity.
// - Kinematic bodies follow their transform; the simulation never moves them, forces are ignored and
//   their velocity reads zero. Becoming kinematic drops the velocity; becoming dynamic starts at rest.
// - Velocities and forces act at once, also on a body made in the same frame.
// Angular values are in radians per second. The body takes part while its object is active.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Non-positive or non-finite masses are refused.
    void SetMass(float mass);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    RigidbodyInterpolation interpolation() const { return m_interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode) { m_interpolation = mode; }
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return m_collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    // Ignored on a kinematic body. A non-finite vector is refused.
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // The body's placement as the simulation has it (the transform's, between steps).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // The centre of mass in world space.
    glm::vec3 worldCenterOfMass() const;

    // Forces are ignored on kinematic bodies and refused when not finite.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`: along the line from there to the centre of mass, with the point
    // taken `upwardsModifier` lower (so a positive value lifts), scaled by 1 − distance / radius.
    // Bodies farther than `radius` get nothing; a radius of 0 (or less) reaches everywhere at full force.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void Fields(FieldArchive& archive) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_physics = nullptr;
    PhysicsBodyState* m_state = nullptr;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyInterpolation m_interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    CollisionDetectionMode m_collisionDetection = CollisionDetectionMode::Discrete;
    // Kept while the body is out of the simulation (inactive object) and handed to it on entry.
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
};

}  // namespace engine
