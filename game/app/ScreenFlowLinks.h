#pragma once

namespace game {

class GameFlowLinks;

// Hands the game controller the level-loop screens: the operations that fill the home, in-game,
// result and bonus-tip screens' inputs, the reward clocks, and the game controller's answers to
// what the screens ask (LevelFlow). GameWiring::Install calls it for every world it wires; calling it
// again puts the same operations back after something replaced them.
class ScreenFlowLinks {
public:
    static void Install(GameFlowLinks& links);
};

}  // namespace game
