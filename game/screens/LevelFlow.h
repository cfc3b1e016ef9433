#pragma once

#include "game/data/Seam.h"

namespace game {

// What the level-loop screens ask of the game controller. The program's wiring installs into each
// world the one implementation, which asks the world's running game controller afresh on every
// question (every level reloads the scene), so a screen never calls into a freed controller. Without
// one installed, or between controllers, the screens behave as in a plain group-A game with no level
// running.
class LevelFlow : public Seam<LevelFlow> {
public:
    // The bonus-level test switch: the "BonusLevel" group is not A.
    virtual bool BonusLevelTestOn() const = 0;
    // Whether the level being played, or the one that just ended, is a bonus level.
    virtual bool IsAwardLevel() const = 0;
    // The "TimerTest" group: 0 A, 1 B, 2 C, 3 D, 4 E, 5 F.
    virtual int TimerTestGroup() const = 0;
    // `b_NoGame`: set while the level has ended or is being reloaded.
    virtual bool NoGame() const = 0;
    virtual void SetNoGame(bool value) = 0;
    // Reloads the level in a fresh scene.
    virtual void RestGame() = 0;
};

}  // namespace game
