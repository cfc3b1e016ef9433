#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/PathCart.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class SmallHumanCollision;

// A person in the streets: stands, runs along its path or rides an aircraft, reacts to the level's
// opening phases, and dies once (when it can die) from a hard contact, an explosion, its building or
// aircraft breaking, or the level's loss.
class SmallHumanController : public CommonInheritTool {
public:
    enum class SmallHumanAction : int { Run = 0, Fear = 1, IdleRun = 2, Trip = 3, Die = 4, None = 5 };

    SmallHumanAction en_SmallHumanAction = SmallHumanAction::Run;
    engine::Ref<engine::Animator> an_SmallHuman;
    engine::Ref<SmallHumanCollision> smallHumanCollision;
    engine::Ref<engine::PathCart> dollyCart;
    engine::Ref<engine::Rigidbody> rig_Human;
    engine::Ref<engine::Collider> c_Human;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::ParticleSystem> ps_tips;
    float f_MaxSpeed = 1;
    bool b_CanDie = true;
    engine::ED_Void ED_OnMoveEnd;
    std::string str_EffectName;
    std::string str_SoundName;
    bool b_StartMove = false;
    // The vehicle's animator on the cart, if any.
    engine::Ref<engine::Animator> an_Air;
    bool b_die = false;
    // Raised once when it dies; the level subscribes.
    engine::ED_Void ED_OnDieLoseHp;

    // The level's opening phases.
    void LookSmallHuman();
    void LookGiants();
    void EndMovieView();

    void StartMove();
    void StopMove();
    void DoAction(const std::string& trigger);
    void DoDie();
    void DoDie(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    void Update() override;

private:
    // The death every form shares; false (nothing done) when it cannot or did already die.
    bool DieCommon();
    void Ragdoll(bool limp);
};

}  // namespace game
