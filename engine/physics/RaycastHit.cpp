/*
 * Looks up the weak collider handle on every call, so a stored hit whose collider is gone yields
 * null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    if (!c) return nullptr;
    // A body takes precedence here, whereas gameObject() returns the collider's own object.
    if (Rigidbody* body = c->attachedRigidbody()) return body->transform();
    return c->transform();
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

}  // namespace engine
