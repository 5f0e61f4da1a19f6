#pragma once
// Where content sits in a rectangle: rows upper, middle, lower; columns left, centre, right.
#include "engine/meta/TypeOf.h"

namespace eng {

enum class TextAnchor : int {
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

ENG_ENUM(TextAnchor, "TextAnchor", UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
         LowerLeft, LowerCenter, LowerRight)

// The anchor's place along an axis as a fraction: horizontal 0 left .. 1 right; vertical
// 0 top .. 1 bottom (layout runs down from the top).
[[nodiscard]] constexpr float AnchorFraction(TextAnchor anchor, int axis) {
  const int v = static_cast<int>(anchor);
  return (axis == 0 ? v % 3 : v / 3) * 0.5f;
}

}  // namespace eng
