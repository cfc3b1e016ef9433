#pragma once

#include "game/enemies/PropController.h"

namespace game {

// A solid prop (a car, a kiosk, a lamp): a hit shows its effect and sound; nothing breaks.
class PropStatic : public PropController {
public:
    void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                       bool cirt) override;
};

}  // namespace game
