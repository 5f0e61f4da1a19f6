/*
 * Checks how floats and doubles become text, both as strings and as characters filled into a
 * caller's table. The two paths treat extra digits differently: ToStringFast cuts them and pads to
 * a fixed number of places, while Fill rounds and drops trailing zeros. Fill returns the index
 * after its last character, and the Written helper uses that to take out the text and to check
 * that nothing behind it changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Extensions/FloatExtension.h"
#include "engine/core/Exceptions.h"

using namespace vexa;

namespace {

template <typename F>
std::string Written(F&& fill) {
  // The # marks show which slots the fill touched.
  std::vector<char> table(24, '#');
  const int32_t end = fill(table);
  EXPECT_EQ(std::string(table.begin() + end, table.end()),
            std::string(table.size() - static_cast<size_t>(end), '#'))
      << "nothing past the returned index";
  return std::string(table.begin(), table.begin() + end);
}

}  // namespace

TEST(FloatExtension, DecimalTextsComeFromTheCache) {
  struct Case {
    int32_t number;
    const char* text;
    bool cached;
  } cases[] = {
      {0, ".0", true}, {5, ".5", true}, {10, ".10", true}, {999, ".999", true}, {1000, ".1000", false}};
  for (const Case& c : cases) {
    const CachedString a = FloatExtension::ToDecimalStringFast(c.number);
    const CachedString b = FloatExtension::ToDecimalStringFast(c.number);
    EXPECT_EQ(a.str(), c.text);
    EXPECT_EQ(a.cached() != nullptr, c.cached);
    if (c.cached) {
      EXPECT_EQ(a.cached(), b.cached());
    }
  }
}

TEST(FloatExtension, ToStringFastTruncatesAndPadsTheFraction) {
  struct Case {
    float number;
    // A power of ten, not a number of places: 100 means two decimals.
    double precision;
    const char* text;
  } cases[] = {
      {3.25f, 100, "3.25"},
      {1.0625f, 100, "1.06"},
      {2.5f, 100, "2.50"},
      {7.f, 100, "7.00"},
      {-0.5f, 100, "-0.50"},
      {-0.f, 100, "0.00"},
      {0.05f, 100, "0.05"},
      {0.999f, 100, "0.99"},
      {1.5f, 10, "1.5"},
      {1.5f, 1000, "1.500"},
      {12.0625f, 1000, "12.062"},
      {1234.f, 100, "1234.00"},
      // Just below their decimal as doubles: the digits the player sees are truncated, not those.
      {2.3f, 100, "2.30"},
      {0.29f, 100, "0.29"},
      {100.07f, 100, "100.07"},
      {-2.3f, 10, "-2.3"},
      {0.1f, 1000, "0.100"},
      {2.999f, 100, "2.99"},
      {99.99f, 1000, "99.990"},
      {0.35f, 10, "0.3"},
      {1e-7f, 100, "0.00"},
      {16777215.f, 100, "16777215.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatExtension::ToStringFast(c.number, c.precision), c.text) << c.number;
  EXPECT_EQ(FloatExtension::ToStringFast(3.25f), "3.25") << "two places by default";
}

TEST(FloatExtension, FillWritesUpToThreeDecimalsRoundedToEven) {
  struct Case {
    float number;
    const char* text;
  } cases[] = {
      {1.5f, "1.5"},        {1.05f, "1.05"},        {1.25f, "1.25"},
      {2.f, "2"},           {0.0004f, "0"},         {0.0625f, "0.062"},
      {0.1875f, "0.188"},   {-1.5f, "-1.5"},        {-12.125f, "-12.125"},
      {0.f, "0"},           {1.9996f, "2"},         {9.9999f, "10"},
      {123456.f, "123456"}, {1e10f, "-2147483648"},  // beyond an int: what the int conversion gives
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](std::vector<char>& t) { return FloatExtension::Fill(c.number, t); }), c.text)
        << c.number;
  }
  // Filling starts at index 3 and leaves the slots before it alone; the returned index counts from
  // the start of the table.
  EXPECT_EQ(Written([](std::vector<char>& t) { return FloatExtension::Fill(2.5f, t, 3); }), "###2.5");
}

TEST(FloatExtension, DoubleFillRoundsInDoublePrecision) {
  struct Case {
    double number;
    // 2147483647.5 still has a whole part that fits an int; 3e9 does not.
    const char* text;
  } cases[] = {{0.0625, "0.062"},   {0.1875, "0.188"}, {1.05, "1.05"},
               {1.9996, "2"},       {-0.25, "-0.25"},  {2147483647.5, "2147483647.5"},
               {3e9, "-2147483648"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](std::vector<char>& t) { return FloatExtension::Fill(c.number, t); }), c.text)
        << c.number;
  }
}

TEST(FloatExtension, FillWithPrecision) {
  struct Case {
    double number;
    int32_t precision;
    const char* text;
  } cases[] = {{3.14159, 2, "3.14"}, {3.14159, 4, "3.1416"}, {3.14159, 9, "3.14159"}, {2.75, 0, "2"},
               {2.75, -1, "2"},      {1.999, 2, "2"},        {0.5, 1, "0.5"},         {-0.0625, 3, "-0.062"}};
  for (const Case& c : cases) {
    EXPECT_EQ(
        Written([&](std::vector<char>& t) { return FloatExtension::Fill(c.number, t, 0, c.precision); }),
        c.text)
        << c.number << " " << c.precision;
  }
  std::vector<char> table(24);
  EXPECT_THROW((void)FloatExtension::Fill(1.0, table, 0, 10), eng::ArgumentOutOfRange);
}

TEST(FloatExtension, FillIntoATooShortTableRaisesAndWritesNothing) {
  std::vector<char> table(4, '#');
  // "1.125" needs five slots and the table has four. "-1.5" has four characters but starts at
  // index 1, so it needs five too.
  EXPECT_THROW((void)FloatExtension::Fill(1.125f, table, 0), eng::IndexOutOfRange);
  EXPECT_THROW((void)FloatExtension::Fill(-1.5, table, 1), eng::IndexOutOfRange);
  EXPECT_EQ(std::string(table.begin(), table.end()), "####");
  // An exact fit is enough: "1.25" fills all four slots and no spare one is asked for.
  EXPECT_EQ(FloatExtension::Fill(1.25f, table, 0), 4);
}
