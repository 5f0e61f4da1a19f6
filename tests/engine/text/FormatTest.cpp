/*
 * Pins the exact UTF-8 text produced for numbers and other arguments, mostly through tables of
 * value, format and expected text. ToString and AppendSigned format single values, and Format
 * places such texts into composite strings, so the number rules tested first also hold inside its
 * items. Most calls pass their culture explicitly; the last test instead relies on the current
 * culture, which must still be invariant when it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

using eng::Culture;
using eng::text::Format;
using eng::text::FormatArg;
using eng::text::ToString;

namespace {

const Culture& Inv() { return Culture::Invariant(); }
const Culture& Hu() { return Culture::Get("hu-HU"); }
const Culture& Us() { return Culture::Get("en-US"); }
// U+00A0 in UTF-8, the Hungarian group separator. An ordinary space in an expected text would not
// match.
const std::string kNbsp = "\xc2\xa0";

// The expected texts are owned strings because many are joined with kNbsp at run time; a pointer
// into such a temporary would dangle.
struct DoubleCase {
  double value;
  const char* format;
  std::string invariant;
  std::string hungarian;
};

}  // namespace

TEST(Format, DoubleFormatsInInvariantAndHungarian) {
  // N without a digit count gives two decimals, and P multiplies by 100, so 0.125 becomes 12.5. A
  // negative currency amount takes parentheses in the invariant culture but a minus sign in the
  // Hungarian one.
  const DoubleCase cases[] = {
      {1234.5678, "F2", "1234.57", "1234,57"},
      {1234.5678, "N", "1,234.57", "1" + kNbsp + "234,57"},
      {-1234.5678, "N", "-1,234.57", "-1" + kNbsp + "234,57"},
      {-0.5, "N0", "-1", "-1"},
      {1234567.891, "N1", "1,234,567.9", "1" + kNbsp + "234" + kNbsp + "567,9"},
      {1234.5, "C2",
       "\xc2\xa4"
       "1,234.50",
       "1" + kNbsp + "234,50 Ft"},
      {-1234.5, "C2",
       "(\xc2\xa4"
       "1,234.50)",
       "-1" + kNbsp + "234,50 Ft"},
      {0.125, "P1", "12.5 %", "12,5%"},
      {-3.75, "F1", "-3.8", "-3,8"},
      {1.5, "0.000", "1.500", "1,500"},
      {1234567.0, "###,###", "1,234,567", "1" + kNbsp + "234" + kNbsp + "567"},
      {1234.5, "#,##0.00", "1,234.50", "1" + kNbsp + "234,50"},
      {0.5, "#.##", ".5", ",5"},
      {1234.5678, "E2", "1.23E+003", "1,23E+003"},
      {0.000012345, "G3", "1.23E-05", "1,23E-05"},
      {123.456, "G5", "123.46", "123,46"},
      {0.1, "R", "0.1", "0,1"},
      {2.5, "", "2.5", "2,5"},
      {1e-5, "", "1E-05", "1E-05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToString(c.value, c.format, Inv()), c.invariant) << c.value << " " << c.format;
    EXPECT_EQ(ToString(c.value, c.format, Hu()), c.hungarian) << c.value << " " << c.format;
  }
  EXPECT_EQ(ToString(1234.5, "C2", Us()), "$1,234.50");
  EXPECT_EQ(ToString(-1234.5, "C2", Us()), "-$1,234.50");
}

TEST(Format, TiesRoundAwayFromZeroOnTheExactBinaryValue) {
  // 0.125 is exact in binary, so F2 meets a true tie and gives 0.13. 2.675 and 9.995 are stored
  // slightly below their decimal text and round down. Rounding can add a digit, as 9.9951 does in
  // becoming 10.00. A # prints nothing for a zero, so 0.4 under "###,###" rounds to 0 and leaves
  // an empty text.
  struct Case {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {0.125, "F2", "0.13"},   {-0.125, "F2", "-0.13"}, {1.005, "F2", "1.00"},  // 1.005 is below the tie
      {2.5, "###,###", "3"},   {0.5, "###,###", "1"},   {1.5, "###,###", "2"},
      {-2.5, "###,###", "-3"}, {0.0, "###,###", ""},    {0.4, "###,###", ""},
      {0.125, "0.00", "0.13"}, {2.675, "0.00", "2.67"}, {9.995, "F2", "9.99"},
      {9.9951, "F2", "10.00"}, {0.5, "F0", "1"},        {-0.001, "F2", "0.00"},  // no sign on a zero result
      {999.5, "N0", "1,000"},  {0.125, "G2", "0.13"},   {0.00045, "E1", "4.5E-004"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToString(c.value, c.format, Inv()), c.text) << c.value << " " << c.format;
  // A float formats from its own exact value, not from its shortest text.
  EXPECT_EQ(ToString(1.005f, "F2", Inv()), "1.00");
  // A float holds 0.125 exactly too, so the tie rounds away from zero as it does for a double.
  EXPECT_EQ(ToString(0.125f, "F2", Inv()), "0.13");
}

TEST(Format, IntegerFormats) {
  struct Case {
    int64_t value;
    // Width of the source integer type. Hex prints the two's complement in that width, so -1 gives
    // FFFF for 2 bytes and FFFFFFFF for 4.
    int bytes;
    // D3 counts digits without the sign, so -7 becomes -007. In "0;(0);zero" the sections serve
    // positive, negative and zero values; the negative one replaces the minus, so -5 gives (5).
    // Quotes or a backslash make # a literal character.
    const char* format;
    const char* text;
  } cases[] = {
      {7, 4, "D3", "007"},
      {-7, 4, "D3", "-007"},
      {255, 4, "X", "FF"},
      {255, 4, "x4", "00ff"},
      {10, 4, "X2", "0A"},
      {-1, 4, "X", "FFFFFFFF"},
      {-1, 8, "X", "FFFFFFFFFFFFFFFF"},
      {-1, 2, "X", "FFFF"},
      {-2, 1, "X2", "FE"},
      {1234567, 4, "N0", "1,234,567"},
      {-1234567, 4, "N0", "-1,234,567"},
      {-1234, 4, "N", "-1,234.00"},
      {5, 4, "F2", "5.00"},
      {-42, 4, "", "-42"},
      {12345, 4, "G3", "1.23E+04"},
      {123, 4, "G5", "123"},
      {1234, 4, "###,###", "1,234"},
      {0, 4, "###,###", ""},
      {-5, 4, "0;(0)", "(5)"},
      {0, 4, "0;(0);zero", "zero"},
      {INT64_MIN, 8, "", "-9223372036854775808"},
      {42, 4, "'#'0", "#42"},
      {5, 4, "\\#0", "#5"},
  };
  for (const auto& c : cases) {
    // AppendSigned adds to the string it is given, so each row needs an empty one.
    std::string s;
    eng::text::AppendSigned(s, c.value, c.bytes, c.format, Inv());
    EXPECT_EQ(s, c.text) << c.value << " " << c.format;
  }
  // This value does not fit in int64_t and so cannot be a row of the table above.
  EXPECT_EQ(ToString(UINT64_MAX, "", Inv()), "18446744073709551615");
  EXPECT_EQ(ToString(UINT64_MAX, "X", Inv()), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(ToString(1234567, "###,###", Hu()), "1" + kNbsp + "234" + kNbsp + "567");
}

TEST(Format, BadFormatsRaise) {
  EXPECT_THROW((void)ToString(1.5, "D2", Inv()), eng::FormatError);  // D and X are for integers
  EXPECT_THROW((void)ToString(1.5, "X", Inv()), eng::FormatError);
  EXPECT_THROW((void)ToString(1, "Q", Inv()), eng::FormatError);
  EXPECT_THROW((void)ToString(1, "R", Inv()), eng::FormatError);
  EXPECT_THROW((void)ToString(0.0, "C666666660", Inv()), eng::FormatError);  // no giant texts
  // A large but accepted precision is honoured in full: 998 zeros and the digit 1.
  EXPECT_EQ(ToString(1, "D999", Inv()).size(), 999u);
}

TEST(Format, NonFiniteValuesUseTheCultureSymbols) {
  // The format has no effect on these values: neither F2 nor a custom pattern adds digits.
  EXPECT_EQ(ToString(NAN, "F2", Inv()), "NaN");
  EXPECT_EQ(ToString(INFINITY, "0.00", Inv()), "Infinity");
  EXPECT_EQ(ToString(-INFINITY, "", Inv()), "-Infinity");
}

TEST(Format, CompositeItems) {
  EXPECT_EQ(Format(Inv(), "{0:F2} of {1}", 3.14159, "pi"), "3.14 of pi");
  EXPECT_EQ(Format(Inv(), "{0:D2}:{1:D2}", 5, 7), "05:07");
  // A positive width pads on the left and a negative one on the right. Width is a minimum, so
  // "abcd" is not cut to 3.
  EXPECT_EQ(Format(Inv(), "[{0,5}] [{0,-5}] [{1,3}]", 42, "abcd"), "[   42] [42   ] [abcd]");
  EXPECT_EQ(Format(Inv(), "{{0}} {0} }}{{", true), "{0} True }{");
  // A null argument formats as empty text, so nothing follows the "s".
  EXPECT_EQ(Format(Inv(), "{0}{1}{2}{3}", false, 'x', std::string("s"), nullptr), "Falsexs");
  // The char 0xE9 is taken as U+00E9 and encoded as two bytes; copying it unchanged would give
  // invalid UTF-8.
  EXPECT_EQ(Format(Inv(), "{0}{1}", static_cast<char>(0xE9), u'\u0151'),
            "\xc3\xa9\xc5\x91");  // chars are code units
  // A uint8_t is formatted as a number, unlike a char.
  EXPECT_EQ(Format(Inv(), "{0:F1} {1}", 2.5f, static_cast<uint8_t>(200)), "2.5 200");
  EXPECT_EQ(Format(Inv(), "{0,3}|", "\xc3\xa9"), "  \xc3\xa9|");  // width counts UTF-16 units
  EXPECT_EQ(Format(Hu(), "{0:N2}", 1234.5), "1" + kNbsp + "234,50");
  EXPECT_EQ(Format(Inv(), "{0:X}", -1), "FFFFFFFF");
  EXPECT_EQ(Format(Inv(), "{0:X}", static_cast<int16_t>(-1)), "FFFF");
  // The "{{0:D{1}}}" shape: braces escape, the inner item formats.
  EXPECT_EQ(Format(Inv(), "{{0:D{1}}}", 1.5f, 3), "{0:D3}");

  std::vector<FormatArg> args = {FormatArg(1), FormatArg("two")};
  EXPECT_EQ(Format(Inv(), "{1}-{0}", args), "two-1");
}

TEST(Format, MalformedCompositeFormatsRaise) {
  // Just one argument is passed, so "{1}" is well formed but its index is out of range, and that
  // raises the same error as broken syntax.
  for (const char* bad : {"{", "{0", "{1}", "}", "a } b", "{x}", "{0,}", "{0,-}", "{0:{}", "{ 0}", "{-1}"}) {
    EXPECT_THROW((void)Format(Inv(), bad, 1), eng::FormatError) << bad;
  }
}

TEST(Format, CurrentCultureIsInvariantUntilSet) {
  EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
  {
    // The culture applies until the block ends, both to Format and to ToString without a culture
    // argument; the check on Current below confirms that it was put back.
    eng::CurrentCultureScope scope(Hu());
    EXPECT_EQ(Format("{0:C2}", 2.5), "2,50 Ft");
    EXPECT_EQ(ToString(0.5, "F1"), "0,5");
  }
  EXPECT_EQ(Culture::Current().name, "");
  EXPECT_EQ(ToString(-42) + ToString(2.5f) + ToString(true), "-422.5True");
  EXPECT_THROW((void)Culture::Get("xx-XX"), eng::ArgumentError);
  // Lookup ignores case, but the culture found reports its own spelling of the name.
  EXPECT_EQ(Culture::Get("HU-hu").name, "hu-HU");
}
