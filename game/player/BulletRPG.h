#pragma once

#include "engine/core/AnimationCurve.h"
#include "game/player/BulletPlane.h"

namespace game {

// The player's homing rocket (the "unfollow" sight): it leaves at half speed and speeds up by
// SpeedMult a second to f_Speed, rises along its lift curve during the first second, and turns every
// physics step towards its aim (curHitTarget's position, else curHitPos, which a new rocket leaves at
// the world origin and a reused one keeps from its last flight). Within kReach of the aim, or at its
// first contact, it explodes like the air-strike rocket, whose fields and recycling it shares.
class BulletRPG : public BulletPlane {
public:
    static constexpr float kReach = 2.0f;
    static constexpr float kFlameDelay = 0.3f;
    static constexpr float kLiftTime = 1.0f;

    // The lift over the first second, from 0 to 1: the fraction of the speed the rocket climbs at.
    engine::AnimationCurve _curve = LiftCurve();
    float _current = 0;
    float _speed = 0;
    glm::vec3 _dir{0.0f, 0.0f, 1.0f};

    // The default lift: up to the full climb at 0.3 s, level again at 1 s.
    static engine::AnimationCurve LiftCurve();

    void Shoot(const glm::vec3& v_Topoint) override;

    // The point the rocket flies at now.
    glm::vec3 AimPoint() const;

    void FixedUpdate() override;
    void Fields(engine::FieldArchive& archive) override;
};

}  // namespace game
