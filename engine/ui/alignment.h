// Where a thing sits inside a box: nine positions from the top-left to the bottom-right corner.
// Texts align their lines with it and layout groups their children. Plain values.
#pragma once

namespace engine {

enum class Alignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// 0 at the left edge, 0.5 centred, 1 at the right edge.
constexpr float AlignmentAcross(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 at the top edge, 0.5 in the middle, 1 at the bottom edge: layouts run downwards.
constexpr float AlignmentDown(Alignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
