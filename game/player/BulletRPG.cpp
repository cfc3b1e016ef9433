/*
 * Steers a rocket towards a moving or fixed aim point. Shoot sets the start direction and half
 * speed; FixedUpdate then speeds up, adds lift, turns _dir, and calls the inherited Explosion once
 * the aim is near. The velocity is built before _dir turns, so a turn shows in the next step's
 * flight.
 */
#include "game/player/BulletRPG.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyFx.h"

namespace game {

COLOSSUS_COMPONENT(BulletRPG);

void BulletRPG::Fields(engine::FieldArchive& archive) {
    BulletPlane::Fields(archive);
    archive.Field("_curve", _curve);
    archive.Field("_current", _current);
    archive.Field("_speed", _speed);
    archive.Field("_dir", _dir);
}

engine::AnimationCurve BulletRPG::LiftCurve() {
    engine::AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.3f, 1.0f);
    curve.AddKey(1.0f, 0.0f);
    return curve;
}

void BulletRPG::Shoot(const glm::vec3& v_Topoint) {
    const glm::vec3 dir = EnemyFx::SafeNormalize(v_Topoint);
    // A zero direction falls back to the way the rocket faces, so that _dir gives it a heading.
    _dir = glm::length(dir) > 0 ? dir : transform()->forward();
    _speed = f_Speed * 0.5f;
    _current = 0;
    v3_Force = _dir * f_Force;
    b_Shoot = true;
    transform()->SetParent(nullptr, true);
    transform()->LookAt(transform()->position() + _dir);
    if (engine::Rigidbody* body = Body()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(_dir * _speed);
    }
    transform()->SetLocalScale(glm::vec3(1.0f));
    Later(kFlameDelay, [this] {
        // The rocket may be finished before the delay ends; without this test its flame and growth
        // would start on a spent object.
        if (b_BulletDestroy) return;
        if (Effect) Effect->SetActive(true);
        engine::Tweens::DOScale(transform(), 3.0f, 1.0f);
    });
    ArmLifetime();
}

glm::vec3 BulletRPG::AimPoint() const {
    return curHitTarget ? curHitTarget->position() : curHitPos;
}

void BulletRPG::FixedUpdate() {
    if (!b_Shoot || b_BulletDestroy) return;
    const float dt = engine::Time::Get().deltaTime();
    // Share of the turn taken in this step: 0.02 s gives 0.2, and steps of 0.1 s or more turn
    // fully.
    const float turn = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (_speed < f_Speed) _speed = std::min(f_Speed, _speed + SpeedMult * dt);
    glm::vec3 velocity = _dir * _speed;
    if (_current < kLiftTime) {
        _current = std::min(kLiftTime, _current + dt);
        // At the curve's peak of 1, with speed 20 and turn 0.2, this adds a climb of 4 units a
        // second.
        velocity.y += _curve.Evaluate(_current) * _speed * turn;
    }
    const glm::vec3 aim = AimPoint();
    const glm::vec3 here = transform()->position();
    const glm::vec3 toAim = EnemyFx::SafeNormalize(aim - here);
    if (glm::length(toAim) > 0) _dir = EnemyFx::SafeNormalize(glm::mix(_dir, toAim, turn));
    // Opposite directions can cancel out in the mix (at turn 0.5), which would leave no heading.
    if (glm::length(_dir) == 0) _dir = toAim;
    if (engine::Rigidbody* body = Body())
        body->SetVelocity(velocity);
    else
        transform()->Translate(velocity * dt, true);
    const glm::vec3 face = glm::length(toAim) > 0 ? aim : here + velocity;
    if (glm::length(face - here) > 1e-4f) transform()->LookAt(face);
    if (glm::distance(here, aim) < kReach) Explosion();
}

}  // namespace game
