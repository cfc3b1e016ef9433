/*
 * Supplies the defaults shared by the things a shot can hit: delivering a stored bullet, finishing
 * the prop, and swapping its materials for a see-through one. DoBulletHit turns the stored bullet
 * and ray hit into a call to the virtual DoImpactForce, so a derived kind reacts by overriding
 * that. The material swap works from the snapshot in listLastRend, which must be taken while the
 * real materials are on.
 */
#include "game/enemies/PropController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/enemies/BulletController.h"

namespace game {

COLOSSUS_COMPONENT(PropController);

void PropController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("b_CanPenetrate", b_CanPenetrate);
    archive.Field("b_CanBroken", b_CanBroken);
    archive.Field("b_TimeScale", b_TimeScale);
    archive.Field("str_EffectName", str_EffectName);
    archive.Field("str_SoundName", str_SoundName);
    archive.Field("HitLayer", HitLayer);
    archive.Field("sRigidbody", sRigidbody);
    archive.Field("b_Destroy", b_Destroy);
}

void PropController::Start() {
    RememberRenderers();
}

void PropController::RememberRenderers() {
    listLastRend.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        listLastRend.emplace_back(engine::Ref<engine::RendererComponent>(r), r->sharedMaterials());
}

void PropController::DoBulletHit() {
    if (b_Destroy || b_CanBroken) return;
    // If the bullet is already gone there is no force or damage to read, so the hit is dropped.
    BulletController* bullet = sHitBullet.Get();
    if (!bullet) return;
    DoImpactForce(bullet->v3_Force, sRaycastHit.point, bullet->f_Damage, false, bullet->b_Cirt);
}

void PropController::DoImpactForce(const glm::vec3&, const glm::vec3&, int, bool, bool) {}

void PropController::DoHipShootImpactForce(const glm::vec3&, const glm::vec3&, int, int, bool) {}

void PropController::DoExplode(float, const glm::vec3&, float, engine::ForceMode) {}

void PropController::DoDestroy() {
    b_Destroy = true;
    gameObject()->world().Destroy(gameObject());
}

// Call this before AlphaTransparency: a snapshot taken while the see-through material is on would
// make RestTransparency put that one back.
void PropController::TransparencySet() {
    RememberRenderers();
}

void PropController::AlphaTransparency(const std::shared_ptr<engine::Material>& material) {
    for (auto& [renderer, mats] : listLastRend) {
        if (!renderer) continue;
        // The slot count is kept, so three remembered materials give three copies; a renderer with
        // none still gets one. The snapshot itself is not changed.
        renderer->SetSharedMaterials(
            std::vector<std::shared_ptr<engine::Material>>(mats.empty() ? 1 : mats.size(), material));
    }
}

void PropController::RestTransparency() {
    for (auto& [renderer, mats] : listLastRend)
        if (renderer) renderer->SetSharedMaterials(mats);
}

}  // namespace game
