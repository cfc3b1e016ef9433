#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// --- the one conversion boundary between the engine's math and Bullet's ----------------------------

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zero (not NaN) for a zero or non-finite vector, so nothing undefined reaches the simulation.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    if (!Finite(v)) return glm::vec3(0.0f);
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

bool SamePosition(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) <= 1e-12f;
}
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f * std::max(1.0f, std::abs(a.x)) && d.y <= 1e-6f * std::max(1.0f, std::abs(a.y)) &&
           d.z <= 1e-6f * std::max(1.0f, std::abs(a.z));
}

// Longest distance a query looks: beyond it single precision stops resolving small targets anyway.
constexpr float kMaxQueryDistance = 100000.0f;
// Shapes closer than this count as touching (the contact offset), so that resting contacts are reported.
constexpr float kContactOffset = 0.01f;
// Overlap tests accept this much separation as touching.
constexpr float kOverlapTolerance = 1e-4f;

enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };

std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
}

}  // namespace

// --- per-component simulation state -----------------------------------------------------------------

struct PhysicsBodyState;

struct PhysicsColliderState {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;    // null when the collider has no usable shape
    glm::vec3 shapeOffset{0.0f};                // shape centre in the collider's frame (hulls are centred)
    float volume = 0.0f;                        // rough, for the body's centre of mass
    std::unique_ptr<btCollisionObject> object;  // standalone: a static collider or any trigger
    PhysicsBodyState* body = nullptr;           // the body it moves with (member or trigger follower)
    bool member = false;                        // part of the body's simulated shape
    bool trigger = false;
    bool attached = false;  // placed (as a member or a standalone object)
    bool refusedOnBody = false;
    glm::vec3 builtScale{-1.0f};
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
    bool inWorld = false;
    glm::vec3 com{0.0f};  // centre of mass in the transform's frame (scaled units, unrotated)
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity{0.0f};
    std::uint32_t layers = 0;
    int objectLayer = -1;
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
        return a && b && world.ShouldCollide(*a, *b);
    }
    const PhysicsWorld& world;
};

namespace {

struct ObjectInfo {
    const PhysicsBodyState* owner = nullptr;
    bool hasBody = false;
    bool dynamic = false;
    bool trigger = false;
    std::uint32_t layers = 0;
};

ObjectInfo InfoOf(const btCollisionObject& o) {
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

// A convex shape for the collider description, or null when it has none that can be simulated.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, glm::vec3& offset, float& volume) {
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
            if (s.points.size() < 4) return nullptr;
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const glm::vec3& p : s.points) {
                if (!Finite(p)) return nullptr;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec3 size = hi - lo;
            if (size.x <= 1e-6f || size.y <= 1e-6f || size.z <= 1e-6f) return nullptr;
            offset = (lo + hi) * 0.5f;
            auto hull = std::make_unique<btConvexHullShape>();
            for (const glm::vec3& p : s.points)
                hull->addPoint(ToBt(p - offset), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(std::min(0.02f, 0.1f * std::min({size.x, size.y, size.z})));
            volume = size.x * size.y * size.z * 0.5f;
            return hull;
        }
        case Collider::Shape::Kind::Plane:
            volume = 0.0f;
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    }
    return nullptr;
}

}  // namespace

// --- the world ------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : m_world(world) {
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                           m_solver.get(), m_config.get());
    m_dynamics->setGravity(ToBt(m_gravity));
    m_dynamics->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<PhysicsPairFilter>(*this);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_appliedLayers = m_layers;

    m_physicsHook = world.AddHook(FramePhase::FixedStep, HookOrder::Physics,
                                  [this] { Step(m_world.time().fixedDeltaTime()); });
    m_contactsHook = world.AddHook(FramePhase::FixedStep, HookOrder::Contacts, [this] { DeliverContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    m_world.RemoveHook(m_physicsHook);
    m_world.RemoveHook(m_contactsHook);
    // Every component has left by now (objects are freed before services); anything left is released
    // without touching its component.
    for (auto& j : m_joints) {
        if (j->constraint) m_dynamics->removeConstraint(j->constraint.get());
        j->joint->m_physics = nullptr;
        j->joint->m_state = nullptr;
    }
    for (auto& c : m_colliders) {
        if (c->object && c->attached) m_dynamics->removeCollisionObject(c->object.get());
        c->collider->m_physics = nullptr;
        c->collider->m_state = nullptr;
    }
    for (auto& b : m_bodies) {
        if (b->inWorld) m_dynamics->removeRigidBody(b->rb.get());
        b->body->m_physics = nullptr;
        b->body->m_state = nullptr;
    }
    m_joints.clear();
    m_colliders.clear();
    m_bodies.clear();
    m_dynamics.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return World::Current().Service<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) return;
    m_gravity = g;
    m_dynamics->setGravity(ToBt(g));
    for (auto& b : m_bodies) {
        if (b->body->useGravity()) b->rb->setGravity(ToBt(g));
        b->rb->activate(true);
    }
}

// --- registration -------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.m_state) return;
    auto state = std::make_unique<PhysicsColliderState>();
    state->collider = &c;
    c.m_physics = this;
    c.m_state = state.get();
    c.m_shapeChanged = true;
    PhysicsColliderState& s = *state;
    m_colliders.push_back(std::move(state));
    // Placed at once, so that queries and bodies made in this frame see it.
    SyncCollider(s);
    if (s.member && s.body) RebuildBody(*s.body);
}

void PhysicsWorld::Remove(Collider& c) {
    PhysicsColliderState* s = c.m_state;
    c.m_physics = nullptr;
    c.m_state = nullptr;
    if (!s) return;
    DetachCollider(*s);
    auto it =
        std::find_if(m_colliders.begin(), m_colliders.end(), [s](const auto& p) { return p.get() == s; });
    if (it != m_colliders.end()) {
        std::swap(*it, m_colliders.back());
        m_colliders.pop_back();
    }
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.m_state) return;
    GameObject* go = b.gameObject();
    if (m_bodyByObject.count(go)) {
        Log::Warning("'" + go->name() + "' has more than one Rigidbody; only the first is simulated");
        return;
    }
    auto state = std::make_unique<PhysicsBodyState>();
    PhysicsBodyState& s = *state;
    s.body = &b;
    s.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic() ? 0.0f : b.mass(), nullptr, s.empty.get());
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserIndex(kBodyObject);
    s.rb->setUserPointer(&s);
    s.objectLayer = go->layer();
    s.layers = LayerBit(s.objectLayer);
    Transform* t = b.transform();
    s.lastPosition = t->position();
    s.lastRotation = t->rotation();
    s.rb->setWorldTransform(ToBt(s.lastPosition, s.lastRotation));
    s.rb->setInterpolationWorldTransform(s.rb->getWorldTransform());
    b.m_physics = this;
    b.m_state = &s;
    m_bodyByObject[go] = &s;
    m_bodies.push_back(std::move(state));

    // Colliders already placed below this body now belong to it.
    for (auto& c : m_colliders)
        if (OwnerBody(*c->collider) == &s) DetachCollider(*c);
    for (auto& c : m_colliders)
        if (!c->attached) SyncCollider(*c);
    RebuildBody(s);
    if (!b.isKinematic()) {
        s.rb->setLinearVelocity(ToBt(b.m_velocity));
        s.rb->setAngularVelocity(ToBt(b.m_angularVelocity));
    }
}

void PhysicsWorld::Remove(Rigidbody& b) {
    PhysicsBodyState* s = b.m_state;
    if (!s) return;
    if (!b.isKinematic()) {
        // Kept for the body's return (an object switched off and on again keeps moving).
        b.m_velocity = ToGlm(s->rb->getLinearVelocity());
        b.m_angularVelocity = ToGlm(s->rb->getAngularVelocity());
    }
    b.m_physics = nullptr;
    b.m_state = nullptr;
    for (auto& j : m_joints)
        if (j->a == s || j->b == s) RemoveJointConstraint(*j);
    RemoveBodyFromWorld(*s);
    for (auto& c : m_colliders)
        if (c->body == s) DetachCollider(*c, false);
    m_bodyByObject.erase(b.gameObject());
    auto it = std::find_if(m_bodies.begin(), m_bodies.end(), [s](const auto& p) { return p.get() == s; });
    if (it != m_bodies.end()) {
        std::swap(*it, m_bodies.back());
        m_bodies.pop_back();
    }
    // Its colliders stay in the scene as static ones.
    for (auto& c : m_colliders)
        if (!c->attached) SyncCollider(*c);
}

void PhysicsWorld::Add(Joint& j) {
    if (j.m_state) return;
    auto state = std::make_unique<PhysicsJointState>();
    state->joint = &j;
    j.m_physics = this;
    j.m_state = state.get();
    j.m_changed = true;
    m_joints.push_back(std::move(state));
}

void PhysicsWorld::Remove(Joint& j) {
    PhysicsJointState* s = j.m_state;
    j.m_physics = nullptr;
    j.m_state = nullptr;
    if (!s) return;
    RemoveJointConstraint(*s);
    auto it = std::find_if(m_joints.begin(), m_joints.end(), [s](const auto& p) { return p.get() == s; });
    if (it != m_joints.end()) {
        std::swap(*it, m_joints.back());
        m_joints.pop_back();
    }
}

// --- keeping the simulation in step with the scene -------------------------------------------------

PhysicsBodyState* PhysicsWorld::OwnerBody(const Collider& c) const {
    if (m_bodyByObject.empty()) return nullptr;
    for (Transform* t = c.transform(); t; t = t->parent()) {
        auto it = m_bodyByObject.find(t->gameObject());
        if (it != m_bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::DetachCollider(PhysicsColliderState& s, bool rebuildBody) {
    if (!s.attached) return;
    s.attached = false;
    if (s.object) {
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
    m_dynamics->updateSingleAabb(s.object.get());
}

void PhysicsWorld::SyncCollider(PhysicsColliderState& s) {
    Collider& c = *s.collider;
    PhysicsBodyState* owner = OwnerBody(c);
    const bool trigger = c.isTrigger();
    const glm::vec3 scale = glm::abs(c.transform()->lossyScale());
    const int layer = c.gameObject()->layer();

    bool reshaped = false;
    if (c.m_shapeChanged || !SameScale(scale, s.builtScale)) {
        c.m_shapeChanged = false;
        s.builtScale = scale;
        const Collider::Shape desc = c.BuildShape(scale);
        reshaped = true;
        DetachCollider(s);  // first, so that nothing points at the old shape when it goes
        s.shape = MakeShape(desc, s.shapeOffset, s.volume);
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
        if (SamePosition(localPos, s.localPosition) && SameRotation(localRot, s.localRotation)) return;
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

void PhysicsWorld::RefreshObjectFilter(PhysicsColliderState& s) {
    if (!s.object || !s.attached) return;
    m_dynamics->removeCollisionObject(s.object.get());
    m_dynamics->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveBodyFromWorld(PhysicsBodyState& s) {
    if (!s.inWorld) return;
    m_dynamics->removeRigidBody(s.rb.get());
    s.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(PhysicsBodyState& s) {
    if (s.inWorld) return;
    m_dynamics->addRigidBody(s.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    if (s.body->isKinematic()) {
        s.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.rb->forceActivationState(ACTIVE_TAG);
        s.rb->activate(true);  // also restarts the time it must lie still before it sleeps
    }
    ApplyBodySettings(*s.body);
}

void PhysicsWorld::RebuildBody(PhysicsBodyState& s) {
    s.dirty = false;
    Rigidbody& b = *s.body;
    Transform* t = b.transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();
    const glm::quat inv = glm::conjugate(bodyRot);

    // Placement of each member's shape centre in the transform's frame; the centre of mass follows
    // the members' rough volumes.
    std::vector<std::pair<glm::vec3, glm::quat>> local;
    local.reserve(s.members.size());
    glm::vec3 weighted(0.0f);
    float total = 0.0f;
    s.layers = LayerBit(b.gameObject()->layer());
    s.objectLayer = b.gameObject()->layer();
    for (PhysicsColliderState* m : s.members) {
        glm::vec3 p;
        glm::quat q;
        m->collider->ShapePose(p, q);
        const glm::quat lq = inv * q;
        const glm::vec3 lp = inv * (p - bodyPos) + lq * m->shapeOffset;
        local.emplace_back(lp, lq);
        const float w = std::max(m->volume, 1e-9f);
        weighted += lp * w;
        total += w;
        s.layers |= LayerBit(m->layer);
    }
    s.com = total > 0.0f ? weighted / total : glm::vec3(0.0f);

    const btVector3 velocity = s.rb->getLinearVelocity();
    const btVector3 spin = s.rb->getAngularVelocity();
    RemoveBodyFromWorld(s);
    std::unique_ptr<btCompoundShape> previous = std::move(s.compound);
    s.direct = s.members.size() == 1 && SameRotation(local[0].second, glm::quat(1, 0, 0, 0));
    btCollisionShape* shape = s.empty.get();
    if (s.direct) {
        shape = s.members[0]->shape.get();
        s.members[0]->localPosition = glm::vec3(0.0f);
        s.members[0]->localRotation = local[0].second;
    } else if (!s.members.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.members.size()));
        for (std::size_t i = 0; i < s.members.size(); ++i) {
            const glm::vec3 lp = local[i].first - s.com;
            s.members[i]->localPosition = lp;
            s.members[i]->localRotation = local[i].second;
            s.compound->addChildShape(ToBt(lp, local[i].second), s.members[i]->shape.get());
        }
        shape = s.compound.get();
    }
    s.rb->setCollisionShape(shape);
    const btTransform pose = ToBt(bodyPos + bodyRot * s.com, bodyRot);
    s.rb->setWorldTransform(pose);
    s.rb->setInterpolationWorldTransform(pose);
    s.lastPosition = bodyPos;
    s.lastRotation = bodyRot;
    s.rb->setLinearVelocity(velocity);
    s.rb->setAngularVelocity(spin);
    AddBodyToWorld(s);
    previous.reset();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
    PhysicsBodyState* s = b.m_state;
    if (!s) return;
    btRigidBody& rb = *s->rb;
    if (b.isKinematic()) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (rb.getCollisionShape() && rb.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            rb.getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
        rb.setMassProps(b.mass(), inertia);
    }
    rb.updateInertiaTensor();
    if (b.useGravity()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(m_gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(std::clamp(1.0f - std::exp(-b.drag()), 0.0f, 1.0f),
                  std::clamp(1.0f - std::exp(-b.angularDrag()), 0.0f, 1.0f));
    const RigidbodyConstraints c = b.constraints();
    rb.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (b.collisionDetectionMode() != CollisionDetectionMode::Discrete && rb.getCollisionShape()) {
        btVector3 center;
        btScalar radius = 0;
        rb.getCollisionShape()->getBoundingSphere(center, radius);
        rb.setCcdMotionThreshold(radius * 0.5f);
        rb.setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
}

void PhysicsWorld::SetKinematic(Rigidbody& b) {
    PhysicsBodyState* s = b.m_state;
    if (!s) return;
    const bool inWorld = s->inWorld;
    RemoveBodyFromWorld(*s);
    s->rb->setLinearVelocity(btVector3(0, 0, 0));
    s->rb->setAngularVelocity(btVector3(0, 0, 0));
    s->rb->clearForces();
    ApplyBodySettings(b);
    // The pose the simulation starts from is the transform's.
    Transform* t = b.transform();
    s->lastPosition = t->position();
    s->lastRotation = t->rotation();
    const btTransform pose = ToBt(s->lastPosition + s->lastRotation * s->com, s->lastRotation);
    s->rb->setWorldTransform(pose);
    s->rb->setInterpolationWorldTransform(pose);
    if (inWorld) AddBodyToWorld(*s);
    // Trigger colliders riding on it are re-filtered against the new kind of body.
    for (auto& c : m_colliders)
        if (c->body == s && !c->member) RefreshObjectFilter(*c);
}

void PhysicsWorld::SyncBody(PhysicsBodyState& s) {
    Rigidbody& b = *s.body;
    if (b.gameObject()->layer() != s.objectLayer) s.dirty = true;
    Transform* t = b.transform();
    const glm::vec3 p = t->position();
    const glm::quat q = t->rotation();
    if (SamePosition(p, s.lastPosition) && SameRotation(q, s.lastRotation)) return;
    s.lastPosition = p;
    s.lastRotation = q;
    const btTransform pose = ToBt(p + q * s.com, q);
    if (b.isKinematic()) {
        // The previous placement stays as the interpolation start, so the step sees the motion as velocity.
        s.rb->setWorldTransform(pose);
    } else {
        s.rb->setWorldTransform(pose);
        s.rb->setInterpolationWorldTransform(pose);
        s.rb->activate(true);
    }
    if (s.inWorld) m_dynamics->updateSingleAabb(s.rb.get());
}

void PhysicsWorld::RemoveJointConstraint(PhysicsJointState& s) {
    if (s.constraint) {
        m_dynamics->removeConstraint(s.constraint.get());
        s.constraint.reset();
    }
    s.a = nullptr;
    s.b = nullptr;
}

void PhysicsWorld::SyncJoint(PhysicsJointState& s) {
    Joint& j = *s.joint;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    PhysicsBodyState* a = own ? own->m_state : nullptr;
    if (!own && !s.warned) {
        Log::Warning("joint on '" + j.gameObject()->name() +
                     "' has no Rigidbody on its object; it does nothing");
        s.warned = true;
    }
    const bool wasBound = j.m_connectedBody.WasBound();
    Rigidbody* other = j.connectedBody();
    PhysicsBodyState* b = other ? other->m_state : nullptr;
    // A connected body that is gone or out of the simulation takes the joint with it.
    const bool want = a && a->inWorld && (other ? (b && b != a && b->inWorld) : !wasBound);
    if (s.constraint && (!want || s.a != a || s.b != b || j.m_changed)) RemoveJointConstraint(s);
    if (!want || s.constraint) return;
    j.m_changed = false;
    btRigidBody& ra = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform worldA = ra.getWorldTransform();
    const btTransform worldB = b ? rbB.getWorldTransform() : btTransform::getIdentity();
    if (auto* cj = dynamic_cast<CharacterJoint*>(&j)) {
        Transform* t = j.transform();
        const glm::vec3 anchor = t->TransformPoint(cj->anchor());
        // The twist axis of a cone-twist joint is the frame's x: turn x onto the joint's axis.
        const glm::vec3 axisWorld = SafeNormalize(t->TransformDirection(cj->axis()));
        const glm::vec3 axis = glm::length(axisWorld) > 0.0f ? axisWorld : t->up();
        const glm::quat align = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform frameWorld = ToBt(anchor, align);
        const btTransform frameA = worldA.inverse() * frameWorld;
        const btTransform frameB = worldB.inverse() * frameWorld;
        auto cone = b ? std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB)
                      : std::make_unique<btConeTwistConstraint>(ra, frameA);
        const float swing = glm::radians(cj->swingLimit());
        cone->setLimit(swing, swing, glm::radians(cj->twistLimit()));
        s.constraint = std::move(cone);
    } else {
        const btTransform frameA = btTransform::getIdentity();
        const btTransform frameB = worldB.inverse() * worldA;
        s.constraint = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
    }
    s.a = a;
    s.b = b;
    m_dynamics->addConstraint(s.constraint.get(), !j.enableCollision());
    ra.activate(true);
    if (b) rbB.activate(true);
}

void PhysicsWorld::RefilterEverything() {
    m_appliedLayers = m_layers;
    for (auto& b : m_bodies)
        if (b->inWorld) {
            m_dynamics->removeRigidBody(b->rb.get());
            b->inWorld = false;
            AddBodyToWorld(*b);
        }
    for (auto& c : m_colliders)
        RefreshObjectFilter(*c);
}

void PhysicsWorld::Sync() {
    if (!(m_layers == m_appliedLayers)) RefilterEverything();
    for (auto& b : m_bodies)
        SyncBody(*b);
    for (std::size_t i = 0; i < m_colliders.size(); ++i)
        SyncCollider(*m_colliders[i]);
    for (auto& b : m_bodies)
        if (b->dirty) RebuildBody(*b);
    for (auto& j : m_joints)
        SyncJoint(*j);
}

void PhysicsWorld::SyncTransforms() {
    if (!m_inStep) Sync();
}

// --- stepping -------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (m_inStep || !(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync();
    for (auto& b : m_bodies)
        b->preStepVelocity = b->body->isKinematic() ? glm::vec3(0.0f) : ToGlm(b->rb->getLinearVelocity());
    m_inStep = true;
    m_dynamics->stepSimulation(dt, 0, dt);
    m_inStep = false;
    WriteBack();
    GatherContacts();
    ++m_stepCount;
}

void PhysicsWorld::WriteBack() {
    // Parents first: a child's world placement is set after its parent has moved.
    m_writeOrder.clear();
    for (auto& b : m_bodies) {
        if (!b->inWorld || b->body->isKinematic() || !b->rb->isActive()) continue;
        int depth = 0;
        for (Transform* t = b->body->transform()->parent(); t; t = t->parent())
            ++depth;
        m_writeOrder.emplace_back(depth, b.get());
    }
    std::stable_sort(m_writeOrder.begin(), m_writeOrder.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, s] : m_writeOrder) {
        btRigidBody& rb = *s->rb;
        const float maxSpin = s->body->maxAngularVelocity();
        const btVector3 spin = rb.getAngularVelocity();
        if (spin.length2() > maxSpin * maxSpin) rb.setAngularVelocity(spin * (maxSpin / spin.length()));
        const btTransform& pose = rb.getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
        const glm::vec3 p = ToGlm(pose.getOrigin()) - q * s->com;
        if (!Finite(p) || !std::isfinite(q.w)) continue;
        Transform* t = s->body->transform();
        t->SetPositionAndRotation(p, q);
        s->lastPosition = t->position();
        s->lastRotation = t->rotation();
    }
    // Triggers riding on bodies follow them.
    for (auto& c : m_colliders)
        if (c->attached && c->object && c->body) {
            glm::vec3 p;
            glm::quat q;
            c->collider->ShapePose(p, q);
            if (!SamePosition(p, c->lastPosition) || !SameRotation(q, c->lastRotation)) PlaceStandalone(*c);
        }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kStandaloneObject)
        return static_cast<const PhysicsColliderState*>(object->getUserPointer())->collider;
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const PhysicsBodyState*>(object->getUserPointer());
    if (body->members.empty()) return nullptr;
    if (body->direct) return body->members[0]->collider;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->members.size())
        return body->members[static_cast<std::size_t>(childIndex)]->collider;
    return nullptr;
}

bool PhysicsWorld::ShouldCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectInfo x = InfoOf(a);
    const ObjectInfo y = InfoOf(b);
    if (x.owner && x.owner == y.owner) return false;
    if (!m_layers.AnyCollide(x.layers, y.layers)) return false;
    if (x.trigger || y.trigger) return x.hasBody || y.hasBody;
    return x.dynamic || y.dynamic;
}

void PhysicsWorld::GatherContacts() {
    struct Pair {
        PendingContact contact;
        bool touching = false;
    };
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool swap = ca->InstanceId() > cb->InstanceId();
            const PairKey key = swap ? PairKey{cb->InstanceId(), ca->InstanceId()}
                                     : PairKey{ca->InstanceId(), cb->InstanceId()};
            Pair& pair = pairs[key];
            Collider* first = swap ? cb : ca;
            Collider* second = swap ? ca : cb;
            if (!pair.contact.a.WasBound()) {
                pair.contact.a = Ref<Collider>(first);
                pair.contact.b = Ref<Collider>(second);
                pair.contact.trigger = trigger;
                const auto velocityOf = [](const btCollisionObject* o) {
                    return o->getUserIndex() == kBodyObject
                               ? static_cast<const PhysicsBodyState*>(o->getUserPointer())->preStepVelocity
                               : glm::vec3(0.0f);
                };
                pair.contact.velocityA = velocityOf(swap ? ob : oa);
                pair.contact.velocityB = velocityOf(swap ? oa : ob);
            }
            const float distance = pt.getDistance();
            if (distance <= (trigger ? 0.0f : kContactOffset)) pair.touching = true;
            if (trigger) continue;
            // The normal points from b towards a; seen from `first` it must point towards `first`.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = distance;
            cp.thisCollider = pair.contact.a;
            cp.otherCollider = pair.contact.b;
            pair.contact.points.push_back(cp);
            pair.contact.impulseOnA += normal * pt.getAppliedImpulse();
        }
    }
    std::unordered_set<PairKey, PairKeyHash> touching;
    touching.reserve(pairs.size());
    for (auto& [key, pair] : pairs) {
        const bool wasTouching = m_touching.count(key) > 0;
        if (pair.touching || wasTouching) touching.insert(key);
        if (pair.touching && !wasTouching) m_pending.push_back(std::move(pair.contact));
    }
    m_touching.swap(touching);
}

void PhysicsWorld::DeliverContacts() {
    if (m_pending.empty()) return;
    std::vector<PendingContact> pending;
    pending.swap(m_pending);

    const auto deliver = [](Collider& self, const std::function<void(Component&)>& call) {
        std::vector<Ref<Component>> targets;
        GameObject* own = self.gameObject();
        for (const auto& c : own->components())
            targets.emplace_back(c.get());
        if (Rigidbody* body = self.attachedRigidbody(); body && body->gameObject() != own)
            for (const auto& c : body->gameObject()->components())
                targets.emplace_back(c.get());
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (!c || c->IsDestroying() || !c->gameObject()->activeInHierarchy()) continue;
            call(*c);
        }
    };

    for (PendingContact& e : pending) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b || a->IsDestroying() || b->IsDestroying()) continue;
        if (e.trigger) {
            deliver(*a, [&](Component& c) {
                if (Collider* other = e.b.Get()) c.OnTriggerEnter(*other);
            });
            if (Collider* again = e.b.Get(); again && e.a) {
                deliver(*again, [&](Component& c) {
                    if (Collider* other = e.a.Get()) c.OnTriggerEnter(*other);
                });
            }
            continue;
        }
        Collision forA;
        forA.collider = e.b;
        forA.rigidbody = Ref<Rigidbody>(b->attachedRigidbody());
        forA.contacts = e.points;
        forA.impulse = e.impulseOnA;
        forA.relativeVelocity = e.velocityB - e.velocityA;
        Collision forB;
        forB.collider = e.a;
        forB.rigidbody = Ref<Rigidbody>(a->attachedRigidbody());
        forB.impulse = -e.impulseOnA;
        forB.relativeVelocity = e.velocityA - e.velocityB;
        forB.contacts.reserve(e.points.size());
        for (const ContactPoint& p : e.points) {
            ContactPoint q = p;
            q.normal = -p.normal;
            std::swap(q.thisCollider, q.otherCollider);
            forB.contacts.push_back(q);
        }
        deliver(*a, [&](Component& c) {
            if (e.b) c.OnCollisionEnter(forA);
        });
        if (Collider* again = e.b.Get(); again && e.a)
            deliver(*again, [&](Component& c) {
                if (e.a) c.OnCollisionEnter(forB);
            });
    }
}

// --- body operations --------------------------------------------------------------------------------

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& b) const {
    return b.m_state ? ToGlm(b.m_state->rb->getLinearVelocity()) : b.m_velocity;
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& b) const {
    return b.m_state ? ToGlm(b.m_state->rb->getAngularVelocity()) : b.m_angularVelocity;
}

void PhysicsWorld::SetVelocity(Rigidbody& b, const glm::vec3& v) {
    if (!b.m_state) return;
    b.m_state->rb->setLinearVelocity(ToBt(v));
    b.m_state->rb->activate(true);
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& b, const glm::vec3& w) {
    if (!b.m_state) return;
    glm::vec3 spin = w;
    const float maxSpin = b.maxAngularVelocity();
    if (glm::length(spin) > maxSpin) spin = SafeNormalize(spin) * maxSpin;
    b.m_state->rb->setAngularVelocity(ToBt(spin));
    b.m_state->rb->activate(true);
}

void PhysicsWorld::ApplyForce(Rigidbody& b, const glm::vec3& force, ForceMode mode,
                              const glm::vec3* atPoint) {
    PhysicsBodyState* s = b.m_state;
    if (!s || b.isKinematic()) return;
    btRigidBody& rb = *s->rb;
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b.mass();
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (atPoint) {
        const btVector3 rel = ToBt(*atPoint) - rb.getCenterOfMassPosition();
        if (instant)
            rb.applyImpulse(f, rel);
        else
            rb.applyForce(f, rel);
    } else if (instant) {
        rb.applyCentralImpulse(f);
    } else {
        rb.applyCentralForce(f);
    }
    rb.activate(true);
}

void PhysicsWorld::ApplyTorque(Rigidbody& b, const glm::vec3& torque, ForceMode mode) {
    PhysicsBodyState* s = b.m_state;
    if (!s || b.isKinematic()) return;
    btRigidBody& rb = *s->rb;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent: scale by the inertia so the angular acceleration is the given one.
        const btVector3 inv = rb.getInvInertiaDiagLocal();
        t = btVector3(inv.x() > 0 ? t.x() / inv.x() : 0, inv.y() > 0 ? t.y() / inv.y() : 0,
                      inv.z() > 0 ? t.z() / inv.z() : 0);
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        rb.applyTorqueImpulse(t);
    else
        rb.applyTorque(t);
    rb.activate(true);
}

bool PhysicsWorld::BodyPose(const Rigidbody& b, glm::vec3& position, glm::quat& rotation) const {
    const PhysicsBodyState* s = b.m_state;
    if (!s) return false;
    const btTransform& pose = s->rb->getWorldTransform();
    rotation = ToGlm(pose.getRotation());
    position = ToGlm(pose.getOrigin()) - rotation * s->com;
    return true;
}

glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& b) const {
    const PhysicsBodyState* s = b.m_state;
    if (!s) return b.transform()->position();
    return ToGlm(s->rb->getCenterOfMassPosition());
}

bool PhysicsWorld::IsSleeping(const Rigidbody& b) const {
    return b.m_state && b.m_state->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleeping(Rigidbody& b, bool sleep) {
    PhysicsBodyState* s = b.m_state;
    if (!s || b.isKinematic()) return;
    if (sleep) {
        s->rb->setLinearVelocity(btVector3(0, 0, 0));
        s->rb->setAngularVelocity(btVector3(0, 0, 0));
        s->rb->setActivationState(ISLAND_SLEEPING);
    } else {
        s->rb->activate(true);
    }
}

// --- queries ----------------------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!c) return false;
    if (!PhysicsLayers::Contains(mask, c->gameObject()->layer())) return false;
    if (c->isTrigger()) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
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
};

// Keeps the nearest hit per collider.
void Keep(std::vector<QueryHit>& hits, const QueryHit& hit) {
    for (QueryHit& h : hits)
        if (h.collider == hit.collider) {
            if (hit.fraction < h.fraction) h = hit;
            return;
        }
    hits.push_back(hit);
}

// Appends the hits to `out` nearest first, with distances along a cast of `distance`; only the nearest
// one unless `all`.
void AppendNearestFirst(std::vector<QueryHit>& hits, float distance, bool all, std::vector<RaycastHit>& out) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const QueryHit& x, const QueryHit& y) { return x.fraction < y.fraction; });
    for (const QueryHit& h : hits) {
        RaycastHit hit;
        hit.collider = Ref<Collider>(h.collider);
        hit.point = h.point;
        hit.normal = h.normal;
        hit.distance = h.fraction * distance;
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
    if (glm::dot(dir, dir) == 0.0f || !(maxDistance > 0.0f) || !Finite(origin)) return out;
    if (m_autoSync) SyncTransforms();
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool all;
        btVector3 from, to;
        std::vector<QueryHit> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(r.m_collisionObject, child);
            if (!world->Accepts(c, mask, triggers)) return m_closestHitFraction;
            QueryHit h;
            h.collider = c;
            h.fraction = r.m_hitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            h.normal = SafeNormalize(ToGlm(n));
            h.point = ToGlm(from.lerp(to, r.m_hitFraction));
            Keep(hits, h);
            m_collisionObject = r.m_collisionObject;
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
    AppendNearestFirst(cb.hits, distance, all, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::Overlapping(const btConvexShape& shape, const glm::vec3& position,
                                                 const glm::quat& rotation, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(ToBt(position, rotation));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* probe;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != probe && (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/,
                                 int index0, const btCollisionObjectWrapper* w1, int /*part1*/,
                                 int index1) override {
            if (cp.getDistance() > kOverlapTolerance) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const int index = firstIsProbe ? index1 : index0;
            Collider* c = world->ColliderOf(other, index);
            if (!world->Accepts(c, mask, triggers)) return 0;
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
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
        const std::vector<Collider*>* skip;
        std::vector<QueryHit> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (ObjectLayers(o) & static_cast<std::uint32_t>(mask)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(r.m_hitCollisionObject, child);
            if (!world->Accepts(c, mask, triggers)) return m_closestHitFraction;
            if (std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
            QueryHit h;
            h.collider = c;
            h.fraction = r.m_hitFraction;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            h.normal = SafeNormalize(ToGlm(n));
            h.point = ToGlm(r.m_hitPointLocal);
            Keep(hits, h);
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
    const btTransform to = ToBt(origin + dir * distance, rotation);
    m_dynamics->convexSweepTest(&shape, from, to, cb, 0.0f);
    if (all) {
        for (Collider* c : atStart) {
            RaycastHit hit;
            hit.collider = Ref<Collider>(c);
            hit.normal = -dir;
            out.push_back(std::move(hit));
        }
    }
    AppendNearestFirst(cb.hits, distance, all, out);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers, bool all) {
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
    if (length < 1e-6f) {
        const btSphereShape sphere(r);
        return Sweep(sphere, center, glm::quat(1, 0, 0, 0), direction, maxDistance, mask, triggers, all);
    }
    const btCapsuleShape capsule(r, length);
    const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), axis / length);
    return Sweep(capsule, center, turn, direction, maxDistance, mask, triggers, all);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& position, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    if (!Finite(position) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
    if (m_autoSync) SyncTransforms();
    const btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlapping(sphere, position, glm::quat(1, 0, 0, 0), mask, triggers);
}

glm::vec3 PhysicsWorld::ClosestPointOnHull(const Collider& collider, const glm::vec3& position) {
    const Collider::Shape desc = collider.BuildShape(collider.transform()->lossyScale());
    glm::vec3 offset;
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape = MakeShape(desc, offset, volume);
    auto* hull = dynamic_cast<btConvexHullShape*>(shape.get());
    if (!hull) return position;
    hull->setMargin(0.0f);
    glm::vec3 origin;
    glm::quat rot;
    collider.ShapePose(origin, rot);
    btSphereShape point(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(hull, &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ToBt(origin + rot * offset, rot);
    input.m_transformB = ToBt(position, glm::quat(1, 0, 0, 0));
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 0.0f) return position;
    return ToGlm(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}

}  // namespace engine
