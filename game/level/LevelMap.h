#pragma once

namespace engine {
class Object;
}

namespace game {

// What the in-game overlay reads from and asks of the level's scene controller, which implements it.
class LevelMap {
public:
    virtual ~LevelMap() = default;

    // The scene object or component whose life bounds this level: the overlay stops using the level
    // once it is gone.
    virtual const engine::Object* LevelObject() const = 0;
    // `i_TargetCount`.
    virtual int TargetCount() const = 0;
    // `b_award`: a bonus level.
    virtual bool IsAwardLevel() const = 0;
    // `AwardGameTime`: the bonus level's time limit in seconds (0 or less: none).
    virtual float AwardGameTime() const = 0;
    // The level's giants: giants, flyers, apes and sirens.
    virtual int GiantCount() const = 0;
    virtual void GameWin() = 0;
    virtual void GameLose() = 0;
};

}  // namespace game
