/*
 * Checks conversion between UTF-8 and UTF-16 and the unit-based access to UTF-8 strings. Valid
 * text and lone surrogates must come back unchanged, while malformed bytes turn into U+FFFD.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf.h"

using namespace eng::text;

TEST(Utf, RoundTripsThroughUtf16) {
  for (std::string s : {"", "abc", "\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91", "\xf0\x9f\x98\x80 smile"}) {
    EXPECT_EQ(ToUtf8(ToUtf16(s)), s);
  }
  EXPECT_EQ(Utf16Length("\xf0\x9f\x98\x80"), 2u);
  EXPECT_EQ(Utf16Length("\xc3\xa9"), 1u);
}

TEST(Utf, LoneSurrogateSurvivesAndMalformedBytesBecomeReplacement) {
  std::u16string lone = {u'a', 0xD800, u'b'};
  std::string wtf8 = ToUtf8(lone);
  EXPECT_EQ(wtf8,
            "a\xed\xa0\x80"
            "b");
  // D800 is written as the three bytes ED A0 80 and read back as the same unit, so text cut inside
  // a pair survives a round trip.
  EXPECT_EQ(ToUtf16(wtf8), lone);

  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"\xff", u"\xFFFD"},
      {"a\xc3", u"a\xFFFD"},          // truncated two-byte form
      {"\xe2\x82", u"\xFFFD"},        // one maximal invalid run
      {"\xc0\xaf", u"\xFFFD\xFFFD"},  // overlong lead is invalid on its own
      {"\xf0\x9f\x98"
       "x",
       u"\xFFFDx"},
  };
  for (auto& c : cases) EXPECT_EQ(ToUtf16(c.in), c.out);
}

TEST(Utf, IndexesAndCutsByCodeUnits) {
  std::string s = "x\xf0\x9f\x98\x80y";  // x, pair, y
  EXPECT_EQ(Utf16At(s, 0), u'x');
  EXPECT_EQ(Utf16At(s, 1), 0xD83D);
  EXPECT_EQ(Utf16At(s, 3), u'y');
  EXPECT_EQ(Utf16Substring(s, 3), "y");
  // Two units are x and the first half of the pair, so D83D is left alone and becomes ED A0 BD.
  EXPECT_EQ(Utf16Substring(s, 0, 2), "x\xed\xa0\xbd");  // the lone high half
}
