#pragma once

namespace game {

class GameFlowLinks;

// Hands the home, win and game-controller screens the armoury's offers: the lent-weapon offer, the
// new-weapon offer, the ammunition-unlock offer and the lent-weapon purchase offer after a won level;
// and the weapon pages the workshop. Installed when the program
// starts; Install puts them back after something replaced them (tests reset the links).
class ArmouryLinks {
public:
    static void Install();
    // Installs only the openers nobody has installed (the home screen calls it when it wakes, so the
    // offers open even if the start-up installation was undone).
    static void InstallMissing();
    static void Install(GameFlowLinks& links);
};

}  // namespace game
