/*
 * Fixes the exact text that the JsonTokenizer::Write overloads append to one shared buffer.
 * GetWriter returns that buffer and empties it, so each test calls it first, and the reference
 * stays usable across later calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/text/Culture.h"
#include "vjson/JsonTokenizer.h"

using namespace vexa;

TEST(JsonTokenizer, ValuesIntoTheSharedBuffer) {
  std::string& b = JsonTokenizer::GetWriter();
  JsonTokenizer::Write(1.5f);
  b += ' ';
  JsonTokenizer::Write(-0.25f);
  b += ' ';
  JsonTokenizer::Write(0.0625f);  // a tie at the third decimal rounds away from zero
  b += ' ';
  JsonTokenizer::Write(2.0);
  b += ' ';
  // Three decimals are kept: -1.2346 becomes -1.235.
  JsonTokenizer::Write(-1.2346);
  b += ' ';
  JsonTokenizer::Write(1000);
  b += ' ';
  JsonTokenizer::Write(int64_t{-3});
  b += ' ';
  JsonTokenizer::Write(true);
  b += ' ';
  JsonTokenizer::Write(std::optional<std::string>());
  b += ' ';
  JsonTokenizer::Write("a\"\xC3\xA9");
  EXPECT_EQ(b, R"(1.500 -0.250 0.063 2.000 -1.235 1000 -3 true null "a\"\u00E9")");

  // GetWriter empties the buffer; a double without a point or exponent gets ".0".
  JsonTokenizer::GetWriter();
  JsonTokenizer::Write(static_cast<double>(NAN));
  EXPECT_EQ(JsonTokenizer::GetWriter(), "");
  JsonTokenizer::Write(static_cast<double>(NAN));
  EXPECT_EQ(b, "NaN.0");
}

TEST(JsonTokenizer, DoublesFollowTheCurrentCulture) {
  eng::CurrentCultureScope hu(eng::Culture::Get("hu-HU"));
  std::string& b = JsonTokenizer::GetWriter();
  JsonTokenizer::Write(1.5);
  b += ' ';
  JsonTokenizer::Write(1.5f);
  // The Hungarian culture writes the double as 1,500; with no point in it, the text then gets
  // ".0". The float ignores the culture and keeps its point.
  EXPECT_EQ(b, "1,500.0 1.500");
}

TEST(JsonTokenizer, EngineStructures) {
  std::string& b = JsonTokenizer::GetWriter();
  JsonTokenizer::Write(eng::Vector2{1.5f, -0.25f});
  JsonTokenizer::Write(eng::Rect{0.f, 1.f, 2.f, 3.f});
  EXPECT_EQ(b, R"({"x":1.500,"y":-0.250}{"x":0.000,"y":1.000,"width":2.000,"height":3.000})");
}
