#pragma once
#include <cstdint>

#include "core/StrippableAttribute.h"

namespace vexa {

// Marks a preloadable class with an order; nothing reads it.
struct PreloadAttribute : StrippableAttribute {
  int32_t Order = 0;

  PreloadAttribute() = default;
  explicit PreloadAttribute(int32_t order) : Order(order) {}
};

}  // namespace vexa
