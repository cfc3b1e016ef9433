#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/rig/RagdollBalance.h"
#include "game/enemies/CharacterController.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace game {

class PropShatterMain;

// What the characters that walk on their legs share (the giant, the giant ape and the siren): the body
// that the animator moves, the ragdoll and its balance, the animation-event relay, the shatter props
// they carry, their walking and attack fields, and the authoring step that finds all of these below the
// character. The kinds add their own parts and behaviour.
class WalkingCharacter : public CharacterController {
public:
    // Health every walking kind starts with.
    static constexpr int kHealth = 110;

    std::vector<engine::Ref<PropShatterMain>> s_PropShatterMain;
    engine::Ref<engine::RagdollBalance> sBalance;
    engine::Ref<UGUIAnimationEvent> animationEvent;
    // The animator's transform: the body that moves.
    engine::Ref<engine::Transform> tran_Body;
    bool b_Move = true;
    int i_NodeIndex = 0;
    float f_Rot = 5;
    float f_SpeedSoomth = 1;
    float f_AttackRadius = 8;
    float f_AnSpeed = 1;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderer;

    // The attacks, with their triggers and limb rules: a slap ("t_slap_l"/"t_slap_r") or a pick-up
    // ("t_pick_l"/"t_pick_r") on both legs, by the first arm left; a kick or a fist drawn from those
    // the limbs still allow; a trample on both legs; the eye laser unless the head or both legs are
    // gone, when the character may attack again at once.
    void AttackFly();
    void AttackThrow();
    void AttackLand();
    void AttackHuman();
    void AttackLaser();
    void PlayAttackAnimation(const std::string& trigger);

    bool CanAttack() const { return b_CanAttack; }
    engine::Transform* AttackTarget() const { return tran_AttackPos.Get(); }

    // The authoring step: the shatter props and body parts below the character, its animator (enabled,
    // and its transform as the body), ragdoll, relay and balance where not set, and the full health.
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    // The creation step every walking kind shares: the skinned renderers below it and the animator's
    // speed. The kinds run it first.
    void OnCreate() override;
    // Turns the body towards `target` on the ground plane, by f_Rot × `step` of the way; the angle
    // still left, in degrees.
    float GetRot(const glm::vec3& target, float step);
    // The first steps of a death: the health bar goes back and the balance stops.
    void BeginDeath();
    // Switches off the outlines of the body.
    void HideOutlines();
    // The rocket's parts a fallen walker leaves, unless the reward rocket is already owned.
    static void LeaveRocketParts();
    // Forgets the shards of every shatter prop the character carries.
    void CleanShatters();

    // Binds `key` on `relay` to `method` of `self`; the call does nothing once `self` is gone.
    template <class Kind>
    static void Bind(UGUIAnimationEvent& relay, Kind* self, const char* key, void (Kind::*method)()) {
        engine::Ref<Kind> ref(self);
        relay.SetCallBackEvent(key, std::function<void()>([ref, method] {
            if (Kind* kind = ref.Get()) (kind->*method)();
        }));
    }

    engine::Ref<engine::Component> sMapController;
    engine::Ref<engine::Transform> tran_AttackPos;
    glm::vec3 vector{0.0f};
    float f_AttackTimeMax = 3;
    float f_AttackTime = 4;
    float f_ActionSpeed = 1;
    float f_MoveStopDic = 3;
    bool b_CanAttack = true;
    float f_BodyHight = 0;
    glm::vec3 Hight{0, 10, 0};
    float shader = 3;
};

}  // namespace game
