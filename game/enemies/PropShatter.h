#pragma once

#include "game/data/GameLayers.h"
#include "game/enemies/PropController.h"

namespace game {

// One shard of a breakable prop's set, or a small standalone prop. Kinematic and still until it
// flies (once); then it shrinks away, or about one time in thirteen settles as still debris.
class PropShatter : public PropController {
public:
    static constexpr int kPropLayer = GameLayers::Breakable;
    static constexpr float kMinVolume = 0.001f;

    float f_Radius = 3;
    float f_Force = 5;
    bool b_Broken = false;

    void DoImpactForce(const glm::vec3& force, const glm::vec3& position, int f_Damage, bool loseHp,
                       bool cirt) override;
    void DoShatterFly(const glm::vec3& force, const glm::vec3& position);
    void DoShatterFly();
    void DoShatterExplosionFly(const glm::vec3& position, float force, engine::ForceMode forceMode);

    // Authoring: unit scale, a kinematic body whose mass is the mesh volume × the settings' f_force;
    // a shard of (nearly) no volume is switched off with an error.
    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

private:
    engine::Rigidbody* Body();
    // Moves the shard under the level it belongs to, so it goes with the level.
    void MoveUnderLevel();
    void StartCleanUp();
};

}  // namespace game
