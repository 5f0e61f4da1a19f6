/*
 * Checks how text is read into 32-bit and 64-bit integers, floats and doubles under a given style
 * and culture. The Parse functions throw FormatError for malformed text and Overflow for
 * well-formed text outside the range, while the Try functions return false in either case. The
 * final loop passes the output of ToString back through ParseDouble, tying the reader to the
 * formatter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"

using namespace eng::text;
using eng::Culture;

TEST(NumberParse, IntegersWithSignsWhiteSpaceAndLimits) {
  const Culture& inv = Culture::Invariant();
  struct Case {
    const char* text;
    int32_t value;
  } ok[] = {
      {"0", 0}, {" 42 ", 42}, {"-7", -7}, {"+7", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
  for (auto& c : ok) EXPECT_EQ(ParseInt32(c.text, NumberStyles::Integer, inv), c.value) << c.text;
  // "1,000" fails only because the Integer style allows no group separators; the Number style
  // below accepts them.
  for (const char* bad : {"", " ", "-", "4a", "1.0", "1,000", "--1", "0x10"}) {
    int32_t r = 0;
    EXPECT_FALSE(TryParseInt32(bad, r, NumberStyles::Integer, inv)) << bad;
    EXPECT_THROW((void)ParseInt32(bad, NumberStyles::Integer, inv), eng::FormatError) << bad;
  }
  // One past each limit: the text is well formed, so the error is Overflow and not FormatError.
  EXPECT_THROW((void)ParseInt32("2147483648", NumberStyles::Integer, inv), eng::Overflow);
  EXPECT_THROW((void)ParseInt32("-2147483649", NumberStyles::Integer, inv), eng::Overflow);
  EXPECT_EQ(ParseInt64("-9223372036854775808", NumberStyles::Integer, inv), INT64_MIN);
  int64_t wide = 0;
  EXPECT_TRUE(TryParseInt64(" 9223372036854775807 ", wide, NumberStyles::Integer, inv));
  EXPECT_EQ(wide, INT64_MAX);
  EXPECT_TRUE(TryParseInt64("-5000000000", wide, NumberStyles::Integer, inv));
  EXPECT_EQ(wide, -5000000000);
  // The list mixes values out of range with malformed texts, which the Try form does not tell
  // apart.
  for (const char* bad : {"9223372036854775808", "-9223372036854775809", "", "5e3", "1 2"}) {
    EXPECT_FALSE(TryParseInt64(bad, wide, NumberStyles::Integer, inv)) << bad;
  }
  EXPECT_EQ(ParseInt32("1,234,567", NumberStyles::Number, inv), 1234567);
  // Hex digits give the bit pattern, so eight Fs fill all 32 bits and read as -1 without an
  // overflow.
  EXPECT_EQ(ParseInt32("FFFFFFFF", NumberStyles::HexNumber, inv), -1);
}

TEST(NumberParse, FloatingValuesInTheirCulture) {
  const Culture& inv = Culture::Invariant();
  const Culture& hu = Culture::Get("hu-HU");
  EXPECT_EQ(ParseDouble("1.5", NumberStyles::FloatAndThousands, inv), 1.5);
  EXPECT_EQ(ParseDouble("1,5", NumberStyles::FloatAndThousands, hu), 1.5);
  // The no-break space is the Hungarian group separator, and the comma starts the decimals.
  EXPECT_EQ(ParseDouble("1\xc2\xa0"
                        "234,5",
                        NumberStyles::FloatAndThousands, hu),
            1234.5);
  EXPECT_EQ(ParseDouble(" -1.0e5 ", NumberStyles::FloatAndThousands, inv), -100000.0);
  EXPECT_EQ(ParseDouble(".5", NumberStyles::Float, inv), 0.5);
  // A value too small for a double becomes zero without an error, whereas one too large throws.
  EXPECT_EQ(ParseDouble("1e-400", NumberStyles::Float, inv), 0.0);
  EXPECT_EQ(ParseFloat("0.1", NumberStyles::Float, inv), 0.1f);
  EXPECT_TRUE(std::isnan(ParseDouble("nan", NumberStyles::Float, inv)));
  EXPECT_EQ(ParseDouble("-Infinity", NumberStyles::Float, inv), -INFINITY);
  EXPECT_THROW((void)ParseDouble("1e999", NumberStyles::Float, inv), eng::Overflow);
  // 1e39 would fit in a double but exceeds the largest float, about 3.4e38, so the range is that
  // of the target type.
  EXPECT_THROW((void)ParseFloat("1e39", NumberStyles::Float, inv), eng::Overflow);
  // Float allows no group separators, so "1,5" is rejected and not read as 15.
  for (const char* bad : {"", ".", "1e", "1e+", "1.2.3", "1,5", "e5", "1.5x"}) {
    double r = 0;
    EXPECT_FALSE(TryParseDouble(bad, r, NumberStyles::Float, inv)) << bad;
  }
  // Default text reads back to the same value.
  for (double v : {0.1, 1.0 / 3.0, 123456.789, -2.5e-7, 1e300}) {
    // The comparison is exact, so "R" must supply enough digits: 1/3 cut to fifteen digits would
    // read back as a different double.
    EXPECT_EQ(ParseDouble(ToString(v, "R", inv), NumberStyles::Float, inv), v);
  }
}
