/*
 * Keeps each Bullet rigid body matched to its scene object and carries out operations such as
 * forces, velocity changes and sleep. Bullet puts a body's origin at its centre of mass while a
 * transform has its own origin, so the code converts between them through `com`, the offset
 * MemberPoses computes in the body's unscaled frame. RebuildBody swaps the shape and re-adds the
 * body, RefitBody adjusts the existing shape in place, and SyncBody pushes transform moves into
 * the simulation. ApplyBodySettings runs after these shape and kind changes, because inertia and
 * sweep radius depend on the shape.
 */
#include "engine/physics/PhysicsWorld.h"

// Rigid bodies: their compound shapes, settings, placement and the operations on them.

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

void PhysicsWorld::RemoveBodyFromWorld(PhysicsBodyState& s) {
    // Done even for a body that is already out of the world, so the early return below must stay
    // after it.
    ForgetPackedPairs(s);
    if (!s.inWorld) return;
    m_dynamics->removeRigidBody(s.rb.get());
    s.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(PhysicsBodyState& s) {
    if (s.inWorld) return;
    // No layer is encoded in Bullet's group and mask here; the body is added with the default
    // group and a mask that accepts every group.
    m_dynamics->addRigidBody(s.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    if (s.body->isKinematic()) {
        // The forced variant is needed in both branches: Bullet's setActivationState refuses to
        // leave DISABLE_DEACTIVATION, so a body that used to be kinematic could otherwise never
        // fall asleep.
        s.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.rb->forceActivationState(ACTIVE_TAG);
        s.rb->activate(true);  // also restarts the time it must lie still before it sleeps
    }
    // Must follow addRigidBody, which may set the world's gravity on the body itself.
    ApplyBodySettings(*s.body);
}

// Updates member placements without taking the body out of the world. It keeps the shape objects
// already attached, so it suits changes of size or placement; a changed member list needs
// RebuildBody. With neither a direct shape nor a compound there is nothing to adjust, and it
// rebuilds.
void PhysicsWorld::RefitBody(PhysicsBodyState& s) {
    s.rescaled = false;
    if (!s.direct && !s.compound) {
        RebuildBody(s);
        return;
    }
    Rigidbody& b = *s.body;
    Transform* t = b.transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();
    std::vector<std::pair<glm::vec3, glm::quat>>& local = m_refitScratch;
    s.com = MemberPoses(s, local);
    if (s.direct) {
        // With a single member the weighted centre is that member's own centre, so its offset from
        // the body origin is zero.
        s.members[0]->localPosition = glm::vec3(0.0f);
        s.members[0]->localRotation = local[0].second;
    } else {
        const int n = s.compound->getNumChildShapes();
        for (std::size_t i = 0; i < s.members.size() && static_cast<int>(i) < n; ++i) {
            s.members[i]->localPosition = local[i].first - s.com;
            s.members[i]->localRotation = local[i].second;
            // Passing false skips the bounds update for each child; the single recalculation after
            // the loop covers them all.
            s.compound->updateChildTransform(static_cast<int>(i), ToBt(local[i].first - s.com, local[i].second),
                                             false);
        }
        s.compound->recalculateLocalAabb();
    }
    const btTransform pose = ToBt(bodyPos + bodyRot * s.com, bodyRot);
    s.rb->setWorldTransform(pose);
    s.rb->setInterpolationWorldTransform(pose);
    s.lastPosition = bodyPos;
    s.lastRotation = bodyRot;
    ApplyBodySettings(b);
    if (!b.isKinematic()) s.rb->activate(true);  // a resting piece that shrinks settles again
    // Refreshes the broadphase box now, since both the shape's size and the pose may have changed.
    if (s.inWorld) m_dynamics->updateSingleAabb(s.rb.get());
}

// Fills `local` with each member's pose in the body's frame, in member order, and returns their
// volume-weighted centre. The transform's scale is not divided out, so distances stay in world
// units. For example, volumes 1 and 3 at x = 0 and x = 4 give (0 + 12) / 4 = 3, and the callers
// then store the members at -3 and +1.
glm::vec3 PhysicsWorld::MemberPoses(const PhysicsBodyState& s, std::vector<std::pair<glm::vec3, glm::quat>>& local) {
    Transform* t = s.body->transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat inv = glm::conjugate(t->rotation());
    local.clear();
    local.reserve(s.members.size());
    glm::vec3 weighted(0.0f);
    float total = 0.0f;
    for (PhysicsColliderState* m : s.members) {
        glm::vec3 p;
        glm::quat q;
        m->collider->ShapePose(p, q);
        const glm::quat lq = inv * q;
        const glm::vec3 lp = inv * (p - bodyPos) + lq * m->shapeOffset;
        local.emplace_back(lp, lq);
        // The floor gives a member without volume a tiny weight, so the total is zero only when
        // there are no members.
        const float w = std::max(m->volume, 1e-9f);
        weighted += lp * w;
        total += w;
    }
    return total > 0.0f ? weighted / total : glm::vec3(0.0f);
}

void PhysicsWorld::RebuildBody(PhysicsBodyState& s) {
    s.dirty = false;
    s.rescaled = false;
    // Bullet's joint frames are measured from the centre of mass, which can move here.
    m_jointsDirty = true;
    Rigidbody& b = *s.body;
    Transform* t = b.transform();
    const glm::vec3 bodyPos = t->position();
    const glm::quat bodyRot = t->rotation();

    std::vector<std::pair<glm::vec3, glm::quat>> local;
    s.com = MemberPoses(s, local);
    s.layers = LayerBit(b.gameObject()->layer());
    s.objectLayer = b.gameObject()->layer();
    for (PhysicsColliderState* m : s.members) s.layers |= LayerBit(m->layer);

    // Read before the swap and written back after it, so a moving body that gains or loses a piece
    // keeps its motion.
    const btVector3 velocity = s.rb->getLinearVelocity();
    const btVector3 spin = s.rb->getAngularVelocity();
    RemoveBodyFromWorld(s);
    // The body still points at the old compound until setCollisionShape below, so it is kept alive
    // here and freed last. The move also leaves `compound` null, which RefitBody relies on to
    // recognise a body without one.
    std::unique_ptr<btCompoundShape> previous = std::move(s.compound);
    // A lone shape can serve as the body's shape only if it is unrotated, because Bullet gives the
    // shape the body's own rotation; its offset is absorbed by `com`. The size test comes first so
    // that `local[0]` exists.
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
            // The compound stores a plain pointer, so each member's shape must outlive its use
            // here.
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
        // Bullet treats zero mass as immovable: forces and contacts do not push the body.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet's empty shape cannot compute an inertia. It stays zero, which Bullet takes as no
        // rotational response to torque.
        if (rb.getCollisionShape() && rb.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            rb.getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
        rb.setMassProps(b.mass(), inertia);
    }
    rb.updateInertiaTensor();
    if (b.useGravity()) {
        // The flag stops Bullet from overwriting a body's gravity when it is added or when world
        // gravity changes. Gravity is set after the mass because Bullet stores it as a force
        // scaled by the current mass.
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(m_gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    // Bullet keeps (1 - damping)^dt of the velocity per step, so this mapping yields exp(-drag *
    // dt). A drag of 1 gives damping of about 0.632, leaving about 0.368 of the speed after one
    // second.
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
        // A step that moves the body farther than half its bounding radius is swept with a sphere
        // of that same size; a radius of 1 gives 0.5 for both.
        rb.setCcdMotionThreshold(radius * 0.5f);
        rb.setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
    // Only the kinematic bit is recomputed; the static bit, which setMassProps maintains from the
    // mass, is kept.
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
}

void PhysicsWorld::SetKinematic(Rigidbody& b) {
    PhysicsBodyState* s = b.m_state;
    if (!s) return;
    const bool inWorld = s->inWorld;
    // Bullet sorts bodies by kind when they are added, so the switch happens outside the world.
    RemoveBodyFromWorld(*s);
    s->releasedAtStep = b.isKinematic() ? PhysicsBodyState::kNeverReleased : m_stepCount;
    s->rb->setLinearVelocity(btVector3(0, 0, 0));
    s->rb->setAngularVelocity(btVector3(0, 0, 0));
    s->rb->clearForces();
    ApplyBodySettings(b);
    // The pose the simulation starts from is the transform's.
    Transform* t = b.transform();
    // Recording the pose here keeps the next SyncBody from taking it for a move.
    s->lastPosition = t->position();
    s->lastRotation = t->rotation();
    const btTransform pose = ToBt(s->lastPosition + s->lastRotation * s->com, s->lastRotation);
    s->rb->setWorldTransform(pose);
    s->rb->setInterpolationWorldTransform(pose);
    if (inWorld) AddBodyToWorld(*s);
    // Trigger colliders riding on it are re-filtered against the new kind of body.
    for (PhysicsColliderState* c : CollidersBelow(*b.gameObject()))
        if (c->body == s && !c->member) RefreshObjectFilter(*c);
    m_jointsDirty = true;
}

void PhysicsWorld::SyncBody(PhysicsBodyState& s) {
    Rigidbody& b = *s.body;
    // Only marks the body; the rebuild that refreshes its layers happens separately, even if the
    // pose check below returns early.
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
        // Moving both transforms makes this a teleport: the body's velocity is left unchanged.
        s.rb->setWorldTransform(pose);
        s.rb->setInterpolationWorldTransform(pose);
        s.rb->activate(true);
    }
    if (s.inWorld) m_dynamics->updateSingleAabb(s.rb.get());
}

// --- body operations --------------------------------------------------------------------------------

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& b) const {
    return b.m_state ? ToGlm(b.m_state->rb->getLinearVelocity()) : b.m_velocity;
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& b) const {
    return b.m_state ? ToGlm(b.m_state->rb->getAngularVelocity()) : b.m_angularVelocity;
}

void PhysicsWorld::SetVelocity(Rigidbody& b, const glm::vec3& v) {
    // Without a state nothing is stored, although Velocity then reads `m_velocity`.
    if (!b.m_state) return;
    b.m_state->rb->setLinearVelocity(ToBt(v));
    b.m_state->rb->activate(true);
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& b, const glm::vec3& w) {
    if (!b.m_state) return;
    glm::vec3 spin = w;
    const float maxSpin = b.maxAngularVelocity();
    // Keeps the axis and cuts the speed: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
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
    // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 on mass 2
    // becomes an impulse of 6, which adds 3.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b.mass();
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (atPoint) {
        // Bullet expects the offset from the centre of mass in world axes; a force off that centre
        // also turns the body.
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
        // A zero inverse inertia yields no torque on that component instead of a division by zero.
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
    // Undoes the `com` shift: origin (5, 3, 0), no rotation and `com` (0, 1, 0) give (5, 2, 0).
    // Without a state the outputs are left untouched.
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
        // Cleared first so that the body does not resume its old motion when woken.
        s->rb->setLinearVelocity(btVector3(0, 0, 0));
        s->rb->setAngularVelocity(btVector3(0, 0, 0));
        s->rb->setActivationState(ISLAND_SLEEPING);
    } else {
        s->rb->activate(true);
    }
}

}  // namespace engine
