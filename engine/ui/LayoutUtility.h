#pragma once
// Sizes of a rectangle's layout elements along an axis (0 horizontal, 1 vertical): of the
// object's active, enabled elements the one of highest priority that has a value (>= 0)
// decides; the preferred size is at least the minimum size. Without elements: 0.
#include "engine/ui/RectTransform.h"

namespace eng::LayoutUtility {

struct Sizes {
  float min = 0.f;
  float preferred = 0.f;  // at least min
  float flexible = 0.f;
};
// All three in one pass over the object's elements.
[[nodiscard]] Sizes GetSizes(const RectTransform& rect, int axis);
[[nodiscard]] float GetMinSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetPreferredSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetFlexibleSize(const RectTransform& rect, int axis);
[[nodiscard]] inline float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
[[nodiscard]] inline float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
[[nodiscard]] inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
[[nodiscard]] inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
[[nodiscard]] inline float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
[[nodiscard]] inline float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
// Whether an element of the object asks to be left out of its parent's layout.
[[nodiscard]] bool IgnoresLayout(const RectTransform& rect);

}  // namespace eng::LayoutUtility
