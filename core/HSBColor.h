#pragma once
// A hue-saturation-brightness colour: h is the hue as a fraction of the full turn, s, b and a
// in 0..1. Converts from and to the float colour; Lerp goes the shorter way round the hue circle.
#include <string>

#include "engine/math/Color.h"

namespace vexa {

struct HSBColor {
  float h = 0.f;
  float s = 0.f;
  float b = 0.f;
  float a = 0.f;

  HSBColor() = default;
  HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
  HSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1.f) {}
  explicit HSBColor(eng::Color colour) : HSBColor(FromColor(colour)) {}

  // "H:<h> S:<s> B:<b>" in the current culture's default float text; alpha is not shown.
  [[nodiscard]] std::string ToString() const;

  [[nodiscard]] static HSBColor FromColor(eng::Color colour);
  [[nodiscard]] static eng::Color ToColor(HSBColor hsbColor);
  [[nodiscard]] eng::Color ToColor() const { return ToColor(*this); }
  // t clamped to 0..1.
  [[nodiscard]] static HSBColor Lerp(HSBColor a, HSBColor b, float t);
  // Logs seven sample conversions.
  static void Test();
};

}  // namespace vexa
