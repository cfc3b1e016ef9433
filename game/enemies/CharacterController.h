#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/physics/ForceMode.h"
#include "engine/rig/RagdollRoot.h"
#include "game/data/CommonInheritTool.h"
#include "game/enemies/BodyPart.h"

namespace engine {
class Mesh;
}

namespace game {

class HPHUD;
class PropGiantsBody;

// The shared base of every enemy: an animated giant whose body is an active ragdoll and whose
// shootable surface is split into body parts (PropGiantsBody). Hits reach the character through
// DropOutBody, which each kind overrides to lower its health, react and die.
//
// Death happens once: a character whose b_IsDie is set ignores every further death, so the health bar
// is recycled once and rewards are paid once.
class CharacterController : public CommonInheritTool {
public:
    static constexpr const char* kHudCanvas = "UICanva/2DHUDCanvas";
    static constexpr const char* kHudTemplate = "UI/Prefabs/HPHUD_Player";
    static constexpr float kKnockDownPause = 10.0f;
    // How much each lost limb slows a kind down.
    static constexpr float kLimbSlowDown = 0.025f;

    int f_Hp = 100;
    int f_MaxHp = 100;
    // Set by shot resolution while a followed shot is on its way, so that one shot is not counted twice.
    bool b_HitOnShoting = false;
    bool b_CanMove = false;
    // Set by the level controller when it releases a character it spawned itself.
    bool b_Start = false;
    bool b_IsDie = false;
    // A bonus target: its parts show the award hit effect.
    bool b_Award = false;
    engine::Ref<engine::Animator> an_CharacterAn;
    engine::ED_Void ED_OnDie;
    // Death effect (pool kind Effect) and death sound ("|||" variants).
    std::string str_EffectName;
    std::string str_SoundName;
    engine::Ref<engine::RagdollRoot> ragdollRoot;
    engine::ED_1Param<CharacterController*> ED_ActionComplete;
    std::vector<engine::Ref<PropGiantsBody>> s_PropGiantsBody;
    engine::Ref<HPHUD> sHPHUD;
    engine::Ref<engine::Transform> tran_HUD;
    bool b_CanKnockDown = true;
    int bulletCount = 0;
    float nullLandTime = 0;
    // Raised by every hit with the share of the full health that it takes.
    engine::ED_Void_F ED_OnHpChange;

    // --- the kinds' operations
    // The hook run at creation: f_MaxHp from f_Hp, and the health bar.
    virtual void OnCreate();
    // The hook run before the first frame (empty here).
    virtual void OnFirstFrame() {}
    // Shows the health bar's edge arrow; the kinds then let the character walk.
    virtual void StartMove();
    // An explosion reached the body.
    virtual void DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode);
    // A hit reached the body (`bodyPart` None when no part came off).
    virtual void DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3& force);
    virtual void CharacterDie(const glm::vec3& hitPos);
    virtual void CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode forceMode);

    void DoDie(const glm::vec3& pos) { CharacterDie(pos); }
    // Knock-down counting of hip-fire hits (see HitFeedback).
    HitFeedback HipShootHit(int times, bool drop);
    // No knock-downs for the next 10 s.
    void HipShootStoic();
    // Every body part turns into flying gold (an animation event of the character's clips calls it).
    void DoMeshGold();
    // Whether the hits have taken this limb off.
    bool LimbLost(BodyPart part) const;

    bool OnMessage(std::string_view function, std::string_view argument) override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Awake() override;
    void Start() override;
    // The death every kind shares: haptics, ED_OnDie (then emptied), effect, sound, b_IsDie. False, and
    // nothing done, when the character is already dead.
    bool BaseDie(const glm::vec3& hitPos);
    // Gives the health bar back to the pool and forgets it.
    void RecycleHud();
    // The authoring step every kind starts with: the body parts below the character, and its animator
    // where none is set.
    void FindPartsAndAnimator();
    // Marks the limb lost; true the first time, so the kind slows down once per limb.
    bool LoseLimb(BodyPart part);
    // The health step of a hit: a heavy haptic unless it kills, ED_OnHpChange with the share taken, the
    // health lowered, and death at zero. True while the character lives on.
    bool TakeDamage(int damage, const glm::vec3& hitPos);
    // Shows the health bar, if hidden, at the current health.
    void ShowHealth();

private:
    int m_stoicTimer = 0;
    std::array<bool, 10> m_lost{};
};

}  // namespace game
