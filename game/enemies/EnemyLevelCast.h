#pragma once

namespace game {

// Installs the level's view of the enemy kinds and small humans (LevelCast) for the classes of this
// subsystem. The program's wiring (GameWiring::Install) calls it for every world it wires; calling it
// again installs the same operations.
class EnemyLevelCast {
public:
    static void Install();
};

}  // namespace game
