#pragma once

#include "game/ui/ParticleSystemTarget.h"

namespace game {

// The in-level coin flight (gold dropped by characters flies to the player view's gold target): the
// homing of ParticleSystemTarget with the count and position the template gives, and arrival sounds at
// most every 0.05 s.
class ParticleSystemFly : public ParticleSystemTarget {
public:
    // Prewarms and flies the particles to `end`.
    void Play(engine::Transform* end);

protected:
    float ArrivalInterval() const override { return 0.05f; }
};

}  // namespace game
