#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/enemies/WalkingCharacter.h"
#include "game/level/SignPointAction.h"

namespace game {

class SmallHumanController;
class UGUIAnimationEvent;

// What the giant ape and the siren share: a loop of authored marked points ("SignPoint" with
// SignPointActions) walked in order, each telling what to do there; the giant's hit handling without
// laser, face or carried objects; a hit death that leaves the body whole or in pieces by the settings'
// f_RanerAllDestroy (bonus targets always fall apart). A character without points stays idle.
class SignPointWalker : public WalkingCharacter {
public:
    static constexpr const char* kSignPointName = "SignPoint";
    static constexpr const char* kJumpTween = "JumpTween";
    static constexpr float kDeathDelay = 0.7f;

    engine::Ref<engine::Transform> tran_SignPoints;
    std::vector<engine::Ref<SignPointAction>> lis_SignPointAction;
    engine::Ref<engine::ParticleSystem> effect_Roar;

    void StartMove() override;
    // Normally the point at i_NodeIndex, then the index advances; after a knock-down (`b_skip`) the
    // point it was heading for again, passing points marked b_Skip.
    void ToNextSignPoint(bool b_skip);
    void DropOutBody(BodyPart bodyPart, int damage, const glm::vec3& hitPos, const glm::vec3& force) override;
    void DropOutBody(float force, const glm::vec3& position, float radius, engine::ForceMode forceMode) override;
    void CharacterDie(const glm::vec3& hitPos) override;
    void CharacterDie(float force, const glm::vec3& hitPos, float radius, engine::ForceMode forceMode) override;

    // The giant's attack operations (WalkingCharacter) are the walker's too; nothing in its own
    // behaviour calls them.

    // Animation events.
    void PlayShake();
    void AttackComplete();
    void AnimatorComplete();
    virtual void DoPointAnimator();

    SignPointAction* CurrentPoint() const { return pointAction.Get(); }
    bool Waiting() const { return b_WaitCallback; }
    float WalkSpeed() const { return f_Speed; }

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void FixedUpdate() override;

    // The kind's behaviour at the current point, each physics step.
    virtual void StepPoint(SignPointAction& point, float step) = 0;
    // The first step of a knock-down.
    virtual void OnKnockedDown() {}
    // Binds the kind's animation events on the relay.
    virtual void BindEvents(UGUIAnimationEvent& relay);
    // A Walk or Run point: walk to it at its speed and, on arrival, wait and run its animation.
    void WalkToPoint(SignPointAction& point, float step);
    // True while still walking to `target`; false on arrival.
    bool MoveToPoint(const glm::vec3& target, float speed, float stopDic, float step);
    // The collision object of the last living small human of the point's list, or null.
    engine::Transform* PointHuman(const SignPointAction& point) const;
    // Whether walking keeps the body at its fixed height (the siren).
    virtual bool KeepsHeight() const { return false; }
    void SetBool(const char* name, bool value);
    void SetFloat(const char* name, float value);
    void Trigger(const char* name);

    engine::Ref<SignPointAction> pointAction;
    float f_Speed = 0;
    bool b_WaitCallback = false;
    bool b_fall = false;

private:
    void FallApart(bool explode, float force, const glm::vec3& hitPos, float radius, engine::ForceMode mode);
};

}  // namespace game
