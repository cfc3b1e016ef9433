/*
 * Relays a hard physics contact on the body to whoever subscribed to ED_OnHit, and swaps the skin
 * material when the owning controller reports the death.
 */
#include "game/enemies/SmallHumanCollision.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/SmallHumanController.h"

namespace game {

COLOSSUS_COMPONENT(SmallHumanCollision);

void SmallHumanCollision::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("b_LoseHp", b_LoseHp);
    archive.Field("skin_Renderer", skin_Renderer);
    archive.Field("skin_MaterialBlack", skin_MaterialBlack);
    archive.Field("smallHumanController", smallHumanController);
}

void SmallHumanCollision::LoadState() {
    CommonInheritTool::LoadState();
    smallHumanController = GetComponentInParent<SmallHumanController>(true);
    if (!skin_Renderer) {
        if (SmallHumanController* owner = smallHumanController.Get())
            skin_Renderer = owner->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    }
}

// The comparison is strict: an impulse of (0, 0, 6) has length 6 and is ignored, while (0, 4, 5),
// about 6.4, goes through.
void SmallHumanCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (glm::length(collision.impulse) <= kDeadlyImpulse) return;
    // Handlers run from a local copy after the member is emptied, so a contact arriving during the
    // call finds no subscribers.
    engine::ED_Void onHit = ED_OnHit;
    ED_OnHit.Clear();
    onHit.Invoke();
}

void SmallHumanCollision::OnDie() {
    if (engine::SkinnedMeshRenderer* skin = skin_Renderer.Get())
        if (auto black = skin_MaterialBlack.Get()) skin->SetSharedMaterial(black);
}

}  // namespace game
