#pragma once

#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class SmallHumanController;

// An aircraft in the city (a helicopter with people aboard): it flies as its path moves it until its
// first hard contact, then crashes once, burning and killing its passengers.
class PropAircraft : public CommonInheritTool {
public:
    static constexpr float kCrashImpulse = 6.0f;

    bool b_LoseHp = false;
    // The running effect (rotor wash), descendant "effect".
    engine::Ref<engine::GameObject> go_Effect;
    engine::Ref<engine::Rigidbody> rig_Rigidbody;
    // The mesh renderer "zhishengji02".
    engine::Ref<engine::MeshRenderer> render_Model;
    engine::ResourceRef<engine::Material> skin_MaterialBlack;
    // The people aboard.
    engine::Ref<SmallHumanController> smallHumanController;
    std::string str_EffectName;
    std::string str_SoundName;
    engine::ED_Void ED_OnHit;
    bool b_die = false;

    void DoDie();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
