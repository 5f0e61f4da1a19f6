/*
 * Stores an RGBA colour in four bytes, with exact equality, indexed access and blending. Lerp
 * limits t and passes it to LerpUnclamped, whose body is in Color.cpp together with the index
 * operators.
 */
#pragma once
// Colour with byte channels.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace eng {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

  [[nodiscard]] uint8_t operator[](int index) const;
  uint8_t& operator[](int index);

  // t clamped; each channel truncated toward zero.
  [[nodiscard]] static Color32 Lerp(Color32 x, Color32 y, float t) {
    // A t within 0..1 keeps the blend between the two bytes, so the wrap-around in LerpUnclamped
    // doesn't come into play.
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  [[nodiscard]] static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

}  // namespace eng
