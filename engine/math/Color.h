/*
 * Holds an RGBA colour as four floats, with component-wise arithmetic, blending and conversions to
 * and from Vector4 and Color32. Arithmetic doesn't limit its results, so sums may pass 1 until the
 * conversion to Color32 clamps them. Equality goes through Vector4, while ExactlyEquals compares
 * the raw floats.
 */
#pragma once
// Float colour, channels nominally 0..1 (not clamped). == is approximate like Vector4.
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

// The conversion signatures need no more than this declaration. Including Color32.h here would be
// circular, since it includes this header; code that converts must include it itself.
struct Color32;

struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 0.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Without an alpha the colour is opaque, unlike a default-constructed Color, whose alpha is 0.
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.f) {}
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return {r, g, b, a}; }
  // Byte channels divided by 255.
  Color(Color32 c);  // NOLINT: implicit like the runtime's
  // Channels clamped to 0..1, times 255, rounded half-to-even.
  [[nodiscard]] operator Color32() const;  // NOLINT

  // Declared here and defined below the struct, because Color is still incomplete at this point
  // and can't be initialized as a constant.
  static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

  [[nodiscard]] float operator[](int index) const;
  float& operator[](int index);

  // Text form "RGBA(r, g, b, a)", each channel in the engine's default float text
  // (invariant, 7 significant digits): red is "RGBA(1, 0, 0, 1)".
  [[nodiscard]] std::string ToString() const;

  // The weights add up to 1, so an even grey keeps its value: (0.5, 0.5, 0.5) gives 0.5. Alpha
  // plays no part.
  [[nodiscard]] float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  [[nodiscard]] constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  [[nodiscard]] static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // Plain float comparison, so a colour with a NaN channel isn't equal even to itself.
  [[nodiscard]] constexpr bool ExactlyEquals(Color o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  // Alpha is multiplied too, so tinting with a half-transparent colour also halves the alpha.
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  // Being approximate, this relation isn't transitive, so it doesn't suit hashing or use as a key.
  // ExactlyEquals is the strict test.
  friend constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

inline constexpr Color Color::red{1.f, 0.f, 0.f, 1.f};
inline constexpr Color Color::green{0.f, 1.f, 0.f, 1.f};
inline constexpr Color Color::blue{0.f, 0.f, 1.f, 1.f};
inline constexpr Color Color::white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::black{0.f, 0.f, 0.f, 1.f};
// Green is 235/255 and blue is 4/255, so this differs from a pure (1, 1, 0).
inline constexpr Color Color::yellow{1.f, 0.921568632f, 0.0156862754f, 1.f};
inline constexpr Color Color::cyan{0.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::magenta{1.f, 0.f, 1.f, 1.f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color Color::clear{0.f, 0.f, 0.f, 0.f};

}  // namespace eng
