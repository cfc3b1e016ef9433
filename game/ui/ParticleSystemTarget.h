#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// Pulls the live particles of the particle system on its object to `Target` as their lives run out
// (the gold flight's coins fly to the gold counter). Every frame while the system is alive, each
// particle with at most `f_Time` seconds left moves towards the target by the fraction
// Clamp01((f_Time - remaining)^SpeedSmoothness × Speed). With `needFinishSound` the arrival sound
// "gold_collect" and a light haptic follow when the first homing particle arrives, debounced across the
// game under the key "playSound". When the system has died out, `ED_OnPlayEnd` is raised once and
// cleared.
class ParticleSystemTarget : public CommonInheritTool {
public:
    static constexpr int kMaxCoins = 500;
    static constexpr float kNoSound = 999;

    float f_Time = 0.8f;
    float Speed = 1;
    float SpeedSmoothness = 1;
    engine::Ref<engine::Transform> Target;
    bool needFinishSound = false;
    bool needFinishVibrate = false;
    engine::ED_Void ED_OnPlayEnd;
    engine::Ref<engine::ParticleSystem> currentParticleSystem;
    float finishSoundPlayTime = kNoSound;
    bool isAlive = false;

    // Plays "gold_get", places the system at `start`, holds at most min(count, 500) particles, emits
    // `count` per second, prewarms, and flies them to `end`.
    void Play(const glm::vec3& start, engine::Transform* end, int count);

    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void LateUpdate() override;
    // Seconds of real time between two arrival sounds across the game.
    virtual float ArrivalInterval() const { return 0.01f; }

private:
    std::vector<engine::Particle> m_buffer;
};

}  // namespace game
