#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/Material.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class SmallHumanController;

// The body of a small human as the physics sees it: a hard contact raises ED_OnHit once (then it is
// emptied), which kills the human.
class SmallHumanCollision : public CommonInheritTool {
public:
    static constexpr float kDeadlyImpulse = 6.0f;

    // Read by the level: this human's death costs the city.
    bool b_LoseHp = false;
    engine::Ref<engine::SkinnedMeshRenderer> skin_Renderer;
    engine::ResourceRef<engine::Material> skin_MaterialBlack;
    engine::Ref<SmallHumanController> smallHumanController;
    engine::ED_Void ED_OnHit;

    // The skin turns burnt.
    void OnDie();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
