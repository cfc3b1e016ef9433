/*
 * Turns a hit on one object into a push on its rigidbody and a loosening of its muscle. The push
 * comes first and needs no ragdoll; the loosening goes from the muscle to its root and on to the
 * root's balance behaviour.
 */
#include "engine/rig/RagdollHitBroadcaster.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/rig/RagdollBalance.h"
#include "engine/rig/RagdollMuscle.h"
#include "engine/rig/RagdollRoot.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void RagdollHitBroadcaster::Hit(float unpin, const glm::vec3& force, const glm::vec3& point) {
    RagdollMuscle* muscle = GetComponent<RagdollMuscle>();
    Rigidbody* body = muscle ? muscle->body() : GetComponent<Rigidbody>();
    if (body && Finite(force)) {
        // The centre of mass stands in when the point is not finite or no collider belongs to the
        // body.
        glm::vec3 at = body->worldCenterOfMass();
        if (Finite(point)) {
            float best = INFINITY;
            for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>()) {
                // Child objects may carry colliders of other limbs, which belong to other bodies.
                if (c->attachedRigidbody() != body) continue;
                const glm::vec3 p = c->ClosestPoint(point);
                const float d = glm::length(p - point);
                if (d < best) {
                    best = d;
                    at = p;
                }
            }
        }
        body->AddForceAtPosition(force, at, ForceMode::Force);
    }
    if (!muscle) return;
    RagdollRoot* root = muscle->root();
    // A severed muscle has no root, so like a dead one it is only pushed.
    if (!root || root->isDead()) return;
    if (RagdollBalance* balance = root->balance()) balance->OnMuscleHit(*muscle, unpin);
}

COLOSSUS_COMPONENT(RagdollHitBroadcaster);

}  // namespace engine
