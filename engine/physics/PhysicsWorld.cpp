/*
 * Keeps a Bullet world in step with the scene's colliders, rigid bodies and joints. Components
 * register a state object that the world owns and the component points back to; registration also
 * lists the state under its transform, so that Sync can go from a changed transform straight to
 * what it affects. A step runs Sync, the Bullet step and WriteBack in that order, then queues
 * contacts, which a later hook delivers. Joints are only marked dirty and are brought up to date
 * at the end of Sync, once bodies and colliders are settled.
 */
#include "engine/physics/PhysicsWorld.h"

// The world: creation, registration of components, synchronisation and stepping.

#include <time.h>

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
#include "engine/resources/Resources.h"

namespace engine {

using namespace physics_detail;

// --- the world ------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : m_world(world) {
    // Bullet keeps plain pointers to these parts and does not own them, so they are made before
    // the dynamics world and must outlive it.
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                           m_solver.get(), m_config.get());
    m_dynamics->setGravity(ToBt(m_gravity));
    // With this off Bullet refreshes the bounds of active objects only in a step; a static or
    // sleeping object that is moved needs its bounds updated explicitly.
    m_dynamics->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<PhysicsPairFilter>(*this);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // The game's layer names and matrix; a run without them (unit tests) has every pair colliding.
    if (auto loaded = world.resources().Load<PhysicsLayers>(PhysicsLayers::kResourcePath)) m_layers = *loaded;
    // Starting equal keeps the first Sync from filtering everything again.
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
    // Bodies leave the Bullet world before their memory is freed, since it holds only plain
    // pointers to them.
    for (auto& b : m_bodies) {
        if (b->inWorld) m_dynamics->removeRigidBody(b->rb.get());
        b->body->m_physics = nullptr;
        b->body->m_state = nullptr;
    }
    m_joints.clear();
    m_colliders.clear();
    m_bodies.clear();
    // Freed by hand because m_filter is declared after m_dynamics and would otherwise be destroyed
    // first, while the pair cache still points at it.
    m_dynamics.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return World::Current().Service<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) return;
    m_gravity = g;
    m_dynamics->setGravity(ToBt(g));
    // Bullet passes new gravity only to active bodies, so it is set on each body that uses
    // gravity. Waking them matters too: a sleeping body would otherwise hang where it rests after
    // the direction changes.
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
    // The position in m_colliders, which lets Remove find the state without a search; it must be
    // kept right whenever entries move.
    s.index = m_colliders.size();
    m_colliders.push_back(std::move(state));
    Track(s);
    // Placed at once, so that queries and bodies made in this frame see it.
    SyncCollider(s);
    // A collider that joined a body changes that body's make-up, so the body is rebuilt now and
    // does not wait for the next Sync.
    if (s.member && s.body) RebuildBody(*s.body);
}

void PhysicsWorld::Remove(Collider& c) {
    PhysicsColliderState* s = c.m_state;
    c.m_physics = nullptr;
    c.m_state = nullptr;
    if (!s) return;
    // Both calls read the state, so they come before the entry that owns it is popped below.
    DetachCollider(*s);
    Untrack(*s);
    const std::size_t index = s->index;
    if (index < m_colliders.size() && m_colliders[index].get() == s) {
        // Swap with the last entry and pop, so nothing shifts. Removing index 1 of 4 moves entry 3
        // into slot 1, sets its index to 1 and drops the old one. The order of m_colliders is
        // therefore not stable.
        std::swap(m_colliders[index], m_colliders.back());
        m_colliders[index]->index = index;
        m_colliders.pop_back();
    }
}

void PhysicsWorld::Track(PhysicsColliderState& s) {
    Transform* t = s.collider->transform();
    // One entry serves all colliders on the transform and its body, if any. Change tracking is
    // asked for once per registrant, and each must give back its own request.
    m_tracked[t].colliders.push_back(&s);
    t->AddChangeTracking();
}

void PhysicsWorld::Untrack(PhysicsColliderState& s) {
    Transform* t = s.collider->transform();
    auto it = m_tracked.find(t);
    if (it == m_tracked.end()) return;
    std::erase(it->second.colliders, &s);
    // The entry stays while another collider or a body on the same transform still needs it.
    if (it->second.colliders.empty() && !it->second.body) m_tracked.erase(it);
    t->RemoveChangeTracking();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    // Held as a weak reference, so a collider freed before the next Sync is skipped there. One
    // changed twice is listed twice.
    m_changedColliders.emplace_back(&c);
}

// Colliders of a nested rigid body are included, so callers must check the owner themselves.
std::vector<PhysicsColliderState*> PhysicsWorld::CollidersBelow(GameObject& go) const {
    std::vector<PhysicsColliderState*> out;
    for (Collider* c : go.GetComponentsInChildren<Collider>(true))
        if (c->m_state && c->m_physics == this) out.push_back(c->m_state);
    return out;
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.m_state) return;
    GameObject* go = b.gameObject();
    if (m_bodyByObject.count(go)) {
        // The refused body keeps a null m_state, which makes a later Remove on it return at once.
        Log::Warning("'" + go->name() + "' has more than one Rigidbody; only the first is simulated");
        return;
    }
    auto state = std::make_unique<PhysicsBodyState>();
    PhysicsBodyState& s = *state;
    s.body = &b;
    s.empty = std::make_unique<btEmptyShape>();
    // Zero mass is how Bullet marks a body that forces cannot move. The empty shape stands in
    // because a body needs one before its members are known. No motion state is given; poses are
    // read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic() ? 0.0f : b.mass(), nullptr, s.empty.get());
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserIndex(kBodyObject);
    // The address stays valid when m_bodies grows, because the vector holds pointers to the
    // states.
    s.rb->setUserPointer(&s);
    s.objectLayer = go->layer();
    s.layers = LayerBit(s.objectLayer);
    Transform* t = b.transform();
    if (Transform* parent = t->parent()) s.placedUnder = parent->InstanceId();
    s.lastPosition = t->position();
    s.lastRotation = t->rotation();
    s.rb->setWorldTransform(ToBt(s.lastPosition, s.lastRotation));
    // Bullet works out a kinematic body's velocity from the difference between this pose and the
    // current one; left at the origin, it would read as a huge jump.
    s.rb->setInterpolationWorldTransform(s.rb->getWorldTransform());
    b.m_physics = this;
    b.m_state = &s;
    m_bodyByObject[go] = &s;
    m_bodies.push_back(std::move(state));
    m_tracked[t].body = &s;
    t->AddChangeTracking();
    m_jointsDirty = true;

    // Colliders already placed below this body now belong to it.
    const std::vector<PhysicsColliderState*> below = CollidersBelow(*go);
    // All colliders this body takes over are released first, then placed again in a second pass.
    // Those owned by a body further down are left alone.
    for (PhysicsColliderState* c : below)
        if (OwnerBody(*c->collider) == &s) DetachCollider(*c);
    for (PhysicsColliderState* c : below)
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
    // Constraints point at the Bullet body, so they go before it does. The dirty flag makes the
    // next Sync look at these joints again.
    for (auto& j : m_joints)
        if (j->a == s || j->b == s) RemoveJointConstraint(*j);
    m_jointsDirty = true;
    RemoveBodyFromWorld(*s);
    const std::vector<PhysicsColliderState*> below = CollidersBelow(*b.gameObject());
    for (auto* c : below)
        if (c->body == s) DetachCollider(*c, false);
    // Riders elsewhere (a body whose colliders were re-parented away) are let go too.
    for (auto* c : std::vector<PhysicsColliderState*>(s->members))
        if (c->body == s) DetachCollider(*c, false);
    m_bodyByObject.erase(b.gameObject());
    if (Transform* t = b.transform()) {
        auto it = m_tracked.find(t);
        if (it != m_tracked.end()) {
            it->second.body = nullptr;
            if (it->second.colliders.empty()) m_tracked.erase(it);
        }
        t->RemoveChangeTracking();
    }
    auto it = std::find_if(m_bodies.begin(), m_bodies.end(), [s](const auto& p) { return p.get() == s; });
    if (it != m_bodies.end()) {
        std::swap(*it, m_bodies.back());
        // This frees the state, so `s` must not be used below. The colliders are synchronised only
        // after this, when the body can no longer be found.
        m_bodies.pop_back();
    }
    // Its colliders stay in the scene as static ones.
    for (auto* c : below)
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
    // No constraint is made yet; the next Sync does it, so a joint may register before the bodies
    // it connects.
    m_jointsDirty = true;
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

// Bullet asks the overlap filter when a pair is created, not on later steps. Taking each body out
// and putting it back drops its old pairs and has them judged by the new matrix.
void PhysicsWorld::RefilterEverything() {
    m_appliedLayers = m_layers;
    m_jointsDirty = true;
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
    // layers() hands out a mutable reference, so edits arrive without notice and are found by
    // comparing with the matrix last applied.
    if (!(m_layers == m_appliedLayers)) RefilterEverything();
    // Only what changed: the tracked transforms that moved (or whose layer changed) and the colliders
    // whose shape changed.
    m_changed.clear();
    m_world.TakeChangedTransforms(m_changed);
    m_syncScratch.clear();
    for (Transform* t : m_changed) {
        // The pointer serves only as a lookup key, so a changed transform that is not tracked is
        // passed over without being read.
        const auto it = m_tracked.find(t);
        if (it == m_tracked.end()) continue;
        if (it->second.body) SyncBody(*it->second.body);
        for (PhysicsColliderState* c : it->second.colliders)
            m_syncScratch.push_back(c);
    }
    for (const Ref<Collider>& ref : m_changedColliders)
        if (Collider* c = ref.Get(); c && c->m_state && c->m_physics == this)
            m_syncScratch.push_back(c->m_state);
    m_changedColliders.clear();
    // Runs after all moved bodies have been handled. A collider that both moved and changed shape
    // is listed twice.
    for (PhysicsColliderState* c : m_syncScratch)
        SyncCollider(*c);
    // A full rebuild takes precedence, so a body that is both dirty and rescaled is not refitted
    // as well.
    for (auto& b : m_bodies)
        if (b->dirty)
            RebuildBody(*b);
        else if (b->rescaled)
            RefitBody(*b);
    m_retiredShapes.clear();
    for (const Ref<Collider>& ref : m_problems) {
        Collider* c = ref.Get();
        PhysicsColliderState* st = c && c->m_physics == this ? c->m_state : nullptr;
        // A problem that has been resolved since is dropped, and the reported flag keeps a
        // collider listed twice from being logged twice.
        if (!st || st->problem.empty() || st->reported) continue;
        Log::Error("mesh collider on '" + c->gameObject()->name() + "' " + st->problem);
        st->reported = true;
    }
    m_problems.clear();
    if (m_jointsDirty) {
        // Cleared before the loop, so a request raised while joints are synchronised survives for
        // the next Sync.
        m_jointsDirty = false;
        for (auto& j : m_joints)
            SyncJoint(*j);
    }
}

void PhysicsWorld::SyncTransforms() {
    // Does nothing during the Bullet step, when adding or removing objects would disturb the lists
    // Bullet is walking.
    if (!m_inStep) Sync();
}

// --- stepping -------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps;
    // isfinite then stops infinity.
    if (m_inStep || !(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync();
    // Taken before the solver runs, because after the step a bounce has already changed the
    // velocity.
    for (auto& b : m_bodies)
        b->preStepVelocity = b->body->isKinematic() ? glm::vec3(0.0f) : ToGlm(b->rb->getLinearVelocity());
    m_inStep = true;
    timespec before{};
    if (m_measureSimulation) clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    // Zero substeps makes Bullet advance by exactly dt in one step, with no accumulated remainder
    // or interpolation.
    m_dynamics->stepSimulation(dt, 0, dt);
    if (m_measureSimulation) {
        timespec after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        // The nanosecond part may be negative and still sums correctly: from 2 s 900000000 ns to 3
        // s 100000000 ns gives 1 − 0.8 = 0.2 s.
        m_simulationCpuSeconds += static_cast<double>(after.tv_sec - before.tv_sec) +
                                  static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
    }
    m_inStep = false;
    ReleaseSeparatedPairs();
    WriteBack();
    GatherContacts();
    ++m_stepCount;
}

void PhysicsWorld::WriteBack() {
    // Parents first: a child's world placement is set after its parent has moved.
    m_writeOrder.clear();
    for (auto& b : m_bodies) {
        // Sleeping bodies have not moved, so their transforms are not written and do not land on
        // the change list.
        if (!b->inWorld || b->body->isKinematic() || !b->rb->isActive()) continue;
        int depth = 0;
        // Counts every ancestor, not just those with bodies: a body at the root has depth 0, one
        // two levels down has depth 2.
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
        // Shortens the spin and keeps its axis: 14 rad/s with a limit of 7 is scaled by 0.5. A
        // zero spin never passes the test, so there is no division by zero.
        if (spin.length2() > maxSpin * maxSpin) rb.setAngularVelocity(spin * (maxSpin / spin.length()));
        const btTransform& pose = rb.getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
        // Bullet places a body by its centre of mass, the transform by the object's origin. With
        // com (0, 1, 0), no rotation and a Bullet origin of (5, 3, 0), the object goes to (5, 2,
        // 0).
        const glm::vec3 p = ToGlm(pose.getOrigin()) - q * s->com;
        // A pose that is not finite is dropped, leaving the transform at its last good placement.
        // Checking q.w is enough for NaN, which normalising spreads to all components.
        if (!Finite(p) || !std::isfinite(q.w)) continue;
        Transform* t = s->body->transform();
        t->SetPositionAndRotation(p, q);
        // Read back from the transform, because going through a parent can round the values; a
        // later comparison with the transform then finds no false move.
        s->lastPosition = t->position();
        s->lastRotation = t->rotation();
    }
    // Triggers riding on bodies follow them at the next synchronisation: their transforms moved with
    // the bodies, so they are on the change list.
}

}  // namespace engine
