#pragma once
// Four integer paddings of a rectangle (layout groups, insets): left, right, top, bottom.
#include <cstdint>

#include "engine/math/Rect.h"

namespace eng {

struct RectOffset {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;

  constexpr RectOffset() = default;
  constexpr RectOffset(int32_t left_, int32_t right_, int32_t top_, int32_t bottom_)
      : left(left_), right(right_), top(top_), bottom(bottom_) {}

  [[nodiscard]] constexpr int32_t horizontal() const { return left + right; }
  [[nodiscard]] constexpr int32_t vertical() const { return top + bottom; }

  // The rectangle grown (Add) or shrunk (Remove) by the paddings; y grows downwards from the
  // top edge as in a layout, so top moves yMax and bottom yMin.
  [[nodiscard]] constexpr Rect Add(Rect r) const {
    return Rect::MinMaxRect(r.xMin() - static_cast<float>(left), r.yMin() - static_cast<float>(bottom),
                            r.xMax() + static_cast<float>(right), r.yMax() + static_cast<float>(top));
  }
  [[nodiscard]] constexpr Rect Remove(Rect r) const {
    return Rect::MinMaxRect(r.xMin() + static_cast<float>(left), r.yMin() + static_cast<float>(bottom),
                            r.xMax() - static_cast<float>(right), r.yMax() - static_cast<float>(top));
  }

  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace eng
