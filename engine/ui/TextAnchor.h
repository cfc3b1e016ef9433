#pragma once

namespace engine {

// Where content sits inside a rectangle: text alignment, layout groups' child alignment.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 for left, centre, right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0, 0.5 or 1 for upper, middle, lower.
inline float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
