#pragma once

#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace engine {

class Object;
class Transform;

// How a rotation tween turns.
enum class RotateMode {
    Fast = 0,           // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360 = 1,  // each Euler angle runs from its current value to the given one: 0 -> 360 spins once
};

// How shake directions are drawn.
enum class ShakeRandomness {
    Full = 0,      // each new direction lies within `randomness` degrees of the reverse of the previous one
    Harmonic = 1,  // directions swing back and forth along the first drawn one
};

// Factory of tweens and sequences, and the kill switches. Every tween made here is running at once in
// the world of its target (the current world when it has none); keep the handle only to change it
// later. Durations are seconds; a duration of 0 applies the end in the first step.
//
// Transform tweens are bound to their transform (they die with it); value tweens take a getter, read
// once when the delay is over, and a setter; bind them with SetTarget to the object that owns the
// value (an opacity tween on a UI group: `Tweens::To(getter, setter, 0.0f, 0.3f).SetTarget(group)`).
// Default ease OutQuad; shakes and punches default to Linear.
class Tweens {
public:
    // --- values: float, int (rounded), vec2, vec3, vec4 (colours)
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);

    // --- transforms
    static Tween DOMove(Transform* transform, const glm::vec3& endWorld, float duration,
                        bool snapping = false);
    static Tween DOLocalMove(Transform* transform, const glm::vec3& endLocal, float duration,
                             bool snapping = false);
    static Tween DORotate(Transform* transform, const glm::vec3& endEulerWorld, float duration,
                          RotateMode mode = RotateMode::Fast);
    static Tween DOLocalRotate(Transform* transform, const glm::vec3& endEulerLocal, float duration,
                               RotateMode mode = RotateMode::Fast);
    static Tween DORotateQuaternion(Transform* transform, const glm::quat& endWorld, float duration);
    static Tween DOLocalRotateQuaternion(Transform* transform, const glm::quat& endLocal, float duration);
    // Local scale.
    static Tween DOScale(Transform* transform, const glm::vec3& endScale, float duration);
    static Tween DOScale(Transform* transform, float endScale, float duration) {
        return DOScale(transform, glm::vec3(endScale), duration);
    }
    // Moves to the end position while hopping `jumps` times, each arc rising `power` units above the
    // straight line (world y). The ease shapes the whole path.
    static Tween DOJump(Transform* transform, const glm::vec3& endWorld, float power, int jumps,
                        float duration, bool snapping = false);
    static Tween DOLocalJump(Transform* transform, const glm::vec3& endLocal, float power, int jumps,
                             float duration, bool snapping = false);
    // Shakes the local position / scale around its start value and comes back to it: vibrato × duration
    // swings (at least 2), each of `strength` per axis (fading out linearly with `fadeOut`), directions
    // drawn from the world's Random.
    static Tween DOShakePosition(Transform* transform, float duration, const glm::vec3& strength,
                                 int vibrato = 10, float randomness = 90, bool snapping = false,
                                 bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
    static Tween DOShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true,
                                 ShakeRandomness mode = ShakeRandomness::Full) {
        return DOShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping,
                               fadeOut, mode);
    }
    static Tween DOShakeScale(Transform* transform, float duration, const glm::vec3& strength,
                              int vibrato = 10, float randomness = 90, bool fadeOut = true,
                              ShakeRandomness mode = ShakeRandomness::Full);
    static Tween DOShakeScale(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true,
                              ShakeRandomness mode = ShakeRandomness::Full) {
        return DOShakeScale(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut, mode);
    }
    // Kicks the local position / scale by `punch` and springs back to the start: vibrato × duration
    // swings (at least 2), each reversed and scaled by `elasticity` (0 to 1), fading out to rest.
    static Tween DOPunchPosition(Transform* transform, const glm::vec3& punch, float duration,
                                 int vibrato = 10, float elasticity = 1, bool snapping = false);
    static Tween DOPunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                              float elasticity = 1);

    // An empty sequence to fill with Append / Join / Insert.
    static Sequence NewSequence();
    // A tween that does nothing but wait, then completes (a delayed call).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // --- kill switches, on the current world's tweens; see TweenRunner.
    static int Kill(const TweenId& id, bool complete = false);
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const TweenId& id);
};

}  // namespace engine
