/*
 * Looks up the other side of a contact through its refs, giving null when they yield nothing;
 * gameObject stays the collider's object even when the body sits on a parent.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (Rigidbody* body = rigidbody.Get()) return body->transform();
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
