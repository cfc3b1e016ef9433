/*
 * Casts rays and convex shapes through the Bullet world, or collects what a shape touches, and
 * turns Bullet's callbacks into engine hits. SphereCast and CapsuleCast only build a shape for
 * Sweep, which calls Overlapping at the start pose and keeps those colliders out of the moving
 * part. World queries filter twice: needsCollision tests an object's layer bits before the costly
 * shape test, then Accepts judges the single collider found. Ray and sweep hits gather in a
 * HitSet, which AppendNearestFirst sorts and converts to distances. Overlapping does not sync
 * transforms itself, so its callers do that first when m_autoSync is set.
 */
#include "engine/physics/PhysicsWorld.h"

// Queries: ray, sphere and capsule casts, overlaps and closest points.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// --- queries ----------------------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!c) return false;
    if (!PhysicsLayers::Contains(mask, c->gameObject()->layer())) return false;
    if (c->isTrigger()) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        // UseGlobal defers to the world's setting; any value other than these two lets the trigger
        // through.
        if (triggers == QueryTriggerInteraction::UseGlobal && !m_queriesHitTriggers) return false;
    }
    return true;
}

namespace {

struct QueryHit {
    Collider* collider = nullptr;
    float fraction = 1.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Set only by a ray on a triangle mesh; otherwise it stays -1.
    int triangle = -1;
};

// The nearest hit per collider, found by collider without a search through the hits so far (a cast
// through a row of thousands of colliders stays linear).
struct HitSet {
    std::vector<QueryHit> hits;
    // Holds indices into hits rather than pointers, which would dangle when the vector grows.
    std::unordered_map<const Collider*, std::size_t> byCollider;

    void Keep(const QueryHit& hit) {
        // try_emplace leaves an existing entry alone, so the new index is stored only for a
        // collider not met before. Hits on one collider at 0.7, 0.4 and 0.5 leave a single entry
        // at 0.4.
        const auto [it, added] = byCollider.try_emplace(hit.collider, hits.size());
        if (added) {
            hits.push_back(hit);
            return;
        }
        QueryHit& h = hits[it->second];
        if (hit.fraction < h.fraction) h = hit;
    }
};

// Appends the hits to `out` nearest first, with distances along a cast of `distance`; only the nearest
// one unless `all`.
void AppendNearestFirst(std::vector<QueryHit>& hits, float distance, bool all, std::vector<RaycastHit>& out) {
    // Stable, so hits at equal fractions keep the order they were found in. Sorting makes the
    // indices in HitSet::byCollider stale: no Keep may follow it.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const QueryHit& x, const QueryHit& y) { return x.fraction < y.fraction; });
    for (const QueryHit& h : hits) {
        RaycastHit hit;
        hit.collider = Ref<Collider>(h.collider);
        hit.point = h.point;
        hit.normal = h.normal;
        // A fraction of 0.25 along a cast of 40 gives 10. The length passed in must be the one
        // actually cast, after clamping.
        hit.distance = h.fraction * distance;
        hit.triangleIndex = h.triangle;
        out.push_back(std::move(hit));
        if (!all) break;
    }
}

std::uint32_t ObjectLayers(const btCollisionObject* o) {
    return InfoOf(*o).layers;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              QueryTriggerInteraction triggers, bool all) {
    std::vector<RaycastHit> out;
    const glm::vec3 dir = SafeNormalize(direction);
    // Written as a negated comparison so that a NaN distance is refused too. An infinite one
    // passes and is clamped below.
    if (glm::dot(dir, dir) == 0.0f || !(maxDistance > 0.0f) || !Finite(origin)) return out;
    // Must come before the test: Bullet sees its own copies of the placements, not the scene's
    // transforms.
    if (m_autoSync) SyncTransforms();
    // Without the clamp an infinite distance would give an end point that is not finite.
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool all;
        btVector3 from, to;
        HitSet hits;
        // Replaces Bullet's own group and mask test, so the engine's layers alone decide which
        // objects are tried.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Bullet uses this one field both for a mesh's triangle and for a compound's child
            // shape. There is no shape info for a plain convex shape, hence the -1.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(r.m_collisionObject, child);
            // Returning the fraction unchanged leaves the ray at its present length, so a refused
            // collider does not hide those behind it.
            if (!world->Accepts(c, mask, triggers)) return m_closestHitFraction;
            QueryHit h;
            h.collider = c;
            h.fraction = r.m_hitFraction;
            // A direction needs only the object's rotation, not its translation.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            h.normal = SafeNormalize(ToGlm(n));
            h.point = ToGlm(from.lerp(to, r.m_hitFraction));
            // For a compound the index names a child shape, which must not be passed off as a
            // triangle.
            if (r.m_collisionObject->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
                h.triangle = child;
            hits.Keep(h);
            m_collisionObject = r.m_collisionObject;
            // Shortening the ray lets Bullet drop anything farther away. With `all` the fraction
            // stays at 1, so the whole length is searched. Hits may arrive far before near, so
            // even a single-hit cast can gather several and still needs the final sort.
            if (!all) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
            return m_closestHitFraction;
        }
    } cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.all = all;
    cb.from = from;
    cb.to = to;
    m_dynamics->rayTest(from, to, cb);
    AppendNearestFirst(cb.hits.hits, distance, all, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::Overlapping(const btConvexShape& shape, const glm::vec3& position,
                                                 const glm::quat& rotation, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    // Lives only for this call and is never added to the world; contactTest takes it directly.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(ToBt(position, rotation));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* probe;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> found;
        std::unordered_set<const Collider*> seen;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != probe && (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/,
                                 int index0, const btCollisionObjectWrapper* w1, int /*part1*/,
                                 int index1) override {
            // Negative distances are penetration. Bullet also reports points across a small gap,
            // and those beyond the tolerance do not count as overlap.
            if (cp.getDistance() > kOverlapTolerance) return 0;
            // The probe may be on either side of the pair, and the child index has to come from
            // the other side.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const int index = firstIsProbe ? index1 : index0;
            Collider* c = world->ColliderOf(other, index);
            if (!world->Accepts(c, mask, triggers)) return 0;
            // One collider can yield several contact points; it is listed once, in the order first
            // reported.
            if (seen.insert(c).second) found.push_back(c);
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    m_dynamics->contactTest(&probe, cb);
    return cb.found;
}

std::vector<RaycastHit> PhysicsWorld::Sweep(const btConvexShape& shape, const glm::vec3& origin,
                                            const glm::quat& rotation, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers, bool all) {
    std::vector<RaycastHit> out;
    const glm::vec3 dir = SafeNormalize(direction);
    if (glm::dot(dir, dir) == 0.0f || !(maxDistance > 0.0f) || !Finite(origin)) return out;
    if (m_autoSync) SyncTransforms();
    const float distance = std::min(maxDistance, kMaxQueryDistance);

    // Colliders the shape already overlaps where it starts are reported apart (or skipped).
    const std::vector<Collider*> atStart = Overlapping(shape, origin, rotation, mask, triggers);

    struct Callback : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* world;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool all;
        // Points at a local of Sweep, which outlives the callback's use.
        const std::vector<Collider*>* skip;
        HitSet hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(r.m_hitCollisionObject, child);
            if (!world->Accepts(c, mask, triggers)) return m_closestHitFraction;
            // Otherwise a shape resting on a floor could hit that floor at once, and a single-hit
            // cast would miss what lies ahead.
            if (std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
            QueryHit h;
            h.collider = c;
            h.fraction = r.m_hitFraction;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            h.normal = SafeNormalize(ToGlm(n));
            // Despite its name, Bullet gives this point in world space.
            h.point = ToGlm(r.m_hitPointLocal);
            hits.Keep(h);
            if (!all) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
            return m_closestHitFraction;
        }
    } cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.all = all;
    cb.skip = &atStart;
    const btTransform from = ToBt(origin, rotation);
    // Same rotation at both ends: the shape slides without turning.
    const btTransform to = ToBt(origin + dir * distance, rotation);
    m_dynamics->convexSweepTest(&shape, from, to, cb, 0.0f);
    // Start overlaps go ahead of the sorted hits, with only a collider and a normal facing back
    // along the cast. A single-hit cast leaves them out altogether.
    if (all) {
        for (Collider* c : atStart) {
            RaycastHit hit;
            hit.collider = Ref<Collider>(c);
            hit.normal = -dir;
            out.push_back(std::move(hit));
        }
    }
    AppendNearestFirst(cb.hits.hits, distance, all, out);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers, bool all) {
    // A negative, NaN or infinite radius is not refused but becomes the smallest sphere, unlike in
    // OverlapSphere.
    const btSphereShape sphere(std::max(std::isfinite(radius) ? radius : 0.0f, 1e-4f));
    return Sweep(sphere, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, mask, triggers, all);
}

std::vector<RaycastHit> PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2,
                                                  float radius, const glm::vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggerInteraction triggers,
                                                  bool all) {
    if (!Finite(point1) || !Finite(point2)) return {};
    const float r = std::max(std::isfinite(radius) ? radius : 0.0f, 1e-4f);
    const glm::vec3 axis = point2 - point1;
    const float length = glm::length(axis);
    const glm::vec3 center = (point1 + point2) * 0.5f;
    // Ends that coincide give no axis to divide by or turn to, and the capsule is then just a
    // sphere.
    if (length < 1e-6f) {
        const btSphereShape sphere(r);
        return Sweep(sphere, center, glm::quat(1, 0, 0, 0), direction, maxDistance, mask, triggers, all);
    }
    // Bullet's height is the distance between the cap centres, not the full height: ends 2 apart
    // with radius 0.5 make a capsule 3 long.
    const btCapsuleShape capsule(r, length);
    // btCapsuleShape stands along Y, so it is turned from there onto the line between the two
    // points.
    const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis / length);
    return Sweep(capsule, center, turn, direction, maxDistance, mask, triggers, all);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& position, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    // Refuses negative and NaN radii by the first comparison and infinite ones by the second; zero
    // is allowed and raised to the minimum below.
    if (!Finite(position) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
    if (m_autoSync) SyncTransforms();
    const btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlapping(sphere, position, glm::quat(1, 0, 0, 0), mask, triggers);
}

// Works on a temporary hull built from the collider, so the simulation's own shape and margin stay
// untouched. The position itself comes back when there is no hull to measure or the point is not
// outside it.
glm::vec3 PhysicsWorld::ClosestPointOnHull(const Collider& collider, const glm::vec3& position) {
    const Collider::Shape desc = collider.BuildShape(collider.transform()->lossyScale());
    glm::vec3 offset;
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape = MakeShape(desc, offset, volume);
    // A flat hull comes back from MakeShape as a thin box, so the type must be checked before the
    // cast below.
    if (!shape || !IsHull(*shape)) return position;
    auto* hull = static_cast<btConvexHullShape*>(shape.get());
    // MakeShape gives hulls a margin, which would put the measured surface outside the real one.
    hull->setMargin(0.0f);
    glm::vec3 origin;
    glm::quat rot;
    collider.ShapePose(origin, rot);
    // A sphere of radius zero stands in for the point, as the detector compares two convex shapes.
    btSphereShape point(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(hull, &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    // MakeShape centres the hull's points on their bounds, so the offset, turned with the
    // collider, puts them back in place.
    input.m_transformA = ToBt(origin + rot * offset, rot);
    input.m_transformB = ToBt(position, glm::quat(1, 0, 0, 0));
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 0.0f) return position;
    // The collector gives the point on the second shape, here the position, and a normal from it
    // towards the hull. With a face at x = 1 and a position at x = 3, the normal is -x and the
    // distance 2, which leads back to x = 1.
    return ToGlm(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}

}  // namespace engine
