/*
 * Maps linear progress to eased progress with closed formulas and no stored state, so equal inputs
 * give equal results. EvaluateEase clamps the progress once and then picks the curve; the bounce,
 * elastic and flash shapes have helpers that rely on that clamp. The InOut curves squeeze an
 * accelerating half into t < 0.5 and a decelerating half into the rest, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of equal steepness, each shifted to its own low point. The first reaches 1 at t =
// 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t
// becomes about -0.0455, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p: the classic closed forms, written for t in (0, 1).
float InElastic(float t, float a, float p) {
    // The phase shift makes the sine equal 1/a at the end, so the amplitude cancels and the curve
    // lands on 1. It needs a >= 1, as asin has no value above 1.
    const float s = p / (2 * kPi) * std::asin(1 / a);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}
float OutElastic(float t, float a, float p) {
    const float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

float FlashCurve(Ease ease, float t, float overshoot) {
    // The default overshoot 1.70158 rounds to 2 strokes. Then t = 0.6 scales to 1.2, which is
    // stroke 1 with u = 0.2, and as odd strokes run backwards the linear result is 0.8.
    const int count = std::max(1, static_cast<int>(std::lround(overshoot)));
    const float scaled = t * static_cast<float>(count);
    int stroke = static_cast<int>(scaled);
    // At t = 1 this stays in the last stroke with u = 1 rather than opening another.
    if (stroke >= count) stroke = count - 1;
    float u = scaled - static_cast<float>(stroke);
    switch (ease) {
        case Ease::InFlash:
            u = u * u;
            break;
        case Ease::OutFlash:
            u = u * (2 - u);
            break;
        case Ease::InOutFlash:
            u = u < 0.5f ? 2 * u * u : -1 + (4 - 2 * u) * u;
            break;
        default:
            break;
    }
    return stroke % 2 == 0 ? u : 1 - u;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    // The clamp also keeps the square roots of the Circ curves from going negative.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Unset:
            return EvaluateEase(kDefaultEase, t, overshoot, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // Runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of
            // 0.9375.
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }
        // The exponential curves are pinned at their ends: the closed form only comes within 2^-10.
        case Ease::InExpo:
            return t <= 0 ? 0 : t >= 1 ? 1 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t <= 0 ? 0 : t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            const float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            const float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            // The ends are returned exactly, because the decaying sine still leaves a small
            // remainder there.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            const float a = std::max(1.0f, overshoot);
            if (ease == Ease::InElastic) return InElastic(t, a, period > 0 ? period : 0.3f);
            if (ease == Ease::OutElastic) return OutElastic(t, a, period > 0 ? period : 0.3f);
            // Each half runs on doubled time, so this period is measured against half of the
            // tween.
            const float p = period > 0 ? period : 0.45f;
            return t < 0.5f ? 0.5f * InElastic(2 * t, a, p) : 0.5f + 0.5f * (OutElastic(2 * t - 1, a, p));
        }
        case Ease::InBack:
            // Goes below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
            // An overshoot of 0 leaves a plain cubic.
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        }
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * (u * u * ((s + 1) * u - s));
            }
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InBounce:
            // The In form is the Out form turned around in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(ease, t, overshoot);
    }
    // Reached only by a number outside the enumerators, which then plays as linear.
    return t;
}

}  // namespace engine
