#pragma once

namespace engine {

// The standard easing curves, in their usual order (designer data stores the numbers).
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The ease a tween gets when none is chosen (and what Unset stands for).
constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves; also the default for the Elastic amplitude and the Flash count.
constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress for a linear progress t in [0, 1] (values outside are clamped). Every curve
// maps 0 to 0 and 1 to 1, except the Flash family.
//
// `overshoot`: how far Back curves overshoot; the amplitude of Elastic curves (at least 1); for the
// Flash family the number of flashes, rounded (at least 1).
// `period`: the period of Elastic curves (0 picks 0.3, or 0.45 for InOutElastic); unused otherwise.
//
// The Flash family runs `count` strokes alternately towards 1 and back to 0 (so it ends at 1 for an odd
// count and at 0 for an even one; the default count 2 goes there and back). Each stroke is linear for
// Flash, accelerating for InFlash, decelerating for OutFlash, both for InOutFlash.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
