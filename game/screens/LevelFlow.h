#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Component;
}

namespace game {

// What the level-loop screens ask of the game controller. The game controller implements it and
// installs itself for its world when it is created; the screens reach it through Current(), which
// yields null once the installing component is gone (every level reloads the scene), so a screen
// never calls into a freed controller. Without one installed the screens behave as in a plain
// group-A game with no level running.
class LevelFlow {
public:
    virtual ~LevelFlow() = default;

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

    // Installs `flow` for the current world for as long as `owner` lives; replaces an earlier one.
    static void Install(engine::Component& owner, LevelFlow& flow);
    // Removes the installed flow when it is `flow`.
    static void Uninstall(const LevelFlow& flow);
    // The flow answering when none is installed for the world (the game controller's own answers,
    // set when the program starts); null for none.
    static void SetFallback(LevelFlow* flow);
    static LevelFlow* Current();
};

}  // namespace game
