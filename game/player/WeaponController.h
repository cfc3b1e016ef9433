#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/TwoBoneIK.h"
#include "game/data/CommonInheritTool.h"
#include "game/data/WeaponTemplate.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

// The weapon of the first-person rig (b_Fps) or of a third-person holder. It mounts the weapon model,
// poses the arms on it through two-bone IK, swaps in the weapon's own animator controller, names the
// point bullets leave from, and turns the weapon animation's clip events into game actions. Firing
// starts from the animation: the shot frame calls DoShoting, which hands a first-person bullet to the
// player view (ED_DoShoting) or, for throw weapons, asks it for a predicted shot (ED_DoShootBullet).
//
// Clip events called directly on this component: DoShoting, CanShoot, ReloadEnd, EndChange, DoThrow,
// DoWinIK, DiscardWeapon. Through the rig's event relay it also answers "EndChange", "DoShoting" and
// "DoCameraJump" (the recoil camera jump exists only as a relay key).
class WeaponController : public CommonInheritTool {
public:
    static constexpr float kWeightTween = 0.1f;
    static constexpr const char* kAnimationFolder = "Entities/Animation/Fps/fps_";

    // One arm's pose from HandLocalData: local position and Euler angles (degrees).
    struct HandPose {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
    };
    // The left and right poses of a HandLocalData text of 12 comma-separated numbers (a number that
    // does not parse counts as 0); an arm whose six numbers are not all there has no pose.
    static std::array<std::optional<HandPose>, 2> ParseHandLocalData(const std::string& text);

    engine::Ref<engine::Transform> tran_fire_effect;
    engine::Ref<engine::Transform> tran_fire_effect_left;
    engine::Ref<engine::Transform> tran_fire_effect_right;
    engine::Ref<engine::Transform> tran_sight_bead;
    engine::Ref<engine::GameObject> go_WeaponPoint;
    engine::Ref<engine::TwoBoneIK> two_left;
    engine::Ref<engine::TwoBoneIK> two_right;
    engine::Ref<UGUIAnimationEvent> sAnimationEvent;
    engine::Ref<engine::Animator> an_Weapon;
    bool b_Fps = false;
    // Receives each first-person bullet's object (none when the pool had none).
    engine::ED_1Param<engine::GameObject*> ED_DoShoting;
    engine::ED_Void ED_DoCameraJump;
    engine::Ref<engine::GameObject> go_weapon;
    engine::Ref<engine::Rigidbody> rb_Weapon;
    WeaponTemplate::RowPtr temp_Weapon;
    bool b_left = false;
    bool b_CanShoot = true;
    bool b_Reload = true;
    bool b_Recordings = false;
    engine::ED_Void ED_DoShootBullet;

    // Looks the row up; a key without a row does nothing.
    void UpdateWeapon(const std::string& key);
    void UpdateWeapon(WeaponTemplate::RowPtr temp);

    // The current fire point; for "justin2" each read switches sides, left first after mounting.
    engine::Transform* FireEffect();
    // Sound, heavy haptic, and the bullet object from the pool (activated), or none.
    engine::GameObject* CreationBullet();

    // --- clip events
    void DoShoting();
    void CanShoot();
    void ReloadEnd();
    void EndChange();
    void DoThrow();
    void DoWinIK();
    void DiscardWeapon();

    bool OnMessage(std::string_view function, std::string_view argument) override;
    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Start() override;

private:
    static void TweenWeight(engine::TwoBoneIK* ik, float to);
    static void PoseArm(engine::TwoBoneIK* ik, const HandPose& pose);
};

}  // namespace game
