#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings of the current world's physics. Directions need not be unit length; a zero
// direction finds nothing. Layer masks select colliders by their object's layer. Casts that collect
// every hit return them nearest first; a collider that the cast shape overlaps where it starts is
// reported at distance 0 with point zero and the normal opposite to the direction. The single-hit
// casts skip such colliders and report the nearest other hit.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = PhysicsLayers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = PhysicsLayers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = PhysicsLayers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        LayerMask mask = PhysicsLayers::kDefaultRaycast,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = PhysicsLayers::kDefaultRaycast,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance = kInfinity,
        LayerMask mask = PhysicsLayers::kDefaultRaycast,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // point1 and point2 are the centres of the capsule's two end spheres.
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            LayerMask mask = PhysicsLayers::kDefaultRaycast,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(
        const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
        float maxDistance = kInfinity, LayerMask mask = PhysicsLayers::kDefaultRaycast,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching or inside the sphere, each once, in no particular order.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& position, float radius, LayerMask mask = PhysicsLayers::kAll,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The point of `collider` nearest to `point`; `point` itself when it is inside.
    static glm::vec3 ClosestPoint(const glm::vec3& point, const Collider& collider);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();
};

}  // namespace engine
