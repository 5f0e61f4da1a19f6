/*
 * Converts between float and byte colours, and gives them indexed channel access, text output and
 * byte blending. Float to byte goes through ToByte, which clamps and rounds, while byte blending
 * goes through WrapByte, which keeps the low 8 bits instead. The const index operators forward to
 * the mutable ones, so each type has a single range check.
 */
#include "engine/math/Color.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Color32.h"
#include "engine/text/NumberText.h"

namespace eng {

namespace {
// Clamping comes before scaling, so 2.0 gives 255 and not 510. 0.5 gives 127.5, which rounds to
// the even 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.f));
}
// C#-style narrowing of an int to a byte (keeps the low 8 bits).
uint8_t WrapByte(int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu); }
}  // namespace

Color::Color(Color32 c)
    : r(static_cast<float>(c.r) / 255.f),
      g(static_cast<float>(c.g) / 255.f),
      b(static_cast<float>(c.b) / 255.f),
      a(static_cast<float>(c.a) / 255.f) {}

Color::operator Color32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

float& Color::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
    default:
      throw IndexOutOfRange("Invalid Color index(" + std::to_string(index) + ")!");
  }
}
std::string Color::ToString() const {
  std::string out = "RGBA(";
  text::AppendFloat(out, r);
  out += ", ";
  text::AppendFloat(out, g);
  out += ", ";
  text::AppendFloat(out, b);
  out += ", ";
  text::AppendFloat(out, a);
  out += ')';
  return out;
}

// Casting away const works here because the mutable overload just selects a channel and writes
// nothing.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
    default:
      throw IndexOutOfRange("Invalid Color32 index(" + std::to_string(index) + ")!");
  }
}
uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  auto ch = [t](uint8_t from, uint8_t to) {
    // The difference is taken as int, so a falling channel gives a negative step: 200 to 100 at t
    // 0.25 is 175. With t 2, 200 to 250 reaches 300, which wraps to 44.
    const float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    return WrapByte(FloatToInt(v));
  };
  return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
}

}  // namespace eng
