/*
 * Keeps a shard still until something hits or pushes it, then lets physics carry it off and clears
 * it away. Each way of setting it flying first tests and sets b_Broken, so a shard flies once and
 * the sweep in DoImpactForce cannot come back to a shard that has already gone. LoadState prepares
 * the kinematic body and its mass beforehand; the flight methods fetch that body through Body(),
 * free it and start the clean-up timers.
 */
#include "game/enemies/PropShatter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshFilter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameSetting.h"
#include "game/enemies/EnemyFx.h"
#include "game/enemies/PropShatterMain.h"
#include "game/level/EnemyLevel.h"
#include "game/level/MapController.h"

namespace game {

COLOSSUS_COMPONENT(PropShatter);

void PropShatter::Fields(engine::FieldArchive& archive) {
    PropController::Fields(archive);
    archive.Field("f_Radius", f_Radius);
    archive.Field("f_Force", f_Force);
    archive.Field("b_Broken", b_Broken);
}

void PropShatter::LoadState() {
    PropController::LoadState();
    b_CanPenetrate = true;
    HitLayer = engine::PhysicsLayers::Mask(kPropLayer);
    // An inactive shard gets only the two settings above; its scale, body and mass stay as they
    // are.
    if (!gameObject()->activeSelf()) return;
    transform()->SetLocalScale(glm::vec3(1.0f));
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    sRigidbody = body;
    // A missing filter or mesh leaves the volume at 0, and a mesh wound inside out gives a
    // negative one, so both end in the error branch below.
    float volume = 0;
    if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh())
        volume = filter->sharedMesh()->SignedVolume();
    if (volume < kMinVolume) {
        engine::Log::Error(gameObject()->name() + ":     " + std::to_string(volume));
        gameObject()->SetActive(false);
        return;
    }
    body->SetMass(volume * GameSetting::Instance().f_force);
}

// Looks the body up again whenever the cached reference is empty, and returns null when the shard
// has none, so callers must test the result.
engine::Rigidbody* PropShatter::Body() {
    if (!sRigidbody) sRigidbody = GetComponent<engine::Rigidbody>();
    return sRigidbody.Get();
}

// The enemy level takes precedence. The map is tried only when there is no such level above the
// shard, and with neither the parent stays unchanged.
void PropShatter::MoveUnderLevel() {
    if (auto* level = GetComponentInParent<EnemyLevel>(true)) {
        if (engine::Transform* t = level->LevelTransform()) transform()->SetParent(t, true);
    } else if (auto* map = GetComponentInParent<MapController>(true)) {
        transform()->SetParent(map->transform(), true);
    }
}

// Draws the shard's fate: 4.7 of the 5.1 range shrinks away, and the remaining 0.4 / 5.1, about 8
// percent, stays as debris.
void PropShatter::StartCleanUp() {
    engine::Random& rng = gameObject()->world().random();
    const float draw = rng.Range(0.0f, 5.1f);
    // The timers can outlast the shard, so they hold a reference that each callback tests before
    // use.
    engine::Ref<PropShatter> self(this);
    if (draw <= 4.7f) {
        const float wait = rng.Range(0.0f, 2.0f);
        const float shrink = rng.Range(0.5f, 3.0f);
        EnemyFx::After(wait, this, [self, shrink] {
            if (!self) return;
            engine::Transform* t = self->transform();
            engine::Tweens::DOScale(t, t->localScale() * 0.1f, shrink).OnComplete([self] {
                if (self) self->gameObject()->world().Destroy(self->gameObject());
            });
        });
    } else {
        // Only the body and collider are destroyed here; the object itself stays visible but no
        // longer takes part in physics.
        EnemyFx::After(rng.Range(4.0f, 6.0f), this, [self] {
            if (!self) return;
            engine::World& world = self->gameObject()->world();
            if (auto* body = self->GetComponent<engine::Rigidbody>()) world.Destroy(body);
            if (auto* collider = self->GetComponent<engine::Collider>()) world.Destroy(collider);
            self->sRigidbody.Reset();
        });
    }
}

void PropShatter::DoShatterFly(const glm::vec3& force, const glm::vec3&) {
    if (b_Broken) return;
    b_Broken = true;
    StartCleanUp();
    engine::Rigidbody* body = Body();
    if (body) body->SetIsKinematic(false);
    MoveUnderLevel();
    // The body has to be non-kinematic by now, because a kinematic one ignores forces. The hit
    // position is unused: the push goes through the centre of mass.
    if (body) body->AddForce(force * 10.0f, engine::ForceMode::Force);
}

void PropShatter::DoShatterFly() {
    if (b_Broken) return;
    b_Broken = true;
    StartCleanUp();
    if (engine::Rigidbody* body = Body()) body->SetIsKinematic(false);
    MoveUnderLevel();
}

void PropShatter::DoShatterExplosionFly(const glm::vec3& position, float force, engine::ForceMode mode) {
    if (b_Broken) return;
    b_Broken = true;
    MoveUnderLevel();
    StartCleanUp();
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->AddExplosionForce(force, position, 10.0f, 0.0f, mode);
    }
}

void PropShatter::DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool, bool) {
    if (b_Broken) return;
    b_Broken = true;
    StartCleanUp();
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->AddForceAtPosition(force * f_Force, position, engine::ForceMode::VelocityChange);
    }
    // Breaking one neighbour may remove another's collider, so the hits are held as references and
    // tested again in the loop.
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine::Physics::OverlapSphere(position, f_Radius, HitLayer)) found.emplace_back(c);
    for (const auto& ref : found) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        if (auto* shard = go->GetComponent<PropShatter>()) {
            // DoShatterFly does not sweep further, so shards pass the shot on by one f_Radius
            // only.
            if (shard != this && !shard->b_Broken) shard->DoShatterFly(force, position);
        } else if (auto* main = go->GetComponent<PropShatterMain>()) {
            if (!main->b_Broken) main->DoImpactForce(force, position, f_Damage, true, false);
        }
    }
    EnemyFx::TapticLight();
    EnemyFx::Sound(str_SoundName);
    EnemyFx::Effect(str_EffectName, position, nullptr, 4.0f);
}

}  // namespace game
