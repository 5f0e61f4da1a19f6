#pragma once
// Rectangle moves, edge changes, an overlap test and random points. Rectangles are values:
// every operation returns a new one.
#include "engine/math/Rect.h"
#include "engine/math/RectOffset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vexa::Extensions::RectExtension {

[[nodiscard]] inline float GetRightSide(const eng::Rect& rect) { return rect.x + rect.width; }
[[nodiscard]] inline float GetRightSide(const eng::Rect& rect, float additionalValue) {
  return rect.x + rect.width + additionalValue;
}
// Treats x and y as the boxes' centres; strict, so touching boxes do not intersect.
[[nodiscard]] bool Intersect(const eng::Rect& rectA, const eng::Rect& rectB);
[[nodiscard]] inline bool isIntersect(const eng::Rect& rectA, const eng::Rect& rectB) {
  return Intersect(rectA, rectB);
}

[[nodiscard]] inline eng::Rect AddXY(eng::Rect r, float x, float y) {
  return {r.x + x, r.y + y, r.width, r.height};
}
[[nodiscard]] inline eng::Rect Add(eng::Rect r, eng::Vector3 position) {
  return AddXY(r, position.x, position.y);
}
[[nodiscard]] inline eng::Rect AddX(eng::Rect r, float x) { return AddXY(r, x, 0.f); }
[[nodiscard]] inline eng::Rect AddY(eng::Rect r, float y) { return AddXY(r, 0.f, y); }
[[nodiscard]] inline eng::Rect AddWidth(eng::Rect r, float width) {
  return {r.x, r.y, r.width + width, r.height};
}
[[nodiscard]] inline eng::Rect AddHeight(eng::Rect r, float height) {
  return {r.x, r.y, r.width, r.height + height};
}
// The named edge moved by the amount, the other three kept.
[[nodiscard]] eng::Rect AddXMin(eng::Rect r, float x);
[[nodiscard]] eng::Rect AddXMax(eng::Rect r, float x);
[[nodiscard]] eng::Rect AddYMin(eng::Rect r, float y);
[[nodiscard]] eng::Rect AddYMax(eng::Rect r, float y);
// The named edge set to the value, the other three kept.
[[nodiscard]] eng::Rect SetXMin(eng::Rect r, float x);
[[nodiscard]] eng::Rect SetXMax(eng::Rect r, float x);
[[nodiscard]] eng::Rect SetYMin(eng::Rect r, float y);
[[nodiscard]] eng::Rect SetYMax(eng::Rect r, float y);

// The mean of the left and right paddings.
[[nodiscard]] inline float GetHorizontalAverage(const eng::RectOffset& rectOffset) {
  return static_cast<float>(rectOffset.horizontal()) * 0.5f;
}

// A point drawn from the shared random source: x from [x, x + width], then y from
// [y, y + height], both ends included.
[[nodiscard]] eng::Vector2 RandomV2(const eng::Rect& r);
[[nodiscard]] eng::Vector3 RandomV3(const eng::Rect& r);

}  // namespace vexa::Extensions::RectExtension
