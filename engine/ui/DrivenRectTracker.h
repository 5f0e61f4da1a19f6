#pragma once
// The record of which rectangle values a layout component drives (recorded only: nothing
// stops other code from writing them).
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class RectTransform;

enum class DrivenProperties : int {
  None = 0,
  AnchoredPositionX = 1 << 1,
  AnchoredPositionY = 1 << 2,
  AnchorMinX = 1 << 8,
  AnchorMinY = 1 << 9,
  AnchorMaxX = 1 << 10,
  AnchorMaxY = 1 << 11,
  SizeDeltaX = 1 << 12,
  SizeDeltaY = 1 << 13,
  PivotX = 1 << 14,
  PivotY = 1 << 15,
  Rotation = 1 << 16,
};
[[nodiscard]] constexpr DrivenProperties operator|(DrivenProperties a, DrivenProperties b) {
  return static_cast<DrivenProperties>(static_cast<int>(a) | static_cast<int>(b));
}

class DrivenRectTracker {
 public:
  struct Entry {
    Ref<Object> driver;
    Ref<RectTransform> rect;
    DrivenProperties properties = DrivenProperties::None;
  };

  void Add(Object* driver, RectTransform* rect, DrivenProperties properties);
  void Clear() { entries_.clear(); }
  // In the order recorded; one rectangle may have several entries.
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
  // The properties recorded for `rect` (all entries combined).
  [[nodiscard]] DrivenProperties DrivenOf(const RectTransform* rect) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace eng
