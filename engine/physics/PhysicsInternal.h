#pragma once

// The physics world's private parts, shared by its source files (bodies, colliders and shapes, queries,
// joints, contacts). Never included outside engine/physics: Bullet stays behind the wrapper.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// --- the one conversion boundary between the engine's math and Bullet's ----------------------------

namespace physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zero (not NaN) for a zero or non-finite vector, so nothing undefined reaches the simulation.
inline glm::vec3 SafeNormalize(const glm::vec3& v) {
    if (!Finite(v)) return glm::vec3(0.0f);
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

inline bool SamePosition(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) <= 1e-12f;
}
inline bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}
inline bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f * std::max(1.0f, std::abs(a.x)) && d.y <= 1e-6f * std::max(1.0f, std::abs(a.y)) &&
           d.z <= 1e-6f * std::max(1.0f, std::abs(a.z));
}

// Longest distance a query looks: beyond it single precision stops resolving small targets anyway.
inline constexpr float kMaxQueryDistance = 100000.0f;
// Shapes closer than this count as touching (the contact offset), so that resting contacts are reported.
inline constexpr float kContactOffset = 0.01f;
// Overlap tests accept this much separation as touching.
inline constexpr float kOverlapTolerance = 1e-4f;

enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };

inline std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
}

}  // namespace physics_detail

// --- per-component simulation state -----------------------------------------------------------------

struct PhysicsBodyState;

struct PhysicsColliderState {
    Collider* collider = nullptr;
    std::size_t index = 0;                      // in the world's collider list
    std::unique_ptr<btCollisionShape> shape;    // null when the collider has no usable shape
    glm::vec3 shapeOffset{0.0f};                // shape centre in the collider's frame (hulls are centred)
    float volume = 0.0f;                        // rough, for the body's centre of mass
    std::unique_ptr<btCollisionObject> object;  // standalone: a static collider or any trigger
    PhysicsBodyState* body = nullptr;           // the body it moves with (member or trigger follower)
    bool member = false;                        // part of the body's simulated shape
    bool trigger = false;
    bool attached = false;  // placed (as a member or a standalone object)
    bool refusedOnBody = false;
    bool triangles = false;    // the collider describes a triangle mesh
    bool builtOnBody = false;  // its shape was built while it belonged to a body
    bool reported = false;     // its shape's problem was logged
    std::string problem;       // what is wrong with its shape, if anything
    glm::vec3 builtScale{-1.0f};
    // A hull follows a new scale by scaling the shape it has (no new shape, no new body): built at
    // hullScale with these values, which the current ones are scaled from.
    bool scalable = false;
    glm::vec3 hullScale{1.0f};
    glm::vec3 baseOffset{0.0f};
    float baseVolume = 0.0f;
    glm::vec3 baseSize{0.0f};  // extent of the hull's points at hullScale
    int layer = -1;
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Member: placement in the body's simulated frame.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PhysicsBodyState {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<PhysicsColliderState*> members;  // in compound child order
    bool direct = false;                         // the single member's shape is the body's shape
    bool dirty = true;
    bool rescaled = false;  // a member's shape was scaled in place: centre of mass and inertia follow
    bool inWorld = false;
    glm::vec3 com{0.0f};  // centre of mass in the transform's frame (scaled units, unrotated)
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity{0.0f};
    std::uint32_t layers = 0;
    int objectLayer = -1;
    // The step at which it was last turned from kinematic to dynamic, or kNeverReleased.
    static constexpr std::uint64_t kNeverReleased = ~std::uint64_t{0};
    std::uint64_t releasedAtStep = kNeverReleased;
    // The object it was placed under when it joined the simulation (its instance id, 0 for none):
    // the pieces of one set, whatever they are moved under later.
    std::int64_t placedUnder = 0;
};

struct PhysicsJointState {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsBodyState* a = nullptr;
    PhysicsBodyState* b = nullptr;
    bool warned = false;
};

// Broadphase pairs pass through the world's contact rules (layers, bodies, triggers).
struct PhysicsPairFilter : btOverlapFilterCallback {
    explicit PhysicsPairFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a && b && world.ShouldCollide(*a, *b) && !world.KeptApartAsPacked(*a, *b);
    }
    const PhysicsWorld& world;
};

namespace physics_detail {

struct ObjectInfo {
    const PhysicsBodyState* owner = nullptr;
    bool hasBody = false;
    bool dynamic = false;
    bool trigger = false;
    std::uint32_t layers = 0;
};

inline ObjectInfo InfoOf(const btCollisionObject& o) {
    ObjectInfo info;
    if (o.getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const PhysicsBodyState*>(o.getUserPointer());
        info.owner = b;
        info.hasBody = true;
        info.dynamic = !b->body->isKinematic();
        info.layers = b->layers;
    } else if (o.getUserIndex() == kStandaloneObject) {
        const auto* c = static_cast<const PhysicsColliderState*>(o.getUserPointer());
        info.owner = c->body;
        info.hasBody = c->body != nullptr;
        info.trigger = c->trigger;
        info.layers = LayerBit(c->layer);
    }
    return info;
}

// A shape for the collider description, or null when it has none that can be simulated; `offset` is
// the shape's centre in the collider's frame, `volume` rough (for the centre of mass). `problem`
// receives what was wrong with the description (a degenerate hull gets a thin box and a problem).
std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, glm::vec3& offset, float& volume,
                                            std::string* problem = nullptr);
// The collision margin of a hull of this extent.
float HullMargin(const glm::vec3& size);
// Whether the shape is a hull that MakeShape built from points (not a stand-in box).
bool IsHull(const btCollisionShape& shape);

// A static triangle mesh that owns the arrays Bullet reads.
class TriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    TriangleMeshShape(const std::vector<glm::vec3>& points, const std::vector<std::uint32_t>& indices);

private:
    struct Arrays {
        std::vector<float> vertices;
        std::vector<int> indices;
        btTriangleIndexVertexArray mesh;
    };
    explicit TriangleMeshShape(std::unique_ptr<Arrays> arrays);
    static std::unique_ptr<Arrays> MakeArrays(const std::vector<glm::vec3>& points,
                                              const std::vector<std::uint32_t>& indices);
    std::unique_ptr<Arrays> m_arrays;
};

}  // namespace physics_detail

}  // namespace engine
