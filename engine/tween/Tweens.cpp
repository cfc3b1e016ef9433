/*
 * Builds the ready-made tweens. A value tween is a TweenCore with a capture closure that reads the
 * start value and an apply closure that writes the value for an eased progress; Start then binds
 * the owner and registers the core with a runner. The two closures share the start value through a
 * shared_ptr, as it is known only once the delay has passed. Sequences and delayed calls have
 * neither closure and use just the core's timing. A missing transform, getter or setter gives an
 * empty Tween.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {

float Snap(float v) {
    return std::round(v);
}
template <int N>
glm::vec<N, float> Snap(const glm::vec<N, float>& v) {
    return glm::round(v);
}

// Loops already done count as whole steps: from 2 to 6 with one loop before and eased 0.5 gives 2
// + 4 × 1.5 = 8. An eased value above 1 overshoots the end.
template <class T>
T Interpolate(const T& a, const T& b, float eased, int loopsBefore, bool snapping) {
    T v = a + (b - a) * (static_cast<float>(loopsBefore) + eased);
    if (snapping) v = Snap(v);
    return v;
}
// Works in double, as float cannot hold every int exactly, and rounds to the nearest: 0 to 10 at
// 0.26 gives 2.6 and so 3. The result is whole with or without snapping.
int Interpolate(int a, int b, float eased, int loopsBefore, bool) {
    const double v =
        static_cast<double>(a) + static_cast<double>(b - a) * (loopsBefore + static_cast<double>(eased));
    return static_cast<int>(std::lround(v));
}

std::shared_ptr<TweenCore> NewCore(float duration) {
    auto core = std::make_shared<TweenCore>();
    // A negative or NaN duration fails the test and becomes 0, which makes the tween finish on the
    // first step after its delay.
    core->duration = duration > 0 ? Time::Seconds(duration) : 0;
    return core;
}

// Without an owner nothing is bound here, so no freed object ends the tween, and it runs in the
// current world.
Tween Start(const std::shared_ptr<TweenCore>& core, const Object* owner) {
    if (owner) core->target = owner->Life();
    TweenRunner::For(owner).Add(core);
    return Tween(core);
}

bool Refuse(const Transform* transform, const char* what) {
    if (transform) return false;
    Log::Warning(std::string(what) + " without a transform; no tween made");
    return true;
}

// Rotation from a to b by `amount` turns of the shortest way (amount > 1 keeps turning: Incremental).
glm::quat Turn(const glm::quat& a, const glm::quat& b, float amount) {
    glm::quat delta = glm::inverse(a) * b;
    // A quaternion and its negative are the same rotation; a positive w picks the turn of at most
    // 180 degrees. From yaw 0 to yaw 270 that is 90 degrees the other way, and amount 0.5 covers
    // 45 of them.
    if (delta.w < 0) delta = -delta;
    const float angle = glm::angle(delta);
    if (angle < 1e-6f) return a;
    return glm::normalize(a * glm::angleAxis(angle * amount, glm::axis(delta)));
}

// A piecewise-linear path through offsets spaced evenly in time; the first and last are zero.
glm::vec3 AlongWaypoints(const std::vector<glm::vec3>& points, float t) {
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0) return glm::vec3(0);
    // With 5 points there are 4 segments: t = 0.6 gives x = 2.4, which is segment 2 at 0.4 of its
    // way. The clamp holds an overshooting ease inside the list, and the cap on k lets t = 1 end
    // on the last point.
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(x), segments - 1);
    return glm::mix(points[static_cast<std::size_t>(k)], points[static_cast<std::size_t>(k) + 1],
                    x - static_cast<float>(k));
}

// Vibrato counts swings per second: 10 over 0.5 seconds gives 5 segments. At least 2 are needed
// for one waypoint between the zero ends, and PunchOffsets divides by the count less one.
int SwingCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

std::vector<glm::vec3> ShakeOffsets(Random& random, float duration, const glm::vec3& strength, int vibrato,
                                    float randomness, bool fadeOut, ShakeRandomness mode) {
    const int n = SwingCount(vibrato, duration);
    std::vector<glm::vec3> points(static_cast<std::size_t>(n) + 1, glm::vec3(0));
    const glm::vec3 first = random.OnUnitSphere();
    glm::vec3 dir = first;
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            if (mode == ShakeRandomness::Harmonic) {
                dir = (i % 2 == 1) ? first : -first;
            } else {
                // Turns back and tilts by up to randomness degrees about an axis square to dir.
                // Parallel vectors have a zero cross product, which cannot be normalized, so the y
                // axis is tried next, and if dir is itself vertical the x axis serves.
                glm::vec3 axis = glm::cross(dir, random.OnUnitSphere());
                if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, glm::vec3(0, 1, 0));
                if (glm::length(axis) < 1e-4f) axis = glm::vec3(1, 0, 0);
                const float degrees = random.Range(-randomness, randomness);
                dir = glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * -dir;
            }
        }
        // The fade falls evenly towards the zero at the end: 0.8, 0.6, 0.4, 0.2 for n = 5.
        const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        points[static_cast<std::size_t>(i)] = dir * strength * fade;
    }
    return points;
}

std::vector<glm::vec3> PunchOffsets(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    const int n = SwingCount(vibrato, duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> points(static_cast<std::size_t>(n) + 1, glm::vec3(0));
    for (int i = 1; i < n; ++i) {
        // Dividing by n - 1 gives the first swing the full punch: for n = 5 the fade runs 1, 0.75,
        // 0.5, 0.25. Even waypoints go to the opposite side, scaled by elasticity; at 0 they only
        // come back to the start value.
        const float fade = static_cast<float>(n - i) / static_cast<float>(n - 1);
        points[static_cast<std::size_t>(i)] = punch * fade * (i % 2 == 1 ? 1.0f : -elasticity);
    }
    return points;
}

enum class Channel { Position, LocalPosition, LocalScale };

glm::vec3 Read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::LocalScale:
            return t.localScale();
    }
    return glm::vec3(0);
}
void Write(Transform& t, Channel c, const glm::vec3& v) {
    switch (c) {
        case Channel::Position:
            t.SetPosition(v);
            break;
        case Channel::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case Channel::LocalScale:
            t.SetLocalScale(v);
            break;
    }
}

// The raw t relies on Start binding the transform: TweenCore tests TargetGone before it runs
// either closure.
Tween VectorTween(Transform* t, Channel channel, const glm::vec3& end, float duration, bool snapping) {
    auto core = NewCore(duration);
    core->snapping = snapping;
    auto start = std::make_shared<glm::vec3>(0.0f);
    core->capture = [t, channel, start] { *start = Read(*t, channel); };
    // A shared_ptr here would make the core own itself and never be freed. Snapping is read
    // through the pointer at each step, so a change made after this call still counts.
    TweenCore* self = core.get();  // the closure lives inside the core
    core->apply = [t, channel, start, end, self](float e, int loops) {
        Write(*t, channel, Interpolate(*start, end, e, loops, self->snapping));
    };
    return Start(core, t);
}

Tween OffsetTween(Transform* t, Channel channel, float duration, bool snapping,
                  std::function<std::vector<glm::vec3>()> makeOffsets) {
    auto core = NewCore(duration);
    core->ease = Ease::Linear;
    core->snapping = snapping;
    struct State {
        glm::vec3 start{0};
        std::vector<glm::vec3> offsets;
    };
    auto state = std::make_shared<State>();
    // The offsets are made once, together with the start value, so further loops replay the same
    // path. It ends on a zero offset, which is why apply ignores the loop count.
    core->capture = [t, channel, state, makeOffsets = std::move(makeOffsets)] {
        state->start = Read(*t, channel);
        state->offsets = makeOffsets();
    };
    TweenCore* self = core.get();
    core->apply = [t, channel, state, self](float e, int) {
        glm::vec3 v = state->start + AlongWaypoints(state->offsets, e);
        if (self->snapping) v = glm::round(v);
        Write(*t, channel, v);
    };
    return Start(core, t);
}

Tween JumpTween(Transform* t, Channel channel, const glm::vec3& end, float power, int jumps, float duration,
                bool snapping) {
    auto core = NewCore(duration);
    core->snapping = snapping;
    auto start = std::make_shared<glm::vec3>(0.0f);
    core->capture = [t, channel, start] { *start = Read(*t, channel); };
    TweenCore* self = core.get();
    jumps = std::max(1, jumps);
    core->apply = [t, channel, start, end, power, jumps, self](float e, int loops) {
        glm::vec3 v = *start + (end - *start) * (static_cast<float>(loops) + e);
        // A hop is the parabola 4f(1 - f), 0 at both ends and 1 in the middle, so power is its
        // height: with 2 jumps, e = 0.25 gives f = 0.5, the top of the first. At e = 1 the arc
        // adds nothing.
        const float hops = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(jumps);
        const float f = hops - std::floor(hops);
        v.y += power * 4.0f * f * (1.0f - f);
        if (self->snapping) v = glm::round(v);
        Write(*t, channel, v);
    };
    return Start(core, t);
}

// Interpolates the three angles as plain numbers, so a turn from 0 to 720 goes round twice, where
// QuatTween would see no turn at all.
Tween EulerTween(Transform* t, bool world, const glm::vec3& endEuler, float duration) {
    auto core = NewCore(duration);
    auto start = std::make_shared<glm::vec3>(0.0f);
    core->capture = [t, world, start] { *start = world ? t->eulerAngles() : t->localEulerAngles(); };
    TweenCore* self = core.get();
    core->apply = [t, world, start, endEuler, self](float e, int loops) {
        const glm::vec3 v = Interpolate(*start, endEuler, e, loops, self->snapping);
        if (world)
            t->SetEulerAngles(v);
        else
            t->SetLocalEulerAngles(v);
    };
    return Start(core, t);
}

Tween QuatTween(Transform* t, bool world, const glm::quat& end, float duration) {
    auto core = NewCore(duration);
    auto start = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    core->capture = [t, world, start] { *start = world ? t->rotation() : t->localRotation(); };
    core->apply = [t, world, start, end](float e, int loops) {
        const glm::quat q = Turn(*start, end, static_cast<float>(loops) + e);
        if (world)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
    };
    return Start(core, t);
}

Random& RandomOf(const Transform* t) {
    return t->gameObject() ? t->gameObject()->world().random() : World::Current().random();
}

}  // namespace

// type_identity_t keeps the getter and setter out of type deduction, so T can come from endValue
// alone and lambdas convert to std::function.
template <class T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    if (!getter || !setter) {
        Log::Warning("value tween without a getter or setter; no tween made");
        return Tween();
    }
    auto core = NewCore(duration);
    auto start = std::make_shared<T>();
    core->capture = [getter = std::move(getter), start] { *start = getter(); };
    TweenCore* self = core.get();
    core->apply = [setter = std::move(setter), start, endValue, self](float e, int loops) {
        setter(Interpolate(*start, endValue, e, loops, self->snapping));
    };
    return Start(core, nullptr);
}

// The template is defined in this source file, so other files can link only the types instantiated
// here.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2,
                                     float);
template Tween Tweens::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3,
                                     float);
template Tween Tweens::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4,
                                     float);

Tween Tweens::DOMove(Transform* transform, const glm::vec3& endWorld, float duration, bool snapping) {
    if (Refuse(transform, "DOMove")) return Tween();
    return VectorTween(transform, Channel::Position, endWorld, duration, snapping);
}

Tween Tweens::DOLocalMove(Transform* transform, const glm::vec3& endLocal, float duration, bool snapping) {
    if (Refuse(transform, "DOLocalMove")) return Tween();
    return VectorTween(transform, Channel::LocalPosition, endLocal, duration, snapping);
}

Tween Tweens::DORotate(Transform* transform, const glm::vec3& endEulerWorld, float duration,
                       RotateMode mode) {
    if (Refuse(transform, "DORotate")) return Tween();
    if (mode == RotateMode::FastBeyond360) return EulerTween(transform, true, endEulerWorld, duration);
    return QuatTween(transform, true, Transform::EulerToQuat(endEulerWorld), duration);
}

Tween Tweens::DOLocalRotate(Transform* transform, const glm::vec3& endEulerLocal, float duration,
                            RotateMode mode) {
    if (Refuse(transform, "DOLocalRotate")) return Tween();
    if (mode == RotateMode::FastBeyond360) return EulerTween(transform, false, endEulerLocal, duration);
    return QuatTween(transform, false, Transform::EulerToQuat(endEulerLocal), duration);
}

Tween Tweens::DORotateQuaternion(Transform* transform, const glm::quat& endWorld, float duration) {
    if (Refuse(transform, "DORotateQuaternion")) return Tween();
    // Turn takes its angle from w, which holds only for a unit quaternion.
    return QuatTween(transform, true, glm::normalize(endWorld), duration);
}

Tween Tweens::DOLocalRotateQuaternion(Transform* transform, const glm::quat& endLocal, float duration) {
    if (Refuse(transform, "DOLocalRotateQuaternion")) return Tween();
    return QuatTween(transform, false, glm::normalize(endLocal), duration);
}

Tween Tweens::DOScale(Transform* transform, const glm::vec3& endScale, float duration) {
    if (Refuse(transform, "DOScale")) return Tween();
    return VectorTween(transform, Channel::LocalScale, endScale, duration, false);
}

Tween Tweens::DOJump(Transform* transform, const glm::vec3& endWorld, float power, int jumps, float duration,
                     bool snapping) {
    if (Refuse(transform, "DOJump")) return Tween();
    return JumpTween(transform, Channel::Position, endWorld, power, jumps, duration, snapping);
}

Tween Tweens::DOLocalJump(Transform* transform, const glm::vec3& endLocal, float power, int jumps,
                          float duration, bool snapping) {
    if (Refuse(transform, "DOLocalJump")) return Tween();
    return JumpTween(transform, Channel::LocalPosition, endLocal, power, jumps, duration, snapping);
}

Tween Tweens::DOShakePosition(Transform* transform, float duration, const glm::vec3& strength, int vibrato,
                              float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    if (Refuse(transform, "DOShakePosition")) return Tween();
    Random* random = &RandomOf(transform);
    // Runs at capture, after this call has returned, so the arguments are copied. The generator is
    // reached by pointer, and its numbers are drawn at that moment.
    return OffsetTween(transform, Channel::LocalPosition, duration, snapping, [=] {
        return ShakeOffsets(*random, duration, strength, vibrato, randomness, fadeOut, mode);
    });
}

Tween Tweens::DOShakeScale(Transform* transform, float duration, const glm::vec3& strength, int vibrato,
                           float randomness, bool fadeOut, ShakeRandomness mode) {
    if (Refuse(transform, "DOShakeScale")) return Tween();
    Random* random = &RandomOf(transform);
    return OffsetTween(transform, Channel::LocalScale, duration, false, [=] {
        return ShakeOffsets(*random, duration, strength, vibrato, randomness, fadeOut, mode);
    });
}

Tween Tweens::DOPunchPosition(Transform* transform, const glm::vec3& punch, float duration, int vibrato,
                              float elasticity, bool snapping) {
    if (Refuse(transform, "DOPunchPosition")) return Tween();
    return OffsetTween(transform, Channel::LocalPosition, duration, snapping,
                       [=] { return PunchOffsets(punch, duration, vibrato, elasticity); });
}

Tween Tweens::DOPunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato,
                           float elasticity) {
    if (Refuse(transform, "DOPunchScale")) return Tween();
    return OffsetTween(transform, Channel::LocalScale, duration, false,
                       [=] { return PunchOffsets(punch, duration, vibrato, elasticity); });
}

// The duration starts at 0 and Insert stretches it. The runner first advances the sequence in the
// next frame, which leaves the rest of this one for adding items, as Insert refuses them after the
// start. Left empty, it completes on that first step.
Sequence Tweens::NewSequence() {
    auto core = std::make_shared<TweenCore>();
    core->isSequence = true;
    core->ease = Ease::Linear;
    TweenRunner::For(nullptr).Add(core);
    return Sequence(core);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // A tween of zero duration with nothing to apply completes as soon as its delay is over, and
    // its onComplete is the callback. Without a delay that is in the next frame, not within this
    // call. A kill without complete drops the callback.
    auto core = NewCore(0);
    core->delay = delay > 0 ? Time::Seconds(delay) : 0;
    core->unscaled = ignoreTimeScale;
    core->onComplete = std::move(callback);
    return Start(core, nullptr);
}

// Searches the current world's runner only, so a tween started for an object in another world is
// not found.
int Tweens::Kill(const TweenId& id, bool complete) {
    return TweenRunner::For(nullptr).Kill(id, complete);
}
// Start registered the target's tweens with the runner of its own world, so that is the one to
// ask.
int Tweens::KillTarget(const Object* target, bool complete) {
    return TweenRunner::For(target).KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenRunner::For(nullptr).KillAll(complete);
}
bool Tweens::IsTweening(const TweenId& id) {
    return TweenRunner::For(nullptr).IsTweening(id);
}

}  // namespace engine
