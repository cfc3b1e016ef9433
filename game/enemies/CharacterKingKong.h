#pragma once

#include "game/enemies/SignPointWalker.h"

namespace game {

// The giant ape: walks or runs its marked points, jumps onto towers or to points, lunges, attacks the
// small humans listed at a point, and roars or rages on arrival.
class CharacterKingKong : public SignPointWalker {
public:
    // Animation events of its own.
    void DoJumpTower();
    void DoJumpPoint();
    void DoSuddenAttack();
    void PlayRoarEffect();
    void DoPointAnimator() override;

protected:
    void StepPoint(SignPointAction& point, float step) override;
    void OnKnockedDown() override;
    void BindEvents(UGUIAnimationEvent& relay) override;

private:
    void Jump(float duration);
};

}  // namespace game
