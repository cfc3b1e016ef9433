#pragma once

namespace game {

// Hands the home and win screens the armoury's offers: the lent-weapon offer, the new-weapon offer and
// the ammunition-unlock offer; and the weapon pages the workshop (the game controller's lent-weapon
// purchase offer after a won level is installed with the level-loop screens, ScreenFlowLinks). The
// program's wiring (GameWiring::Install) calls Install for every world it wires; calling it again puts
// the same openers back after something replaced them.
class ArmouryLinks {
public:
    static void Install();
};

}  // namespace game
