/*
 * Connects a collider component to the PhysicsWorld and answers geometric questions about it.
 * Enabling registers it, disabling or destroying removes it, and value changes pass through
 * ShapeChanged, which sets a flag and notifies the world if there is one. BuildShape gives the
 * scaled size and ShapePose the placement; ClosestPoint combines both by working in the shape's
 * own frame and converting the result back to world space.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/FieldArchive.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The derived part is already destroyed here, so Remove must not reach Describe or another
    // derived override.
    if (m_physics) m_physics->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    m_shapeChanged = true;
    // m_physics is null until the befriended PhysicsWorld sets it; before that the flag alone
    // records the change.
    if (m_physics) m_physics->ColliderChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld& physics = gameObject()->world().Service<PhysicsWorld>();
    physics.Add(*this);
}

void Collider::OnDisable() {
    if (m_physics) m_physics->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // An inactive object is passed over rather than ending the walk, so a body on an active
        // ancestor can still be found.
        if (!go->activeInHierarchy()) continue;
        if (Rigidbody* body = go->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

void Collider::ShapePose(glm::vec3& position, glm::quat& rotation) const {
    Transform* t = transform();
    // TransformPoint applies the scale to the centre offset; the scale of the shape itself comes
    // from BuildShape.
    position = t->TransformPoint(LocalCenter());
    rotation = t->rotation();
}

namespace {

// The point of triangle abc nearest to p (by the regions of the triangle's Voronoi diagram).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The corner and edge regions are tested first, so the last formula is reached only when p
    // projects inside the triangle.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The fraction along ab: with a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), d1 = 4
    // and d3 = -12 give 4/16, so the result is (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    // Written as a negation so that a NaN sum also takes this exit instead of reaching the
    // divisions below.
    if (!(std::abs(denom) > 0.0f)) return a;
    // Barycentric weights: for the same triangle and p = (1,1,5), va, vb and vc are 128, 64 and
    // 64, so b and c each weigh 0.25 and the result is (1,1,0).
    return a + ab * (vb / denom) + ac * (vc / denom);
}

}  // namespace

Collider::Shape Collider::BuildShape(const glm::vec3& worldScale) const {
    Shape s;
    // Mirroring scales are made positive, since a negative factor would give negative extents or
    // radii.
    Describe(glm::abs(worldScale), s);
    return s;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    // For a mesh this copies and scales the points on each call, so the cost grows with the mesh.
    const Shape s = BuildShape(transform()->lossyScale());
    if (s.kind == Shape::Kind::ConvexHull)
        return gameObject()->world().Service<PhysicsWorld>().ClosestPointOnHull(*this, position);
    glm::vec3 origin;
    glm::quat rot;
    ShapePose(origin, rot);
    // The conjugate is the inverse of a unit quaternion. No scale is divided out, because the
    // shape already includes it.
    const glm::vec3 local = glm::conjugate(rot) * (position - origin);
    // Cases that find the point inside leave this value alone, so the position comes back
    // unchanged apart from rounding.
    glm::vec3 nearest = local;
    switch (s.kind) {
        case Shape::Kind::Box:
            nearest = glm::clamp(local, -s.halfExtents, s.halfExtents);
            break;
        case Shape::Kind::Sphere: {
            const float d = glm::length(local);
            if (d > s.radius) nearest = local * (s.radius / d);
            break;
        }
        case Shape::Kind::Capsule: {
            // Half the length of the segment between the cap centres: height 2 and radius 0.5 give
            // 0.5, so a local point (0,3,0) on a y capsule lands on (0,1,0), the tip.
            const float half = std::max(0.0f, s.height * 0.5f - s.radius);
            glm::vec3 axisPoint(0.0f);
            axisPoint[s.axis] = std::clamp(local[s.axis], -half, half);
            const glm::vec3 off = local - axisPoint;
            const float d = glm::length(off);
            if (d > s.radius) nearest = axisPoint + off * (s.radius / d);
            break;
        }
        case Shape::Kind::Plane:
            // The space below the plane counts as inside.
            if (local.y > 0.0f) nearest.y = 0.0f;
            break;
        case Shape::Kind::ConvexHull:
            break;
        // Triangles are treated as a surface with no inside, so a point enclosed by the mesh also
        // moves to the nearest triangle.
        case Shape::Kind::TriangleMesh: {
            float best = INFINITY;
            // Leftover indices that do not fill a triangle are ignored, and triangles with an
            // index past the points are skipped. If none remain, the position itself is returned.
            for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                if (s.indices[i] >= s.points.size() || s.indices[i + 1] >= s.points.size() ||
                    s.indices[i + 2] >= s.points.size())
                    continue;
                const glm::vec3 p = ClosestOnTriangle(local, s.points[s.indices[i]],
                                                      s.points[s.indices[i + 1]], s.points[s.indices[i + 2]]);
                if (const float d = glm::length(p - local); d < best) {
                    best = d;
                    nearest = p;
                }
            }
            break;
        }
    }
    return origin + rot * nearest;
}

void Collider::Fields(FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("isTrigger", m_isTrigger);
    // Reading bypasses SetIsTrigger, so the change is announced here. Derived kinds read their own
    // values after this call, so the shape must be rebuilt later, not inside ColliderChanged.
    if (archive.IsReading()) ShapeChanged();
}

}  // namespace engine
