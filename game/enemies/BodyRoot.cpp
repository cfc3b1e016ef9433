/*
 * Keeps a set of shards together as one falling body and then lets them go. LoadState strips the
 * children of their own rigid bodies, DoDrop frees the root, and Release gives each shard a body
 * again. Release does not test b_Stump itself; DoExplosion and OnCollisionEnter do, which keeps
 * the burst to one time.
 */
#include "game/enemies/BodyRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(BodyRoot);

void BodyRoot::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("go_ForceBody", go_ForceBody);
    archive.Field("rig", rig);
    archive.Field("lis_Shatter", lis_Shatter);
}

void BodyRoot::LoadState() {
    CommonInheritTool::LoadState();
    rig = GetComponent<engine::Rigidbody>();
    lis_Shatter.clear();
    engine::World& world = gameObject()->world();
    for (engine::Transform* child : transform()->children()) {
        // Without bodies of their own the shards move with the root's body until Release.
        if (auto* body = child->gameObject()->GetComponent<engine::Rigidbody>()) world.DestroyImmediate(body);
        lis_Shatter.emplace_back(child->gameObject());
    }
}

void BodyRoot::DoDrop() {
    // Keeping the world pose makes the piece fall from the spot where it was attached.
    transform()->SetParent(nullptr, true);
    gameObject()->SetActive(true);
    if (engine::Rigidbody* body = rig.Get()) body->SetIsKinematic(false);
}

void BodyRoot::DoExplosion(const glm::vec3& position) {
    if (b_Stump) return;
    Release(true, position);
}

void BodyRoot::Release(bool explode, const glm::vec3& position) {
    // Set before any shard starts to move, so a contact reported during the burst cannot start a
    // second one.
    b_Stump = true;
    for (const auto& ref : lis_Shatter) {
        engine::GameObject* shard = ref.Get();
        if (!shard || shard->IsDestroying()) continue;
        auto* body = shard->GetComponent<engine::Rigidbody>();
        // LoadState removed the children's bodies, so a new one is normally added here; one that
        // exists is reused.
        if (!body) body = shard->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(false);
        // Each shard must leave the root before the root is deactivated below, or it would be
        // hidden along with it.
        shard->transform()->SetParent(nullptr, true);
        shard->SetActive(true);
        if (explode) body->AddExplosionForce(5.0f, position, 5.0f, 0.0f);
    }
    gameObject()->SetActive(false);
}

void BodyRoot::OnCollisionEnter(const engine::Collision& collision) {
    if (b_Stump) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || other->layer() != kGroundLayer) return;
    // The position is a mere filler: without the explode flag Release does not read it, and the
    // shards simply fall.
    Release(false, glm::vec3(0.0f));
}

}  // namespace game
