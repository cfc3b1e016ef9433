#pragma once

#include <functional>

#include "game/data/Seam.h"

namespace game {

// What the player view asks of the level being played and of the screen around it. The program's
// game controller answers it (installed into each world by the program's wiring); tests of the player
// install their own. Without one installed, or between levels, the questions answer "none" and the
// requests do nothing.
class PlayerLevel : public Seam<PlayerLevel> {
public:
    // The in-game screen's rocket and detonator buttons (GameController.HideRewardWeapon /
    // ShowRewardWeapon); nothing when the screen is not open.
    virtual void HideRewardWeapon() = 0;
    virtual void ShowRewardWeapon() = 0;
    // Slow motion of a followed shot (GameController.AnimatorBulletTimeStart / End).
    virtual void AnimatorBulletTimeStart(float timescale) = 0;
    virtual void AnimatorBulletTimeEnd() = 0;
    // Sets b_showAim on the health bar of every live character of the level (GetLiveCharacter).
    virtual void ShowAimOnLiveCharacters() = 0;
    // The detonator's air strike on the live characters; `onEnd` runs once when it is over, at once
    // when there is no strike to run.
    virtual void AirStrike(std::function<void()> onEnd) = 0;
    // Whether the level being played is a bonus level (the reward buttons hide there).
    virtual bool IsBonusLevel() const = 0;
    // Enemies left in the level (MapController.i_EnemyCount); 0 without a level.
    virtual int EnemyCount() const = 0;
    // One more shot through several giants (MapController.i_PenetrateTimes).
    virtual void AddPenetrateTimes() = 0;
    // The new-level test group is not A (GameController.en_abTestNewLevel).
    virtual bool NewLevelTest() const = 0;
};

}  // namespace game
