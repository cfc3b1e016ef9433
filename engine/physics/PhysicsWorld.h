#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btOverlapFilterCallback;
class btConvexShape;
class btCollisionShape;

namespace engine {

class World;
class GameObject;
class Collider;
class Rigidbody;
class Joint;
class Transform;
struct PhysicsColliderState;
struct PhysicsBodyState;
struct PhysicsJointState;

// The simulation of one World (a world service; Bullet behind it).
//
// Each fixed step, at HookOrder::Physics, it brings the simulation up to date with the scene (new,
// removed, re-enabled, re-scaled, re-parented colliders and bodies; kinematic bodies and static
// colliders take their transforms' placement), steps it by the current fixed step length
// (Time::fixedDeltaTime, so slow motion shortens it) and writes the dynamic bodies' placements back.
// At HookOrder::Contacts it delivers the contacts and trigger overlaps that began in that step:
// OnCollisionEnter / OnTriggerEnter go to every component of both colliders' objects and of the
// objects of their rigid bodies (disabled components included, so a handler can enable itself);
// a side that was freed in the meantime is skipped.
//
// Contact rules: two colliders collide when their layers collide and at least one belongs to a
// dynamic body; an overlap involving a trigger is reported when at least one side belongs to a
// rigid body (kinematic or dynamic). Colliders of the same body never touch each other.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current world.
    static PhysicsWorld& Get();

    glm::vec3 gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g);
    PhysicsLayers& layers() { return m_layers; }
    const PhysicsLayers& layers() const { return m_layers; }
    // Whether queries report triggers when they leave it to the world (on by default).
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    // When on (the default), every query first brings the simulation up to date with the transforms,
    // so a collider moved in this frame is found where it now is. Only what changed is looked at: the
    // transforms of colliders and bodies are change-tracked (Transform::AddChangeTracking), so a query
    // costs the same however many colliders stand still.
    bool autoSyncTransforms() const { return m_autoSync; }
    void SetAutoSyncTransforms(bool on) { m_autoSync = on; }

    // Brings the simulation up to date with the scene without stepping.
    void SyncTransforms();
    // One physics step of `dt` seconds (the frame hook passes the fixed step); contacts that began are
    // queued for DeliverContacts.
    void Step(float dt);
    // Delivers the queued contact and trigger callbacks.
    void DeliverContacts();

    // --- queries (Physics forwards here). Hits of the "all" forms are ordered nearest first.
    std::vector<RaycastHit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask mask, QueryTriggerInteraction triggers, bool all);
    std::vector<RaycastHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                       float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                                       bool all);
    std::vector<RaycastHit> CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                        const glm::vec3& direction, float maxDistance, LayerMask mask,
                                        QueryTriggerInteraction triggers, bool all);
    std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers);
    // The nearest point of a convex hull collider (the other kinds answer themselves).
    glm::vec3 ClosestPointOnHull(const Collider& collider, const glm::vec3& position);

    // The CPU time of this thread spent inside the simulation library's own step, summed over steps,
    // while measuring is on (off by default: the thread's clock costs a system call to read). What the
    // engine adds around it (synchronisation, write-back, contacts) is the rest of Step.
    void SetMeasureSimulation(bool on) { m_measureSimulation = on; }
    double simulationCpuSeconds() const { return m_simulationCpuSeconds; }

    std::size_t colliderCount() const { return m_colliders.size(); }
    std::size_t bodyCount() const { return m_bodies.size(); }
    std::size_t jointCount() const { return m_joints.size(); }
    std::uint64_t stepCount() const { return m_stepCount; }
    // Pieces of a set this long or longer (in units, along their longest side) always collide with
    // each other (see KeptApartAsPacked).
    static constexpr float kLargePiece = 8.0f;
    // Pairs of pieces let go together that still ignore each other (see KeptApartAsPacked).
    std::size_t packedPairCount() const { return m_packed.size(); }
    // Pairs the simulation's narrow phase worked on in the last step (contact manifolds).
    int manifoldCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend struct PhysicsPairFilter;

    struct PendingContact {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> points;  // as seen by a
        glm::vec3 impulseOnA{0.0f};
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    // --- registration (components call these from their enable/disable hooks and destructors)
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(Joint& j);
    void Remove(Joint& j);

    // --- body operations
    void ApplyBodySettings(Rigidbody& b);
    void SetKinematic(Rigidbody& b);
    glm::vec3 Velocity(const Rigidbody& b) const;
    glm::vec3 AngularVelocity(const Rigidbody& b) const;
    void SetVelocity(Rigidbody& b, const glm::vec3& v);
    void SetAngularVelocity(Rigidbody& b, const glm::vec3& w);
    void ApplyForce(Rigidbody& b, const glm::vec3& force, ForceMode mode, const glm::vec3* atPoint);
    void ApplyTorque(Rigidbody& b, const glm::vec3& torque, ForceMode mode);
    bool BodyPose(const Rigidbody& b, glm::vec3& position, glm::quat& rotation) const;
    glm::vec3 CenterOfMass(const Rigidbody& b) const;
    bool IsSleeping(const Rigidbody& b) const;
    void SetSleeping(Rigidbody& b, bool sleep);

    // A collider's shape values or trigger flag changed (picked up at the next synchronisation).
    void ColliderChanged(Collider& c);
    void JointChanged() { m_jointsDirty = true; }
    void Track(PhysicsColliderState& s);
    void Untrack(PhysicsColliderState& s);
    // Colliders at or below the object (registered ones only).
    std::vector<PhysicsColliderState*> CollidersBelow(GameObject& go) const;

    // --- internals (PhysicsWorld.cpp)
    void Sync();
    void SyncCollider(PhysicsColliderState& s);
    void SyncBody(PhysicsBodyState& s);
    void SyncJoint(PhysicsJointState& s);
    void RebuildBody(PhysicsBodyState& s);
    // After members were scaled in place: centre of mass, child placements, inertia and bounds, with the
    // body staying in the simulation (its contacts kept).
    void RefitBody(PhysicsBodyState& s);
    // Each member's shape centre and rotation in the frame of the body's transform, into `local` (in
    // member order), and the centre of mass that the members' rough volumes give.
    static glm::vec3 MemberPoses(const PhysicsBodyState& s, std::vector<std::pair<glm::vec3, glm::quat>>& local);
    // Scales a hull collider's shape to the new world scale; false when it must be built again.
    bool RescaleHull(PhysicsColliderState& s, const glm::vec3& scale);
    void AddBodyToWorld(PhysicsBodyState& s);
    void RemoveBodyFromWorld(PhysicsBodyState& s);
    void RemoveJointConstraint(PhysicsJointState& s);
    void DetachCollider(PhysicsColliderState& s, bool rebuildBody = true);
    void RefreshObjectFilter(PhysicsColliderState& s);
    void RefilterEverything();
    void PlaceStandalone(PhysicsColliderState& s);
    std::vector<Collider*> Overlapping(const btConvexShape& shape, const glm::vec3& position,
                                       const glm::quat& rotation, LayerMask mask,
                                       QueryTriggerInteraction triggers);
    std::vector<RaycastHit> Sweep(const btConvexShape& shape, const glm::vec3& origin,
                                  const glm::quat& rotation, const glm::vec3& direction, float maxDistance,
                                  LayerMask mask, QueryTriggerInteraction triggers, bool all);
    void WriteBack();
    void GatherContacts();
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool ShouldCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    // The pieces of one set (bodies placed under one object, such as the shards of a breakable prop)
    // sit packed against each other, and a piece let go (turned from kinematic to dynamic) starts in
    // contact with its neighbours, moving or not yet. Solving those contacts costs the simulation most
    // of the first steps after a break and changes nothing a player sees, so a pair of one set that
    // overlaps at the moment one of them is let go ignores itself until the two bounds have come
    // apart once; from then on, and for pieces that meet later, they collide as any pair does. Pieces
    // of kLargePiece or more always collide (they could be seen passing through).
    bool KeptApartAsPacked(const btCollisionObject& a, const btCollisionObject& b) const;
    // Drops the packed pairs whose bounds no longer overlap (after each step).
    void ReleaseSeparatedPairs();
    void ForgetPackedPairs(const PhysicsBodyState& s);
    bool Accepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) const;
    PhysicsBodyState* OwnerBody(const Collider& c) const;

    World& m_world;
    std::unique_ptr<btCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    std::unique_ptr<btOverlapFilterCallback> m_filter;

    std::vector<std::unique_ptr<PhysicsColliderState>> m_colliders;
    std::vector<std::unique_ptr<PhysicsBodyState>> m_bodies;
    std::vector<std::unique_ptr<PhysicsJointState>> m_joints;
    std::unordered_map<const GameObject*, PhysicsBodyState*> m_bodyByObject;
    struct Tracked {
        std::vector<PhysicsColliderState*> colliders;
        PhysicsBodyState* body = nullptr;
    };
    std::unordered_map<const Transform*, Tracked> m_tracked;
    std::vector<Transform*> m_changed;                 // scratch of Sync
    std::vector<PhysicsColliderState*> m_syncScratch;  // scratch of Sync
    std::vector<Ref<Collider>> m_changedColliders;     // shapes changed since the last Sync
    std::vector<Ref<Collider>> m_problems;             // shapes with a problem not yet reported
    std::vector<std::pair<glm::vec3, glm::quat>> m_refitScratch;
    // Replaced shapes a body may still point at until its rebuild in the running Sync; freed after it.
    std::vector<std::unique_ptr<btCollisionShape>> m_retiredShapes;
    bool m_jointsDirty = true;

    struct PairKey {
        std::uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    std::unordered_set<PairKey, PairKeyHash> m_touching;  // pairs touching after the last step
    std::unordered_set<PairKey, PairKeyHash> m_touchingScratch;  // the next step's, kept for its memory
    // Packed pairs of pieces let go together (by their body states' addresses), and per body how many
    // it is in.
    mutable std::unordered_set<PairKey, PairKeyHash> m_packed;
    mutable std::unordered_map<const PhysicsBodyState*, int> m_packedCount;
    std::vector<PendingContact> m_pending;

    PhysicsLayers m_layers;
    PhysicsLayers m_appliedLayers;  // the matrix the current broadphase pairs were filtered with
    std::vector<std::pair<int, PhysicsBodyState*>> m_writeOrder;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    bool m_queriesHitTriggers = true;
    bool m_autoSync = true;
    bool m_inStep = false;
    bool m_measureSimulation = false;
    double m_simulationCpuSeconds = 0;
    std::uint64_t m_stepCount = 0;
    std::uint64_t m_physicsHook = 0;
    std::uint64_t m_contactsHook = 0;
};

}  // namespace engine
