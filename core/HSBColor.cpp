/*
 * Converts colours between RGB and hue, saturation and brightness, and blends two of them. Hue is
 * stored as a fraction of a turn but worked out in degrees, in six sectors of 60. Black has no
 * meaningful hue or saturation and grey no meaningful hue, so both conversions and Lerp treat them
 * as special cases.
 */
#include "core/HSBColor.h"

#include <cmath>

#include "core/VexaLogger.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

namespace vexa {

std::string HSBColor::ToString() const {
  return "H:" + eng::text::ToString(h) + " S:" + eng::text::ToString(s) + " B:" + eng::text::ToString(b);
}

HSBColor HSBColor::FromColor(eng::Color colour) {
  const float r = colour.r;
  const float g = colour.g;
  const float bl = colour.b;
  const float mx = eng::Mathf::Max(r, eng::Mathf::Max(g, bl));
  const float mn = eng::Mathf::Min(r, eng::Mathf::Min(g, bl));
  // Black leaves early, because the saturation below divides by mx.
  if (mx <= 0.f) return {0.f, 0.f, 0.f, colour.a};
  const float d = mx - mn;
  float hue = 0.f;
  // Grey skips this block: d is 0 and would be a divisor, so hue and saturation both stay 0.
  if (mx != mn) {
    if (g == mx) {
      hue = (bl - r) / d * 60.f + 120.f;
    } else if (bl == mx) {
      hue = (r - g) / d * 60.f + 240.f;
    } else if (bl > g) {
      hue = (g - bl) / d * 60.f + 360.f;
    } else {
      hue = (g - bl) / d * 60.f;
    }
    if (hue < 0.f) hue += 360.f;
  }
  return {hue / 360.f, d / mx, mx, colour.a};
}

eng::Color HSBColor::ToColor(HSBColor hsb) {
  float r = hsb.b;
  float g = hsb.b;
  float bl = hsb.b;
  if (hsb.s != 0.f) {
    const float mx = hsb.b;
    const float d = hsb.b * hsb.s;
    const float mn = mx - d;
    // Within a sector one channel is mx, one is mn and the third slides between them. For h 0.25,
    // s 0.5, b 0.8: H is 90, d and mn are 0.4, so r = 0.4 + 30 * 0.4 / 60 = 0.6, g = 0.8 and bl =
    // 0.4.
    const float H = hsb.h * 360.f;
    if (H < 60.f) {
      r = mx;
      g = mn + H * d / 60.f;
      bl = mn;
    } else if (H < 120.f) {
      r = mn + (120.f - H) * d / 60.f;
      g = mx;
      bl = mn;
    } else if (H < 180.f) {
      r = mn;
      g = mx;
      bl = mn + (H - 120.f) * d / 60.f;
    } else if (H < 240.f) {
      r = mn;
      g = mn + (240.f - H) * d / 60.f;
      bl = mx;
    } else if (H < 300.f) {
      r = mn + (H - 240.f) * d / 60.f;
      g = mn;
      // 360 itself is included, so h = 1 gives the same red as h = 0; a larger hue falls through
      // to black.
      bl = mx;
    } else if (H <= 360.f) {
      r = mx;
      g = mn;
      bl = mn + (360.f - H) * d / 60.f;
    } else {
      r = 0.f;
      g = 0.f;
      bl = 0.f;
    }
  }
  return {eng::Mathf::Clamp01(r), eng::Mathf::Clamp01(g), eng::Mathf::Clamp01(bl), hsb.a};
}

HSBColor HSBColor::Lerp(HSBColor a, HSBColor b, float t) {
  const float u = eng::Mathf::Clamp01(t);
  float h = 0.f;
  float s = 0.f;
  // A black end borrows the other end's hue and saturation, so a fade from black changes
  // brightness only.
  if (a.b == 0.f) {
    h = b.h;
    s = b.s;
  } else if (b.b == 0.f) {
    h = a.h;
    s = a.s;
  } else {
    if (a.s == 0.f) {
      h = b.h;
    } else if (b.s == 0.f) {
      h = a.h;
    } else {
      // Wraps the difference into 0..360, then takes the shorter way. From 0.9 to 0.1 the
      // difference is -288, which wraps to 72; at u = 0.75 the hue is 324 + 54 = 378, brought back
      // to 18, so h = 0.05.
      float delta = (b.h - a.h) * 360.f;
      delta = eng::Mathf::Clamp(delta - eng::Mathf::Floor(delta / 360.f) * 360.f, 0.f, 360.f);
      if (delta > 180.f) delta -= 360.f;
      float hue = a.h * 360.f + delta * u;
      if (hue < 0.f) hue += 360.f;
      if (hue > 360.f) hue -= 360.f;
      h = hue / 360.f;
    }
    s = a.s + (b.s - a.s) * u;
  }
  return {h, s, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

void HSBColor::Test() {
  VexaLogger::Log("red: " + HSBColor(eng::Color::red).ToString());
  VexaLogger::Log("green: " + HSBColor(eng::Color::green).ToString());
  VexaLogger::Log("blue: " + HSBColor(eng::Color::blue).ToString());
  VexaLogger::Log("grey: " + HSBColor(eng::Color::grey).ToString());
  VexaLogger::Log("white: " + HSBColor(eng::Color::white).ToString());
  VexaLogger::Log("0.4, 1f, 0.84: " + HSBColor(eng::Color(0.4f, 1.f, 0.84f)).ToString());
  const eng::Color sample(164.f / 255.f, 82.f / 255.f, 84.f / 255.f);
  VexaLogger::Log("164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :" +
                  HSBColor(sample).ToColor().ToString());
}

}  // namespace vexa
