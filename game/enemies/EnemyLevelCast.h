#pragma once

namespace game {

// Installs the level's view of the enemy kinds and small humans (LevelCast) for the classes of this
// subsystem. Runs once when the program starts; calling it again installs the same operations.
class EnemyLevelCast {
public:
    static void Install();
};

}  // namespace game
