/*
 * Copies the look of one skinned renderer to another and binds it to the skeleton under the
 * target's parent, matching bones by name.
 */
#include "game/enemies/ChangeSkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(ChangeSkinnedMeshRenderer);

void ChangeSkinnedMeshRenderer::Fields(engine::FieldArchive& archive) {
    Component::Fields(archive);
    archive.Field("src", src);
    archive.Field("dest", dest);
}

void ChangeSkinnedMeshRenderer::Start() {
    if (src && dest) ReplaceSkinnedMeshNonOptimized(*src, *dest);
}

void ChangeSkinnedMeshRenderer::ReplaceSkinnedMeshNonOptimized(engine::SkinnedMeshRenderer& src,
                                                               engine::SkinnedMeshRenderer& dst) {
    dst.SetSharedMaterials(src.sharedMaterials());
    dst.SetSharedMesh(src.sharedMesh());
    dst.SetLocalBounds(src.localBounds());
    engine::Transform* parent = dst.transform()->parent();
    // The parent itself is compared before its descendants are searched, as it may be one of the
    // bones. A missing bone or a missing parent gives null.
    auto byName = [parent](engine::Transform* bone) -> engine::Transform* {
        if (!bone || !parent) return nullptr;
        if (parent->gameObject()->name() == bone->gameObject()->name()) return parent;
        return parent->FindDeep(bone->gameObject()->name());
    };
    // Skin weights refer to bones by index, so the list keeps the source's order and length. An
    // empty source bone 3 stays as an empty slot 3; dropping it would shift bone 4 and all later
    // ones.
    std::vector<engine::Ref<engine::Transform>> bones;
    for (const auto& bone : src.bones())
        bones.emplace_back(byName(bone.Get()));
    dst.SetBones(std::move(bones));
    dst.SetRootBone(byName(src.rootBone()));
}

}  // namespace game
