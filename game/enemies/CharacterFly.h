#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/enemies/CharacterController.h"

namespace game {

class AnimatorCallBack;

// The winged flyer: takes off, flies from node to node of its path, hovers, closes its eye a few
// seconds, opens it and fires its eye laser, and flies on. Every hit that does not kill it knocks it
// out of the air; it gets up and takes off again, unless a wing is lost: then it walks from land point
// to land point and fires from the ground. An explicit ten-state machine drives it.
class CharacterFly : public CharacterController {
public:
    enum class ActionType : int {
        LandToNode = 0,
        LandToFly = 1,
        LandHover = 2,
        FlyToNode = 3,
        FlyIdle = 4,
        FlyHover = 5,
        FallDown = 6,
        GetUp = 7,
        LandClose = 8,
        FlyClose = 9,
    };

    bool b_Move = true;
    int i_FlyNodeIndex = 0;
    int i_LandNodeIndex = 0;
    float f_Speed = 0.1f;
    float f_FlySpeed = 0.1f;
    float f_Rot = 5;
    float f_SpeedSoomth = 1;
    float f_AttackRadius = 8;
    float f_AnSpeed = 1;
    // The height it climbs to.
    engine::Ref<engine::Transform> tran_flyTarget;
    engine::Ref<engine::Rigidbody> rg_Root;
    engine::Ref<AnimatorCallBack> animationEvent;
    engine::Ref<engine::CameraPath> node_path;
    engine::Ref<engine::CameraPath> hover_path;
    engine::Ref<engine::CameraPath> land_path;
    engine::Ref<engine::PathCart> node_Dolly;
    engine::Ref<engine::PathCart> hover_Dolly;
    engine::Ref<engine::PathCart> land_Dolly;
    std::vector<engine::Ref<engine::Rigidbody>> s_Rigidbody;
    engine::Ref<engine::Transform> tran_Body;
    float f_nodeSpeed = 0;
    float f_hoverSpeed = 0;
    float f_landSpeed = 0;
    ActionType actionType = ActionType::FlyIdle;
    float f_AttackTimeMax = 3;
    float f_AttackTime = 4;
    float f_FallDownTime = 6;
    float f_ActionSpeed = 1;
    float f_MoveStopDic = 3;
    float f_CloseEyeTime = 3;
    bool b_OnHit = false;

    void StartMove() override;
    void DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3& force) override;
    void DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode) override;
    void CharacterDie(const glm::vec3& hitPos) override;
    void CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode forceMode) override;

    bool WingLost() const;
    engine::Transform* AttackTarget() const { return tran_AttackPos.Get(); }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnFirstFrame() override;
    void FixedUpdate() override;

private:
    void SetBool(const char* name, bool value);
    void Trigger(const char* name);
    void GetRot(const glm::vec3& point, float step);
    void FollowHover(float nodeSpeed, float step);
    void StartLaser(bool onLand);
    void Go(ActionType next) { actionType = next; }

    engine::Ref<engine::Transform> tran_AttackPos;
    glm::vec3 vc_body{0.0f};
    glm::vec3 vec_attack{0.0f};
    glm::vec2 self{0.0f};
    glm::vec2 attack{0.0f};
    glm::vec3 vector{0.0f};
};

}  // namespace game
