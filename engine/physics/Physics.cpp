/*
 * A static front for the current PhysicsWorld: each query fetches that world at call time and
 * keeps no state here, except ClosestPoint, which asks the collider directly. The casts share one
 * pattern: a final flag tells the world whether to collect all hits or just one, and First turns a
 * single-hit list into a bool and an output value.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Leaves `hit` untouched when nothing was found, so callers must check the result before reading
// it. The list is taken by value so that its front element can be moved out.
bool First(std::vector<RaycastHit> hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    return true;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    // The final false asks for a single hit, which spares the world from collecting the rest.
    return First(PhysicsWorld::Get().RayCast(origin, direction, maxDistance, mask, triggers, false), hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // For callers that only need to know whether something is in the way; the hit itself is
    // discarded.
    return !PhysicsWorld::Get().RayCast(origin, direction, maxDistance, mask, triggers, false).empty();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // Hands the ray's parts to the overload above, so both follow the same rules.
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    // The final true asks for all hits; an empty list means none.
    return PhysicsWorld::Get().RayCast(origin, direction, maxDistance, mask, triggers, true);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return First(
        PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, mask, triggers, false), hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float maxDistance, LayerMask mask,
                                               QueryTriggerInteraction triggers) {
    // The front of this list can be a collider overlapped at the start, at distance 0, which
    // SphereCast skips, so the two may name different colliders.
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, mask, triggers, true);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                          const glm::vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    // The points are cap centres, not tips: a capsule of height 2 and radius 0.5 is cast with
    // points 0.5 to either side of its middle, height / 2 - radius.
    return First(PhysicsWorld::Get().CapsuleCast(point1, point2, radius, direction, maxDistance, mask,
                                                 triggers, false),
                 hit);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2,
                                                float radius, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().CapsuleCast(point1, point2, radius, direction, maxDistance, mask, triggers,
                                           true);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    // Unlike the casts, the default mask is kAll, so layers outside kDefaultRaycast can turn up.
    // The pointers are plain ones and must not be used after their colliders are destroyed.
    return PhysicsWorld::Get().OverlapSphere(position, radius, mask, triggers);
}

glm::vec3 Physics::ClosestPoint(const glm::vec3& point, const Collider& collider) {
    // Uses the world of the collider's own object where one is needed, not the current world.
    return collider.ClosestPoint(point);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(const glm::vec3& g) {
    // Gravity is an acceleration; ApplyBodySettings passes it to bodies that use gravity, whatever
    // their mass.
    PhysicsWorld::Get().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The layer table belongs to the current PhysicsWorld, so the setting applies to that world.
    PhysicsWorld::Get().layers().IgnoreCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().layers().IsIgnored(layer1, layer2);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().SetQueriesHitTriggers(hit);
}
void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
