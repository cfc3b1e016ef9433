#pragma once

#include "game/enemies/SignPointWalker.h"

namespace game {

// The sea creature: like the giant ape it travels a loop of marked points, but it only walks, idles
// and attacks (one of three variants, "i_Attack"), without jumps, lunges, roars or rages, and it stays
// at its fixed height while walking.
class CharacterSiren : public SignPointWalker {
protected:
    void StepPoint(SignPointAction& point, float step) override;
    bool KeepsHeight() const override { return true; }

private:
    float f_IdleWaitTime = 0;
};

}  // namespace game
