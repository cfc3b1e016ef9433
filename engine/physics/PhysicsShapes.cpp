#include "engine/physics/PhysicsWorld.h"

// Colliders and their shapes: placing static, member and trigger colliders in the simulation.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <LinearMath/btConvexHull.h>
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

namespace physics_detail {

namespace {

// Thinner than this along an axis, a hull is flat.
constexpr float kThinHull = 1e-3f;
// Hulls of at most this many points are taken as given (the fracture tool's shards are their hull's
// corners already); larger point sets are reduced to this many of their hull's points.
constexpr std::size_t kMaxHullPoints = 12;
// A hull's shape follows scales down to this fraction of the scale it was built at (and up to the
// inverse); beyond, it is built again, so that the margin and a flat result are judged afresh.
constexpr float kRescaleRange = 0.02f;

// Whether the points span a volume (not all on one plane, line or spot), relative to their size.
bool SpansVolume(const std::vector<glm::vec3>& points) {
    // Needs at least one point; the caller checks for four before calling. Takes the point
    // farthest from the first as a line, then the point farthest from that line to make a plane,
    // and finally looks for a point off that plane.
    const glm::vec3 a = points[0];
    std::size_t bi = 0;
    float far = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (const float d = glm::length(points[i] - a); d > far) {
            far = d;
            bi = i;
        }
    if (!(far > 0.0f)) return false;
    const glm::vec3 ab = points[bi] - a;
    glm::vec3 normal(0.0f);
    float best = 0.0f;
    for (const glm::vec3& p : points)
        if (const glm::vec3 n = glm::cross(ab, p - a); glm::length(n) > best) {
            best = glm::length(n);
            normal = n;
        }
    // The cross product's length is `far` times the point's height over the line, so this asks for
    // a height above kThinHull. With far = 2 and a point 0.5 off the line, best is 1 against a
    // limit of 0.002.
    if (!(best > kThinHull * far)) return false;
    normal /= best;
    for (const glm::vec3& p : points)
        if (std::abs(glm::dot(p - a, normal)) > kThinHull) return true;
    return false;
}

}  // namespace

float HullMargin(const glm::vec3& size) {
    return std::min(0.02f, 0.1f * std::min({size.x, size.y, size.z}));
}

bool IsHull(const btCollisionShape& shape) {
    return shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE;
}

// The arrays are built before the base class is constructed, because Bullet's mesh shape reads
// them in its constructor.
TriangleMeshShape::TriangleMeshShape(const std::vector<glm::vec3>& points,
                                     const std::vector<std::uint32_t>& indices)
    : TriangleMeshShape(MakeArrays(points, indices)) {}

// The base is initialised before m_arrays, so `arrays` is still full when its mesh is passed on.
// Moving the unique_ptr afterwards does not move the Arrays themselves, and the address Bullet
// keeps stays valid as long as the shape owns them.
TriangleMeshShape::TriangleMeshShape(std::unique_ptr<Arrays> arrays)
    : btBvhTriangleMeshShape(&arrays->mesh, true), m_arrays(std::move(arrays)) {}

std::unique_ptr<TriangleMeshShape::Arrays> TriangleMeshShape::MakeArrays(
    const std::vector<glm::vec3>& points, const std::vector<std::uint32_t>& indices) {
    auto a = std::make_unique<Arrays>();
    a->vertices.reserve(points.size() * 3);
    for (const glm::vec3& p : points) {
        a->vertices.push_back(p.x);
        a->vertices.push_back(p.y);
        a->vertices.push_back(p.z);
    }
    // Triangles naming a missing point are left out, as are one or two indices left over at the
    // end; Bullet does not check indices and would read past the vertices.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < points.size() && indices[i + 1] < points.size() && indices[i + 2] < points.size())
            for (int k = 0; k < 3; ++k)
                a->indices.push_back(static_cast<int>(indices[i + static_cast<std::size_t>(k)]));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(a->indices.size() / 3);
    // Bullet stores these addresses without copying the data, so both vectors must be complete by
    // now: a later push_back could move them.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(a->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(a->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    a->mesh.addIndexedMesh(part, PHY_INTEGER);
    return a;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, glm::vec3& offset, float& volume,
                                            std::string* problem) {
    offset = glm::vec3(0.0f);
    switch (s.kind) {
        case Collider::Shape::Kind::Box: {
            const glm::vec3 h = glm::max(s.halfExtents, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
            volume = 8.0f * h.x * h.y * h.z;
            return box;
        }
        case Collider::Shape::Kind::Sphere: {
            const float r = std::max(s.radius, 1e-4f);
            volume = 4.18879f * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case Collider::Shape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            const float cylinder = std::max(0.0f, s.height - 2.0f * r);
            volume = 4.18879f * r * r * r + 3.14159f * r * r * cylinder;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case Collider::Shape::Kind::ConvexHull: {
            if (s.points.empty()) {
                if (problem) *problem = "has no points";
                return nullptr;
            }
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const glm::vec3& p : s.points) {
                if (!Finite(p)) {
                    if (problem) *problem = "has a point that is not a number";
                    return nullptr;
                }
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec3 size = hi - lo;
            offset = (lo + hi) * 0.5f;
            if (s.points.size() < 4 || size.x <= kThinHull || size.y <= kThinHull || size.z <= kThinHull ||
                !SpansVolume(s.points)) {
                // Flat or degenerate: a thin box over the points keeps the object hittable.
                if (problem) *problem = "has a flat or degenerate hull; it gets a thin box";
                const glm::vec3 h = glm::max(size * 0.5f, glm::vec3(kThinHull));
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
                volume = 8.0f * h.x * h.y * h.z;
                return box;
            }
            // A flat-shaded mesh repeats each corner once per face: the same point counts once.
            std::vector<glm::vec3> corners(s.points);
            const auto less = [](const glm::vec3& a, const glm::vec3& b) {
                return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
            };
            std::sort(corners.begin(), corners.end(), less);
            corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
            auto hull = std::make_unique<btConvexHullShape>();
            if (corners.size() > kMaxHullPoints) {
                // Every contact test walks the hull's points: keep the kMaxHullPoints that span most of
                // it (the points of the full hull it picks first, the extremes). The piece collides a
                // little inside its drawn corners.
                std::vector<btVector3> given;
                given.reserve(corners.size());
                for (const glm::vec3& p : corners)
                    given.push_back(ToBt(p - offset));
                HullDesc desc(QF_TRIANGLES, static_cast<unsigned>(given.size()), given.data(), sizeof(btVector3));
                desc.mMaxVertices = static_cast<unsigned>(kMaxHullPoints);
                HullLibrary library;
                HullResult result;
                if (library.CreateConvexHull(desc, result) == QE_OK && result.mNumOutputVertices >= 4) {
                    for (unsigned i = 0; i < result.mNumOutputVertices; ++i)
                        hull->addPoint(result.m_OutputVertices[static_cast<int>(i)], false);
                    library.ReleaseResult(result);
                } else {
                    for (const btVector3& p : given)
                        hull->addPoint(p, false);
                    hull->optimizeConvexHull();
                }
            } else {
                for (const glm::vec3& p : corners)
                    hull->addPoint(ToBt(p - offset), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(HullMargin(size));
            volume = size.x * size.y * size.z * 0.5f;
            return hull;
        }
        case Collider::Shape::Kind::TriangleMesh: {
            volume = 0.0f;
            std::size_t usable = 0;
            for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3)
                if (s.indices[i] < s.points.size() && s.indices[i + 1] < s.points.size() &&
                    s.indices[i + 2] < s.points.size())
                    ++usable;
            if (usable == 0) {
                if (problem) *problem = "has no triangles";
                return nullptr;
            }
            for (const glm::vec3& p : s.points)
                if (!Finite(p)) {
                    if (problem) *problem = "has a point that is not a number";
                    return nullptr;
                }
            if (usable * 3 != s.indices.size() && problem)
                *problem = "has triangles naming points it does not have; they are left out";
            return std::make_unique<TriangleMeshShape>(s.points, s.indices);
        }
        case Collider::Shape::Kind::Plane:
            volume = 0.0f;
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    }
    return nullptr;
}

}  // namespace physics_detail

// --- keeping the simulation in step with the scene -------------------------------------------------

PhysicsBodyState* PhysicsWorld::OwnerBody(const Collider& c) const {
    // The nearest body wins: the walk starts at the collider's own object and goes up through its
    // parents. The early return spares scenes without bodies the walk.
    if (m_bodyByObject.empty()) return nullptr;
    for (Transform* t = c.transform(); t; t = t->parent()) {
        auto it = m_bodyByObject.find(t->gameObject());
        if (it != m_bodyByObject.end()) return it->second;
    }
    return nullptr;
}

// Takes the collider out of the simulation but keeps its shape. Pass `rebuildBody` as false only
// when the caller has already removed it from the body's members and marked the body dirty. Does
// nothing when it is not attached.
void PhysicsWorld::DetachCollider(PhysicsColliderState& s, bool rebuildBody) {
    if (!s.attached) return;
    s.attached = false;
    if (s.object) {
        // The world holds a raw pointer to the object, so it has to be removed before it is freed.
        m_dynamics->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    PhysicsBodyState* body = s.body;
    const bool wasMember = s.member;
    s.body = nullptr;
    s.member = false;
    if (wasMember && body && rebuildBody) {
        auto& m = body->members;
        m.erase(std::remove(m.begin(), m.end(), &s), m.end());
        // At once: the body's shape must not keep pointing at a shape that may be freed next.
        RebuildBody(*body);
    }
}

void PhysicsWorld::PlaceStandalone(PhysicsColliderState& s) {
    glm::vec3 p;
    glm::quat q;
    s.collider->ShapePose(p, q);
    s.lastPosition = p;
    s.lastRotation = q;
    s.object->setWorldTransform(ToBt(p + q * s.shapeOffset, q));
    // Refreshes the bounds in the broadphase, so that queries find the collider at its new place
    // before the next step.
    m_dynamics->updateSingleAabb(s.object.get());
}

void PhysicsWorld::SyncCollider(PhysicsColliderState& s) {
    Collider& c = *s.collider;
    PhysicsBodyState* owner = OwnerBody(c);
    const bool trigger = c.isTrigger();
    const glm::vec3 scale = glm::abs(c.transform()->lossyScale());
    const int layer = c.gameObject()->layer();

    bool reshaped = false;
    const bool valuesChanged = c.m_shapeChanged;
    // A triangle mesh is static only: moving under a body (or out from one) rebuilds it.
    const bool bodyChanged = s.triangles && (owner != nullptr) != s.builtOnBody;
    if (!valuesChanged && !bodyChanged && !SameScale(scale, s.builtScale) && s.attached && s.scalable &&
        RescaleHull(s, scale))
        return;
    if (valuesChanged || bodyChanged || !SameScale(scale, s.builtScale)) {
        c.m_shapeChanged = false;
        s.builtScale = scale;
        Collider::Shape desc = c.BuildShape(scale);
        reshaped = true;
        if (s.attached && s.member && s.body && s.shape) {
            // A member's new shape (a shrinking shard's, each step) rebuilds its body once, when it is
            // attached again: the old shape lives on until then instead of a rebuild without it now.
            auto& m = s.body->members;
            m.erase(std::remove(m.begin(), m.end(), &s), m.end());
            s.body->dirty = true;
            m_retiredShapes.push_back(std::move(s.shape));
            DetachCollider(s, false);
        } else {
            DetachCollider(s);  // first, so that nothing points at the old shape when it goes
        }
        s.triangles = desc.kind == Collider::Shape::Kind::TriangleMesh;
        s.builtOnBody = owner != nullptr;
        std::string problem;
        if (s.triangles && owner) {
            problem = "is not convex but belongs to a rigid body; its convex hull is used";
            desc.kind = Collider::Shape::Kind::ConvexHull;
            std::string more;
            s.shape = MakeShape(desc, s.shapeOffset, s.volume, &more);
            if (!more.empty()) problem += ", and it " + more;
        } else {
            s.shape = MakeShape(desc, s.shapeOffset, s.volume, &problem);
        }
        s.scalable = s.shape && IsHull(*s.shape) && scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f;
        if (s.scalable) {
            s.hullScale = scale;
            s.baseOffset = s.shapeOffset;
            s.baseVolume = s.volume;
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const glm::vec3& p : desc.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            s.baseSize = hi - lo;
        }
        // Reported at the next synchronisation, so a collider made empty and filled at once is quiet.
        if (valuesChanged) s.reported = false;
        if (problem != s.problem) {
            s.problem = std::move(problem);
            if (!s.problem.empty() && !s.reported) m_problems.emplace_back(&c);
        }
        s.refusedOnBody = false;
    }
    if (s.shape && owner && s.shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
        if (!s.refusedOnBody)
            Log::Error("plane collider on '" + c.gameObject()->name() +
                       "' belongs to a rigid body; planes are static only");
        s.refusedOnBody = true;
        DetachCollider(s);
        return;
    }
    const bool member = owner && !trigger;
    if (s.attached && (owner != s.body || member != s.member || trigger != s.trigger)) DetachCollider(s);

    if (!s.attached && s.shape) {
        s.body = owner;
        s.member = member;
        s.trigger = trigger;
        s.layer = layer;
        s.attached = true;
        if (member) {
            owner->members.push_back(&s);
            owner->dirty = true;
        } else {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            s.object->setUserIndex(kStandaloneObject);
            s.object->setUserPointer(&s);
            int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            s.object->setCollisionFlags(flags);
            if (owner || trigger) s.object->forceActivationState(DISABLE_DEACTIVATION);
            glm::vec3 p;
            glm::quat q;
            c.ShapePose(p, q);
            s.lastPosition = p;
            s.lastRotation = q;
            s.object->setWorldTransform(ToBt(p + q * s.shapeOffset, q));
            s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
            m_dynamics->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                           btBroadphaseProxy::AllFilter);
        }
        return;
    }
    (void)reshaped;
    if (!s.attached) return;

    if (layer != s.layer) {
        s.layer = layer;
        if (s.member)
            s.body->dirty = true;
        else
            RefreshObjectFilter(s);
    }
    if (s.member) {
        // A member moved relative to its body (an animated child) moves within the body's shape.
        PhysicsBodyState& body = *s.body;
        if (body.dirty) return;
        Transform* bt = body.body->transform();
        glm::vec3 p;
        glm::quat q;
        c.ShapePose(p, q);
        const glm::quat inv = glm::conjugate(bt->rotation());
        const glm::quat localRot = inv * q;
        const glm::vec3 localPos = inv * (p - bt->position()) + localRot * s.shapeOffset - body.com;
        // Far from the origin single precision leaves noise of a few units in the last place of the
        // world coordinates: a collider fixed on its body (a ragdoll muscle's) must not read as moved.
        const float noise = 4e-6f * std::max(1.0f, glm::length(p));
        if (glm::length(localPos - s.localPosition) <= noise && SameRotation(localRot, s.localRotation)) return;
        if (body.direct || !body.compound) {
            body.dirty = true;
            return;
        }
        s.localPosition = localPos;
        s.localRotation = localRot;
        const auto index = std::find(body.members.begin(), body.members.end(), &s) - body.members.begin();
        if (index < body.compound->getNumChildShapes())
            body.compound->updateChildTransform(static_cast<int>(index), ToBt(localPos, localRot), true);
        return;
    }
    // Standalone: static colliders and triggers take their transform's placement.
    glm::vec3 p;
    glm::quat q;
    c.ShapePose(p, q);
    if (!SamePosition(p, s.lastPosition) || !SameRotation(q, s.lastRotation)) PlaceStandalone(s);
}

bool PhysicsWorld::RescaleHull(PhysicsColliderState& s, const glm::vec3& scale) {
    const glm::vec3 r = scale / s.hullScale;
    const float lo = std::min({r.x, r.y, r.z}), hi = std::max({r.x, r.y, r.z});
    if (!(lo >= kRescaleRange) || !(hi <= 1.0f / kRescaleRange)) return false;
    auto& hull = static_cast<btConvexHullShape&>(*s.shape);
    hull.setLocalScaling(ToBt(r));  // also refits the shape's bounds
    const glm::vec3 size = s.baseSize * r;
    hull.setMargin(HullMargin(size));
    s.shapeOffset = s.baseOffset * r;
    s.volume = s.baseVolume * r.x * r.y * r.z;
    s.builtScale = scale;
    if (s.member) {
        // The body keeps its place and contacts; its centre of mass and inertia follow the new size.
        if (s.body) s.body->rescaled = true;
    } else if (s.object) {
        PlaceStandalone(s);
    }
    return true;
}

// Removing and adding the object again drops the pairs Bullet had cached for it, so they are
// formed and filtered anew under the new layer. Members have no object of their own and return at
// once.
void PhysicsWorld::RefreshObjectFilter(PhysicsColliderState& s) {
    if (!s.object || !s.attached) return;
    m_dynamics->removeCollisionObject(s.object.get());
    m_dynamics->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
}

}  // namespace engine
