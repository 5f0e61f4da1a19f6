/*
 * Pins the results of the colour helpers and of the HSB colour type, down to exact float values in
 * nearly every check. Two overloads of one helper compare colours channel by channel, so a result
 * that is merely close fails. The random test hands the shared generator a script of numbers
 * before each draw, and the logging test opens its capture before the code under test runs, so
 * both depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Extensions/ColorExtension.h"
#include "core/HSBColor.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Texture2D.h"

using eng::Color;
using namespace vexa;

namespace {
// Uses EXPECT_EQ rather than EXPECT_FLOAT_EQ, so one rounding step of difference fails. A NaN
// channel would fail too, since NaN does not equal itself.
void ExpectExactly(Color actual, Color expected) {
  EXPECT_EQ(actual.r, expected.r);
  EXPECT_EQ(actual.g, expected.g);
  EXPECT_EQ(actual.b, expected.b);
  EXPECT_EQ(actual.a, expected.a);
}
// The type of the first argument picks the overload; a braced list as the second argument could
// build either colour type.
void ExpectExactly(HSBColor actual, HSBColor expected) {
  EXPECT_EQ(actual.h, expected.h);
  EXPECT_EQ(actual.s, expected.s);
  EXPECT_EQ(actual.b, expected.b);
  EXPECT_EQ(actual.a, expected.a);
}
}  // namespace

TEST(ColorExtension, ChannelEditsReturnNewColours) {
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  ExpectExactly(ColorExtension::SetAlpha(c, 1.f), {0.1f, 0.2f, 0.3f, 1.f});
  // The sum is not clamped: 0.1 + 1 stays 1.1.
  ExpectExactly(ColorExtension::AddRed(c, 1.f), {1.1f, 0.2f, 0.3f, 0.4f});
  // Alpha comes first in the argument list, and bytes are divided by 255, so 51 becomes 0.2.
  ExpectExactly(ColorExtension::FromArgb(255, 0, 51, 255), {0.f, 0.2f, 1.f, 1.f});
  ExpectExactly(ColorExtension::FromRGB(255, 0, 0), {1.f, 0.f, 0.f, 1.f});
  const eng::Color32 byteColour = ColorExtension::SetAlpha32({1, 2, 3, 4}, 200);
  EXPECT_EQ(byteColour, eng::Color32(1, 2, 3, 200));
}

// Each channel is scaled by 255 and cut toward zero: 0.5 gives 127.5 and so 7F, where rounding
// would give 80. Two digits are a minimum width, not a limit: -0.5 becomes -127, which is FFFFFF81
// as 32 bits, and 2 becomes 510, which is 1FE. Alpha adds no digits.
TEST(ColorExtension, ToHexTruncatesEachChannel) {
  struct Case {
    Color colour;
    const char* hex;
  } cases[] = {
      {{1.f, 0.5f, 0.f}, "FF7F00"},
      {{-0.5f, 0.f, 0.f}, "FFFFFF810000"},  // a negative channel gives eight digits
      {{2.f, 0.f, 1.f}, "1FE00FF"},         // a channel above 1 gives three
  };
  for (const Case& c : cases) EXPECT_EQ(ColorExtension::ToHex(c.colour), c.hex);
}

TEST(ColorExtension, RandomDrawsRedGreenBlueThenAlpha) {
  // Three numbers are enough here because alpha is a fixed 1; RandomWithAlpha below takes a fourth
  // draw. The numbers all differ, so a changed draw order shows up in the channels.
  eng::Random::Shared().Script({0.1, 0.2, 0.3});
  ExpectExactly(ColorExtension::Random(), {0.1f, 0.2f, 0.3f, 1.f});
  eng::Random::Shared().Script({0.1, 0.2, 0.3, 0.4});
  ExpectExactly(ColorExtension::RandomWithAlpha(), {0.1f, 0.2f, 0.3f, 0.4f});
}

TEST(ColorExtension, LerpThroughWhitePassesWhiteAtTheMiddle) {
  const Color a{1.f, 0.f, 0.f, 0.f};
  const Color b{0.f, 0.f, 1.f, 1.f};
  ExpectExactly(ColorExtension::LerpThroughWhite(a, b, 0.f), a);
  ExpectExactly(ColorExtension::LerpThroughWhite(a, b, 0.5f), Color::white);
  ExpectExactly(ColorExtension::LerpThroughWhite(a, b, 1.f), b);
  // The first half of the range runs from a to white, so 0.25 is halfway there: red stays 1, green
  // and blue climb from 0 to 0.5, and alpha climbs from 0 towards white's 1.
  ExpectExactly(ColorExtension::LerpThroughWhite(a, b, 0.25f), {1.f, 0.5f, 0.5f, 0.5f});
}

TEST(ColorExtension, IsSameAsCountsTwoNaNsAsEqual) {
  // A plain == on each channel would call these two different.
  EXPECT_TRUE(ColorExtension::IsSameAs({NAN, 0.f, 1.f, 1.f}, {NAN, 0.f, 1.f, 1.f}));
  EXPECT_FALSE(ColorExtension::IsSameAs({NAN, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}));
  // There is no tolerance: a gap of 0.001 in alpha alone makes the colours differ.
  EXPECT_FALSE(ColorExtension::IsSameAs({0.f, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 0.999f}));
}

TEST(ColorExtension, CreateImageFillsAndUploads) {
  const Color c{0.2f, 0.4f, 0.6f, 1.f};
  const auto texture = ColorExtension::CreateImage(c, 3, 2);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // An empty pixel list would let the loop below pass without checking anything, so the count of 3
  // * 2 is asserted first.
  ASSERT_EQ(texture->pixels().size(), 6u);
  for (const Color& p : texture->pixels()) ExpectExactly(p, c);
  EXPECT_TRUE(texture->isUploaded());
}

TEST(HSBColor, ConversionsGiveExactFloats) {
  ExpectExactly(HSBColor::FromColor(Color::red), {0.f, 1.f, 1.f, 1.f});
  // Hue is a fraction of a full turn, so blue at 240 degrees is stored as two thirds.
  ExpectExactly(HSBColor::FromColor(Color::blue), {240.f / 360.f, 1.f, 1.f, 1.f});
  ExpectExactly(HSBColor::FromColor(Color::grey), {0.f, 0.f, 0.5f, 1.f});
  // Black has no largest channel to divide by, so saturation is pinned to 0; alpha still carries
  // over.
  ExpectExactly(HSBColor::FromColor({0.f, 0.f, 0.f, 0.5f}), {0.f, 0.f, 0.f, 0.5f});
  ExpectExactly(HSBColor(1.f, 1.f, 1.f).ToColor(), Color::red);
  ExpectExactly(HSBColor::ToColor({0.f, 0.f, 0.25f, 0.5f}), {0.25f, 0.25f, 0.25f, 0.5f});
  ExpectExactly(HSBColor(240.f / 360.f, 1.f, 1.f).ToColor(), Color::blue);
  // A hue above 1 is not wrapped back to 0.5; the result is opaque black.
  ExpectExactly(HSBColor(1.5f, 1.f, 1.f).ToColor(), {0.f, 0.f, 0.f, 1.f});
}

TEST(HSBColor, LerpTakesTheShorterWayRound) {
  const HSBColor mid = HSBColor::Lerp({0.95f, 1.f, 1.f}, {0.05f, 1.f, 1.f}, 0.5f);
  // The hues lie 0.1 apart across the wrap, so halfway is 0.95 + 0.05 = 1, not 0.5, and it is not
  // folded back to 0.
  EXPECT_FLOAT_EQ(mid.h, 1.f);
  // A colour without brightness or saturation lends no hue.
  EXPECT_EQ(HSBColor::Lerp({0.3f, 0.f, 1.f}, {0.7f, 1.f, 1.f}, 0.5f).h, 0.7f);
  // The first colour has brightness 0, so the saturation comes from the second alone; a plain
  // blend would give 0.875.
  EXPECT_EQ(HSBColor::Lerp({0.3f, 1.f, 0.f}, {0.7f, 0.5f, 1.f}, 0.25f).s, 0.5f);
  // Alpha stops at 1 for a factor of 2, where an unclamped blend from 0 to 1 would reach 2.
  EXPECT_EQ(HSBColor::Lerp({0.3f, 1.f, 1.f, 0.f}, {0.4f, 1.f, 0.f, 1.f}, 2.f).a, 1.f);
}

TEST(HSBColor, TestLogsSevenSamples) {
  eng::LogCapture log;
  HSBColor::Test();
  // The full list is compared, so order, count and number format all matter. For the sixth sample
  // the channels span 0.4 to 1, giving saturation 0.6, and the hue is 120 + 60 * 0.44 / 0.6 = 164
  // degrees, or 0.4555556 of a turn.
  const std::vector<std::string> expected{
      "red: H:0 S:1 B:1",
      "green: H:0.3333333 S:1 B:1",
      "blue: H:0.6666667 S:1 B:1",
      "grey: H:0 S:0 B:0.5",
      "white: H:0 S:0 B:1",
      "0.4, 1f, 0.84: H:0.4555556 S:0.6 B:1",
      "164,82,84   .... 0.643137f, 0.321568f, 0.329411f  :RGBA(0.6431373, 0.3215686, 0.3294117, 1)",
  };
  EXPECT_EQ(log.AllTexts(), expected);
}
