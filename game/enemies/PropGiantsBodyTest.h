#pragma once

#include "game/enemies/PropGiantsBody.h"

namespace game {

// The body part of the alternative level layout: weighs, shows and passes on the damage like a body
// part, but never comes off.
class PropGiantsBodyTest : public PropGiantsBody {
public:
    void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                       bool cirt) override;
    void DoHipShootImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, int hitTimes,
                               bool cirt) override;
};

}  // namespace game
