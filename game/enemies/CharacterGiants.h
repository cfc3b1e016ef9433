#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CameraPath.h"
#include "engine/rig/PathCart.h"
#include "game/data/GameLayers.h"
#include "game/enemies/WalkingCharacter.h"

namespace game {

class BulletGrenade;
class BulletLaser;
class EnemyLevel;
class SmallHumanController;

// How a giant moves (the names are the designers' own).
enum class GiantsMoveType : int {
    纯移动 = 0,                                // follow the authored path cart only
    直奔目标攻击 = 1,                          // go straight for a living small human and attack it
    按规定路线移动到终点寻找目标攻击 = 2,      // follow the path to its end, then behave as 1
    直接移动到一个坐标攻击标记坐标 = 3,        // walk to the next marked point, then attack the spot
    移动到目的地消失 = 4,                      // follow the path cart and vanish on arrival
};

// Which attack a giant makes when it stands in reach.
enum class GiantsAttackType : int {
    AttackAir = 0,        // slaps
    AttackThrow = 1,      // picks up a helicopter and throws it
    Attack = 2,           // fists or a kick
    AttackHuman = 3,      // tramples
    AttackLaser = 4,      // eye laser
    DriftAndLaser = 5,    // a drift, or the glowing laser
    AttackAndSprint = 6,  // sprints at its target from afar, else fists or a kick
};

// The humanoid giant: walks through the city along its path or at a small human, turns to face its
// target, stops in reach and attacks; every finished attack is reported to the level
// (ED_ActionComplete). Hits come in through DropOutBody; each lost limb slows it and disables the
// attacks that need that limb; any explosion kills it at once.
class CharacterGiants : public WalkingCharacter {
public:
    static constexpr int kGroundLayer = GameLayers::Ground;
    static constexpr float kDeathDelay = 1.2f;
    static constexpr const char* kThrown = "zhishengji";

    GiantsMoveType en_GiantsMoveType = GiantsMoveType::纯移动;
    GiantsAttackType en_GiantsAttackType = GiantsAttackType::AttackAir;
    engine::Ref<engine::Transform> effect_FootL;
    engine::Ref<engine::Transform> effect_FootR;
    engine::Ref<engine::Rigidbody> tran_Throw_r;
    engine::Ref<engine::Rigidbody> tran_Throw_l;
    engine::Ref<engine::PathCart> dollyCartFollow;
    engine::Ref<BulletLaser> sBulletLaser;
    engine::Ref<engine::Transform> tran_Eye;
    engine::Ref<engine::ParticleSystem> hitEffect;
    float f_Speed = 0.1f;
    engine::Ref<engine::Animator> an_FaceAn;
    bool b_Shatter = false;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> lis_HideSkinnedMesh;

    void StartMove() override;
    // The level orders a throw at `temporary` (the intro's "GiantsAttack").
    void DoAttack(engine::Transform* temporary);
    void DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3& force) override;
    void DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode) override;
    void CharacterDie(const glm::vec3& hitPos) override;
    void CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode forceMode) override;
    void PlayEffectFootR();
    void PlayEffectFootL();

    // Animation events (bound by name on the relay before the first frame).
    void PlayShake();
    void AttackComplete();
    void DoPickUpL();
    void DoPickUpR();
    void DoThrowL();
    void DoThrowR();
    void ReadyLaser();
    void DoSprint();
    void DoLaser();
    void EndShot();

    // --- state, for the level and tests
    engine::Transform* LaserMarker() const { return tran_Laser.Get(); }
    BulletGrenade* Carried() const;
    float AnimationSpeed() const { return m_fSpeed; }
    float AttackTime() const { return f_AttackTime; }
    float Glow() const { return shader; }

    void LoadState() override;
    bool OnMessage(std::string_view function, std::string_view argument) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void FixedUpdate() override;

private:
    float GroundHeight() const;
    // Moves to (x, f_BodyHight, z); false (and the giant dies) when a coordinate is not a number.
    bool PlaceBody(const glm::vec3& p, const std::string& tip);
    static float GroundDistance(const glm::vec3& a, const glm::vec3& b);
    // The attack countdown of move types 1 and 3; true when an attack started.
    bool CountDownAttack(float step);
    void DoAttackAction();
    void GodzillaAttack();
    void AttackWerwolf();
    void SetShader(float value);
    void TweenShader(float to, bool linear);
    void PickUp(bool left);
    void Throw(bool left);
    void RandomThrowPickup();
    void SetFace(const char* name, bool value);
    void SetLimb(BodyPart part);
    void StopLaserOnHit();
    void FallApart(bool explode, float force, const glm::vec3& hitPos, float radius, engine::ForceMode mode);
    // A living small human of the level it stands in (the level controller's choice), or null.
    SmallHumanController* FindLiveHuman() const;
    SmallHumanController* TargetHuman() const;

    float f_dollySpeed = 0;
    engine::Ref<engine::Transform> tran_Temporary;
    engine::Ref<engine::Transform> tran_Laser;
    engine::Ref<engine::CameraPath> m_markPath;
    glm::vec3 vec_attack{0.0f};
    float f_WaitTime = 1;
    bool b_dollyCartEnd = false;
    engine::Ref<SmallHumanController> AttackSmallHuman;
    float f_offect = 0.2f;
    glm::vec2 self{0.0f};
    glm::vec2 attack{0.0f};
    bool b_OnHit = false;
    engine::Ref<BulletGrenade> bulletController;
    engine::Ref<engine::FixedJoint> fixedJoint;
    engine::RigidbodyInterpolation m_savedInterpolation = engine::RigidbodyInterpolation::None;
    engine::RigidbodyConstraints m_savedConstraints = engine::RigidbodyConstraints::None;
    bool m_carrying = false;
    // The animator's "f_speed", kept here too so that walking does not depend on the controller.
    float m_fSpeed = 0;
    int m_hurtSerial = 0;
};

}  // namespace game
