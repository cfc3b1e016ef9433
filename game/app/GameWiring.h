#pragma once

namespace engine {
class World;
}

namespace game {

// The composition root's wiring: installs into `world` the one implementation of every interface a
// lower floor of the game declares for what it asks of a higher one. The program calls it when it makes
// its world, before anything runs in it; tests of the game call the same function.
class GameWiring {
public:
    static void Install(engine::World& world);
};

}  // namespace game
