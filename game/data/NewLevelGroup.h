#pragma once

#include "game/data/Seam.h"

namespace game {

// Which new-level test group the running game plays (the remote "newlevel" switch the game controller
// reads when a level starts), for the settings' choice of scene styles. The program's wiring installs
// the game controller's answer; without one, or without a running controller, the group is A.
class NewLevelGroup : public Seam<NewLevelGroup> {
public:
    // 0 A, 1 B, 2 C, 3 D, 4 E, 5 F.
    virtual int Group() const = 0;
};

}  // namespace game
