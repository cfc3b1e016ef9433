#pragma once

namespace game {

// Hands the home and win screens the armoury's offers: the lent-weapon offer, the new-weapon offer and
// the ammunition-unlock offer; and the weapon pages the workshop (the game controller's lent-weapon
// purchase offer after a won level is installed with the level-loop screens, ScreenFlowLinks). Installed when the program
// starts; Install puts them back after something replaced them (tests reset the links).
class ArmouryLinks {
public:
    static void Install();
    // Installs only the openers nobody has installed (the home screen calls it when it wakes, so the
    // offers open even if the start-up installation was undone).
    static void InstallMissing();
};

}  // namespace game
