/*
 * Builds colours from integers, random draws or a blend of two others, and turns a colour into hex
 * text or a filled texture. Channel values pass through without clamping; only the blend factor is
 * limited to 0..1.
 */
#include "core/Extensions/ColorExtension.h"

#include <cmath>

#include "engine/core/Convert.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Format.h"

namespace vexa::ColorExtension {

namespace {
// NaN never equals itself under ==, hence the second test.
bool SameChannel(float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); }

// A channel above 1 yields more than two digits: 2.0 becomes 510, written "1FE".
void AppendHex(std::string& out, float channel) {
  out += eng::text::ToString(eng::FloatToInt(channel * 255.f), "X2", eng::Culture::Invariant());
}
}  // namespace

eng::Color FromArgb(int32_t A, int32_t R, int32_t G, int32_t B) {
  // The cast comes before the division because integer division would turn values from 0 to 254
  // into 0.
  return {static_cast<float>(R) / 255.f, static_cast<float>(G) / 255.f, static_cast<float>(B) / 255.f,
          static_cast<float>(A) / 255.f};
}

eng::Color FromRGB(int32_t r, int32_t g, int32_t b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, 1.f};
}

eng::Color Random() {
  eng::Random& random = eng::Random::Shared();
  const float r = random.value();
  const float g = random.value();
  const float b = random.value();
  return {r, g, b, 1.f};
}

eng::Color RandomWithAlpha() {
  // Takes four draws where Random takes three, so swapping one for the other shifts what later
  // users of the shared source receive.
  eng::Random& random = eng::Random::Shared();
  const float r = random.value();
  const float g = random.value();
  const float b = random.value();
  const float a = random.value();
  return {r, g, b, a};
}

std::string ToHex(eng::Color c) {
  std::string out;
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::shared_ptr<eng::Texture2D> CreateImage(eng::Color c, int32_t width, int32_t height) {
  auto texture = std::make_shared<eng::Texture2D>(width, height);
  texture->Fill(c);
  texture->Apply();
  return texture;
}

eng::Color LerpThroughWhite(eng::Color a, eng::Color b, float t) {
  // Each half of t is stretched to a full 0..1 blend: t = 0.25 is halfway from a to white, t =
  // 0.75 gives 0.5, halfway from white to b.
  if (t < 0.5f) return eng::Color::Lerp(a, eng::Color::white, eng::Mathf::Clamp01(2.f * t));
  return eng::Color::Lerp(eng::Color::white, b, eng::Mathf::Clamp01(2.f * t - 1.f));
}

bool IsSameAs(eng::Color lhs, eng::Color rhs) {
  return SameChannel(lhs.r, rhs.r) && SameChannel(lhs.g, rhs.g) && SameChannel(lhs.b, rhs.b) &&
         SameChannel(lhs.a, rhs.a);
}

}  // namespace vexa::ColorExtension
