#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshFilter.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/CharacterController.h"
#include "game/enemies/PropController.h"

namespace engine {
class Mesh;
}

namespace game {

class BodyRoot;
class PropShatterMain;

// One shootable body part of a character: it weighs the damage by where it was hit, shows the hit,
// keeps a small health of its own and, when that runs out, comes off the body as a loose piece of
// mesh (or a heap of ready-made shards, or flying gold), then hands the damage to its character.
// Once off (b_Stump) it has no active collider and ignores every further hit, explosion and drop.
class PropGiantsBody : public PropController {
public:
    static constexpr int kLoosePieceLayer = 21;
    static constexpr float kMuscleUnpin = 10.0f;
    static constexpr const char* kAwardEffect = "bullet_hit_character_Award";
    static constexpr const char* kHipEffect = "bullet_hit_character";
    static constexpr const char* kGoldEffect = "giants_meshgold";

    int f_BodyHp = 10;
    float f_AddForce = 8500;
    // When the part comes off, the pieces of its child parts hang on its own piece.
    bool b_AtParent = true;
    // The part turns into flying gold instead of a loose piece.
    bool b_PopupGold = false;
    BodyPart en_BodyPart = BodyPart::Body;
    // The ragdoll muscle of the same name under the character's ragdoll root.
    engine::Ref<engine::GameObject> go_ForceBody;
    engine::Ref<engine::Collider> co_Collider;
    engine::Ref<engine::SkinnedMeshRenderer> MeshRenderer;
    // The loose piece's mesh holder, once made.
    engine::Ref<engine::MeshFilter> HitMeshFilter;
    std::shared_ptr<engine::Material> material;
    engine::Ref<CharacterController> sPropCharacter;
    // Parts that come off together with this one (an arm's forearm and hand).
    std::vector<engine::Ref<PropGiantsBody>> propGiantsBodies;
    // Breakable props worn on the part, broken when it comes off.
    std::vector<engine::Ref<PropShatterMain>> propShatterMains;
    engine::Ref<engine::GameObject> go_ShatterRoot;
    engine::Ref<BodyRoot> bodyRoot;
    bool b_Shatter = false;
    std::vector<engine::Ref<engine::GameObject>> lis_Arrow;
    bool b_Stump = false;

    // damage × the part's multiplier, cut toward zero: Body 0.7; arms, thighs and wings 0.8; Head and
    // Eye 1.8; None unchanged.
    static int DamageCalculate(BodyPart part, int damage);
    int DamageCalculate(int damage) const { return DamageCalculate(en_BodyPart, damage); }

    void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                       bool cirt) override;
    void DoHipShootImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, int hitTimes,
                               bool cirt) override;
    void DoExplode(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode) override;
    // For a body part: only marks it finished.
    void DoDestroy() override;

    // The weighted damage is at least the character's health.
    bool CanKillGiants(int damage) const;
    bool CanKilled(const void* /*bullet*/) const { return true; }
    void AddArrow(engine::GameObject* arrow);
    // Comes off without a push (at the character's death); the piece's rigid body, or null.
    engine::Rigidbody* HitBody();
    // Comes off with a push and reports it to the character.
    void HitBodyForce(const glm::vec3& force, const glm::vec3& position, int damage);

    // Gold particles emitted from `mesh` placed like `place`, flying to the gold target.
    static void PopupMeshGold(const std::shared_ptr<engine::Mesh>& mesh, engine::Transform& place,
                              const engine::Object* owner);

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    CharacterController* Character() const { return sPropCharacter.Get(); }
    bool CharacterDead() const;
    void PlayHitSounds();
    // "@EyeShot" while the eyes are open, "@HeadShot" on the head.
    void ShowHeadTips();
    void ShowLimbTips();
    // The push of the part's muscle, scaled by `scale`.
    void PushMuscle(const glm::vec3& force, float scale);
    void DoHitFeedback(const glm::vec3& force, HitFeedback feedback);

    engine::GameObject* MeshTran();
    engine::Rigidbody* CreatBody(bool all, bool atParent);
    BodyRoot* CreatShatter(bool all, bool atParent);
    BodyRoot* ExplosionShatter();
};

}  // namespace game
