/*
 * Holds what projectile kinds share: their archived fields, the area blast and the reaction to a
 * physical contact. The base moves nothing and removes nothing by itself; a kind overrides Shoot
 * and DestroyBullet and calls ExplodeArea and SharedContact from its own fuse and contact code.
 * Both helpers choose the effect by the components found on the object or its parents.
 */
#include "game/player/BulletController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropGiantsBody.h"
#include "game/enemies/PropShatter.h"
#include "game/enemies/PropShatterMain.h"
#include "game/enemies/SmallHumanCollision.h"
#include "game/enemies/SmallHumanController.h"

namespace game {

COLOSSUS_COMPONENT(BulletController);

void BulletController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("srigidbody", srigidbody);
    archive.Field("f_Speed", f_Speed);
    archive.Field("f_Force", f_Force);
    archive.Field("f_Damage", f_Damage);
    archive.Field("f_delayExplosionTime", f_delayExplosionTime);
    archive.Field("b_Cirt", b_Cirt);
    archive.Field("b_BulletDestroy", b_BulletDestroy);
    archive.Field("b_Penetrate", b_Penetrate);
    archive.Field("b_Shoot", b_Shoot);
    archive.Field("HitLayer", HitLayer);
    archive.Field("v3_Force", v3_Force);
}

void BulletController::Shoot(const glm::vec3&) {}

void BulletController::DestroyBullet() {
    // b_BulletDestroy is left alone; an override that must run only once sets it itself.
    curHitTarget.Reset();
}

void BulletController::ExplodeArea(const glm::vec3& position, float force, float radius,
                                   bool humansInsteadOfBodies) {
    // The effects below can destroy colliders found later in the list, so Refs are kept and dead
    // ones skipped.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine::Physics::OverlapSphere(position, radius, HitLayer)) found.emplace_back(c);
    for (const auto& ref : found) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        // The first match wins: a shard under a PropShatterMain is handled as a shard, and a
        // broken one is passed over without trying its parent.
        if (auto* shard = go->GetComponent<PropShatter>()) {
            if (!shard->b_Broken)
                shard->DoShatterExplosionFly(position, force, engine::ForceMode::VelocityChange);
        } else if (auto* main = go->GetComponentInParent<PropShatterMain>(true)) {
            if (!main->b_Broken) main->DoExplode(force, position, radius, engine::ForceMode::Force);
        } else if (humansInsteadOfBodies) {
            // In this mode a body part in reach is ignored, even when no human is found.
            if (auto* human = go->GetComponentInParent<SmallHumanCollision>(true))
                if (SmallHumanController* owner = human->smallHumanController.Get())
                    owner->DoDie(force, position, radius, engine::ForceMode::VelocityChange);
        } else if (auto* part = go->GetComponent<PropGiantsBody>()) {
            part->DoExplode(force, position, radius, engine::ForceMode::Impulse);
        }
    }
}

void BulletController::SharedContact(const engine::Collision& collision) {
    // The length of the whole impulse counts, not one axis: (0, 20, 20) is about 28 and sounds,
    // while exactly 25 does not.
    if (glm::length(collision.impulse) > kHardContactImpulse) EnemyFx::Sound("hit_build");
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    // The touched collider may be one piece of a whole prop, so the owner is looked up through the
    // parents; a shard must carry its own component.
    if (other->layer() == kWholePropLayer) {
        if (auto* main = other->GetComponentInParent<PropShatterMain>(true)) main->DoShatterFly();
    } else if (other->layer() == kShardLayer) {
        if (auto* shard = other->GetComponent<PropShatter>())
            shard->DoShatterExplosionFly(transform()->position(), 20.0f, engine::ForceMode::VelocityChange);
    }
}

}  // namespace game
