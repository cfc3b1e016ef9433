/*
 * Builds and removes the Bullet constraints behind the engine's joints. SyncJoint compares what a
 * joint asks for now with what its state was last built from, drops a constraint that no longer
 * fits and builds a new one once the needed bodies are in the simulation. Repeated calls change
 * nothing while everything still matches.
 */
#include "engine/physics/PhysicsWorld.h"

// Joints: constraints between bodies, made and remade as the bodies come and go.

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

// The world holds only a raw pointer, so the constraint is taken out before it is freed.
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
    // Tells a joint that was never connected, which is tied to the world, from one whose body is
    // gone; `other` is null in both cases.
    const bool wasBound = j.m_connectedBody.WasBound();
    Rigidbody* other = j.connectedBody();
    PhysicsBodyState* b = other ? other->m_state : nullptr;
    // A connected body that is gone or out of the simulation takes the joint with it.
    const bool want = a && a->inWorld && (other ? (b && b != a && b->inWorld) : !wasBound);
    // m_changed is cleared only when building, so a change made while the joint cannot exist is
    // not lost.
    if (s.constraint && (!want || s.a != a || s.b != b || j.m_changed)) RemoveJointConstraint(s);
    if (!want || s.constraint) return;
    j.m_changed = false;
    btRigidBody& ra = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform worldA = ra.getWorldTransform();
    const btTransform worldB = b ? rbB.getWorldTransform() : btTransform::getIdentity();
    if (auto* cj = ComponentType::Cast<CharacterJoint>(&j)) {
        Transform* t = j.transform();
        const glm::vec3 anchor = t->TransformPoint(cj->anchor());
        // The twist axis of a cone-twist joint is the frame's x: turn x onto the joint's axis.
        const glm::vec3 axisWorld = SafeNormalize(t->TransformDirection(cj->axis()));
        const glm::vec3 axis = glm::length(axisWorld) > 0.0f ? axisWorld : t->up();
        const glm::quat align = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform frameWorld = ToBt(anchor, align);
        // Both frames describe the same world frame, so the joint starts without error in the
        // current pose.
        const btTransform frameA = worldA.inverse() * frameWorld;
        const btTransform frameB = worldB.inverse() * frameWorld;
        auto cone = b ? std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB)
                      : std::make_unique<btConeTwistConstraint>(ra, frameA);
        const float swing = glm::radians(cj->swingLimit());
        cone->setLimit(swing, swing, glm::radians(cj->twistLimit()));
        s.constraint = std::move(cone);
    } else {
        const btTransform frameA = btTransform::getIdentity();
        // Holds the present relative pose: with unrotated bodies, A at x = 5 and B at x = 2,
        // frameB lies at x = 3.
        const btTransform frameB = worldB.inverse() * worldA;
        s.constraint = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
    }
    s.a = a;
    s.b = b;
    // Bullet's flag disables collision between the linked bodies, hence the negation.
    m_dynamics->addConstraint(s.constraint.get(), !j.enableCollision());
    // A sleeping body would not react to the new constraint.
    ra.activate(true);
    if (b) rbB.activate(true);
}

}  // namespace engine
