#pragma once
// Channel edits, colours from integer channels, random colours, hexadecimal text, a one-colour
// texture, an interpolation through white and NaN-tolerant equality. Every operation returns a
// new colour value.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace eng {
class Texture2D;
}

namespace vexa::ColorExtension {

[[nodiscard]] inline eng::Color SetRed(eng::Color c, float f) { return {f, c.g, c.b, c.a}; }
[[nodiscard]] inline eng::Color SetGreen(eng::Color c, float f) { return {c.r, f, c.b, c.a}; }
[[nodiscard]] inline eng::Color SetBlue(eng::Color c, float f) { return {c.r, c.g, f, c.a}; }
[[nodiscard]] inline eng::Color SetAlpha(eng::Color c, float f) { return {c.r, c.g, c.b, f}; }
// Not clamped.
[[nodiscard]] inline eng::Color AddRed(eng::Color c, float f) { return {c.r + f, c.g, c.b, c.a}; }
[[nodiscard]] inline eng::Color AddGreen(eng::Color c, float f) { return {c.r, c.g + f, c.b, c.a}; }
[[nodiscard]] inline eng::Color AddBlue(eng::Color c, float f) { return {c.r, c.g, c.b + f, c.a}; }
[[nodiscard]] inline eng::Color AddAlpha(eng::Color c, float f) { return {c.r, c.g, c.b, c.a + f}; }
[[nodiscard]] inline eng::Color32 SetAlpha32(eng::Color32 c, uint8_t f) { return {c.r, c.g, c.b, f}; }

// Channels divided by 255.
[[nodiscard]] eng::Color FromArgb(int32_t A, int32_t R, int32_t G, int32_t B);
[[nodiscard]] eng::Color FromRGB(int32_t r, int32_t g, int32_t b);

// r, g, b (and a) drawn in that order from the shared random source, each in 0..1.
[[nodiscard]] eng::Color Random();
[[nodiscard]] eng::Color RandomWithAlpha();

// r, g, b each x 255 truncated and written with at least two upper-case hex digits ("FF7F00").
[[nodiscard]] std::string ToHex(eng::Color c);

// A width x height texture of colour c, uploaded before it is returned.
[[nodiscard]] std::shared_ptr<eng::Texture2D> CreateImage(eng::Color c, int32_t width, int32_t height);

// a at t = 0, white at 0.5, b at 1, continuous in between.
[[nodiscard]] eng::Color LerpThroughWhite(eng::Color a, eng::Color b, float t);

// Channel-wise float equality in which two NaN values count as equal.
[[nodiscard]] bool IsSameAs(eng::Color lhs, eng::Color rhs);

}  // namespace vexa::ColorExtension
