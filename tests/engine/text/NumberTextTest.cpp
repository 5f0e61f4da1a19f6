#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/NumberText.h"

using namespace eng::text;

TEST(NumberText, DefaultFloatAndDoubleText) {
  struct F {
    float v;
    const char* text;
  } floats[] = {{0.1f, "0.1"},
                {0.0001f, "0.0001"},
                {1e-5f, "1E-05"},
                {123456.7f, "123456.7"},
                {1.2345678e8f, "1.234568E+08"},
                {1.5f, "1.5"},
                {100.f, "100"},
                {-2.5f, "-2.5"},
                {NAN, "NaN"},
                {INFINITY, "Infinity"},
                {-INFINITY, "-Infinity"},
                {1e7f, "1E+07"}};
  for (auto& c : floats) EXPECT_EQ(FloatToString(c.v), c.text) << c.text;
  EXPECT_EQ(DoubleToString(1e15), "1E+15");
  EXPECT_EQ(DoubleToString(0.1), "0.1");
  EXPECT_EQ(DoubleToString(123456789012345.0), "123456789012345");
  EXPECT_EQ(DoubleToString(1.0 / 3.0), "0.333333333333333");
}
