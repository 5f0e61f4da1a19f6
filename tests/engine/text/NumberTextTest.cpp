#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/text/NumberText.h"

using namespace eng::text;

namespace {

// The 15 significant digits of the exact value, from the library's fixed-precision conversion:
// slow, but correct by construction.
std::string Reference15(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s;
  for (char* p = buf; p != res.ptr; ++p) s.push_back(*p == 'e' ? 'E' : *p);
  return s;
}

void ExpectReferenceText(const std::vector<double>& values) {
  for (double v : values) {
    ASSERT_EQ(DoubleToString(v), Reference15(v)) << std::hexfloat << v;
    ASSERT_EQ(DoubleToString(-v), Reference15(-v)) << std::hexfloat << -v;
  }
}

}  // namespace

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

// Double text comes from the shortest digits where they decide the 15-digit rounding: it must
// equal the 15 significant digits of the exact value everywhere, including carries, exact halves
// beyond the 15th digit, the limits of the fixed form and subnormals.
TEST(NumberText, DoubleTextIsTheExactValueRoundedToFifteenDigits) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                0.5,
                                0.1,
                                0.3,
                                4.35,
                                1e-4,
                                9.99995e-5,
                                1e-5,
                                0.00012345,
                                1e14,
                                1e15,
                                999999999999999.0,
                                999999999999999.5,
                                9999999999999995.0,
                                123456789012345.6,
                                0.1234567890123455,
                                2.0 / 3.0,
                                1e100,
                                1e-100,
                                1e-300,
                                1.7976931348623157e308,
                                2.2250738585072014e-308,
                                5e-324,
                                4.9406564584124654e-320,
                                1.0000000000000005,
                                1.0000000000000015,
                                -65.613616999999977,
                                8.5000000000000004e-01};
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> plane(-200.0, 200.0);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    const double w = plane(rng);
    values.push_back(w);
    values.push_back(std::round(w * 1e6) / 1e6);
    values.push_back(static_cast<double>(static_cast<float>(w)));
  }
  ExpectReferenceText(values);
}

// Values from 1E-05 up to 1E+15 take an exact integer path: each decimal exponent's edges, exact
// binary ties at the 16th digit (to the even neighbour), carries into a new exponent, and a
// deterministic sweep of every kind of value in and around that range.
TEST(NumberText, DoubleTextOfTheIntegerPathMatchesTheReference) {
  std::vector<double> values = {123456789012345.5,  // a tie: up to the even 6
                                123456789012344.5,  // a tie: stays at the even 4
                                12345678901234.25,   12345678901234.75,    999999999999999.4,
                                999999999999999.5,   999999999999999.6,    99999999999999.95,
                                0.999999999999999,   0.9999999999999995,   0.99999999999999994,
                                9.99999999999999e-5, 9.999999999999995e-5, 9.9999999999999995e-6,
                                1.00000000000001e-5, 4503599627370495.5,   4503599627370496.0,
                                2251799813685247.5,  1125899906842623.75,  562949953421311.875};
  for (int e = -6; e <= 16; ++e) {
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.5, p * 2.5, p * 9.5})
      values.push_back(v);
  }
  // Ties: an odd 16-digit integer plus a half, scaled by powers of two (exact in binary).
  std::mt19937_64 rng(41);
  for (int i = 0; i < 2000; ++i) {
    const auto digits = static_cast<double>(100000000000000ull + rng() % 900000000000000ull);
    for (int k = -60; k <= 0; k += 3) values.push_back(std::ldexp(digits + 0.5, k));
  }
  // Every bit pattern with a decimal exponent from -7 to 16, and round decimals of a few places.
  std::uniform_int_distribution<int> binaryExponent(-25, 55);
  std::uniform_real_distribution<double> plane(-400.0, 400.0);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(
        std::ldexp(1.0 + static_cast<double>(rng() >> 12) / 4503599627370496.0, binaryExponent(rng)));
    const double w = plane(rng);
    values.push_back(std::round(w * 1e6) / 1e6);
    values.push_back(std::round(w * 1e3) / 1e3 * std::pow(10.0, static_cast<int>(rng() % 20) - 6));
  }
  ExpectReferenceText(values);
}
