/*
 * Passes a body's contacts on to breakable props and to the camera shake, and tracks how long the
 * body has been without ground. Collisions and triggers share TouchProp, but only collisions can
 * shake, since the test needs an impulse. Update runs the ground check for b_border bodies and
 * kills the character through DoDie.
 */
#include "game/enemies/BodyCollision.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/EnemyHooks.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"

namespace game {

COLOSSUS_COMPONENT(BodyCollision);

void BodyCollision::Fields(engine::FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("b_needShake", b_needShake);
    archive.Field("b_border", b_border);
    archive.Field("sCharacter", sCharacter);
}

void BodyCollision::Awake() {
    // A character set in the stored fields wins; the parents are searched only when there is none.
    if (!sCharacter) sCharacter = GetComponentInParent<CharacterController>(true);
}

void BodyCollision::TouchProp(engine::GameObject& other) {
    if (other.layer() != kPropLayer) return;
    // The whole prop is looked up through the parents, the single piece on the touched object
    // itself, so one contact can set off both.
    if (auto* main = other.GetComponentInParent<PropShatterMain>(true)) main->DoShatterFly();
    if (auto* shard = other.GetComponent<PropShatter>()) shard->DoShatterFly();
}

void BodyCollision::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    TouchProp(*other);
    // The length of the impulse counts, whatever its direction: (0, 20, 20) is about 28.3 and
    // shakes, (0, 20, 10) is about 22.4 and does not.
    if (b_needShake && other->layer() == kGroundLayer && glm::length(collision.impulse) > kShakeImpulse) {
        EnemyFx::TapticLight();
        EnemyHooks::Shake(transform());
    }
}

void BodyCollision::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* go = other.gameObject()) TouchProp(*go);
}

void BodyCollision::Update() {
    if (!b_border) return;
    CharacterController* c = sCharacter.Get();
    if (!c || c->b_IsDie) return;
    // Starting 10 units up lets the ray still find ground when the body's origin has sunk a little
    // into it; the ray reaches 90 units below the origin.
    const glm::vec3 from = transform()->position() + glm::vec3(0, 10, 0);
    if (engine::Physics::Raycast(from, glm::vec3(0, -1, 0), 100.0f, engine::PhysicsLayers::Mask(kGroundLayer))) {
        // A single frame over ground restarts the count, so 2.9 s without ground followed by one
        // hit begins again at zero.
        nullLandTime = 0;
    } else {
        nullLandTime += engine::Time::Get().deltaTime();
        if (nullLandTime > kNoGroundLimit) c->DoDie(transform()->position());
    }
    c->nullLandTime = nullLandTime;
}

}  // namespace game
