#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLayers.h"

namespace game {

// A tap-to-push tool for trying the giants' ragdolls: each press casts a ray from the main camera
// through the pointer, and a body part it meets is pushed along the ray (without damage) in a moment
// of near-stopped time that eases back to normal.
class RaycastShooterB : public engine::Component {
public:
    static constexpr float kReach = 100.0f;

    engine::LayerMask layers = engine::PhysicsLayers::kDefaultRaycast;
    float unpin = 10;
    float force = 10;

    void Fields(engine::FieldArchive& archive) override;

protected:
    void Update() override;
};

}  // namespace game
