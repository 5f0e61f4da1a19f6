/*
 * Pins down a lenient JSON reader and a compact writer, both working on boxed values. Reading
 * tests turn the result into a short text with Shape, which shows the type as well as the value,
 * while writing tests compare the exact output. Round trips tie the two sides together: a finite
 * double must be written with a decimal point, because the reader takes a number without one as a
 * 64-bit integer. Broken structure gives an empty box, whereas malformed numbers and too deep
 * nesting raise.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Json.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"

using namespace vexa::MiniJSON;
using Object = eng::Dictionary<std::string, eng::Box>;
using Array = std::vector<eng::Box>;

namespace {

// A readable shape of a read value: {a:[I1,D2.5,"x",true,null]}.
std::string Shape(const eng::Box& v) {
  // Checked first because an empty box holds no type to try. It stands for a JSON null and for
  // damaged input alike.
  if (!v) return "null";
  if (auto* o = v.TryAs<Object>()) {
    std::string s = "{";
    for (const auto& [k, e] : *o) s += (s.size() > 1 ? "," : "") + k + ":" + Shape(e);
    return s + "}";
  }
  if (auto* a = v.TryAs<Array>()) {
    std::string s = "[";
    for (const eng::Box& e : *a) s += (s.size() > 1 ? "," : "") + Shape(e);
    return s + "]";
  }
  if (auto* i = v.TryAs<int64_t>()) return "I" + std::to_string(*i);
  // The digits come from the writer, so a change in its number format also shows up in the reading
  // tests.
  if (auto* d = v.TryAs<double>()) return "D" + Json::Serialize(*d);
  if (auto* s = v.TryAs<std::string>()) return "\"" + *s + "\"";
  if (auto* b = v.TryAs<bool>()) return *b ? "true" : "false";
  return "?";
}

}  // namespace

TEST(MiniJson, ReadsPlainValues) {
  // Array commas are skipped where they repeat and may be missing, a repeated key keeps its last
  // value, an unknown escape loses its backslash and letter, and text after the first value is
  // ignored. In [{"a" 1}, 2] the object gives up at the missing colon and yields null; the array
  // then reads 1, takes the stray brace as another null, and ends with 2.
  struct Case {
    const char* text;
    const char* shape;
  } cases[] = {
      {R"({"a":[1,2.5,"x",true,null]})", R"({a:[I1,D2.5,"x",true,null]})"},
      {"[1,,2,]", "[I1,I2]"},
      {R"({"a":1,"a":2,"b":3})", "{a:I2,b:I3}"},
      {R"( [ -7 , 1.0e5 , "\u00e9\u00E9\t\/\"\q" ] )", "[I-7,D100000.0,\"\xC3\xA9\xC3\xA9\t/\"\"]"},
      {R"(["\uD83D\uDE00"])", "[\"\xF0\x9F\x98\x80\"]"},
      {"\"open", "\"open\""},
      {"[1] trailing ] junk", "[I1]"},
      {"[true false null]", "[true,false,null]"},
      // Damaged structures become none where they go wrong.
      {"", "null"},
      {R"({"a":1)", "null"},
      {R"({"a" 1})", "null"},
      {R"([{"a" 1}, 2])", "[null,I1,null,I2]"},  // goes on after the damaged object
      {"TRUE", "null"},
      {"[TRUE]", "null"},
      {"[1, }]", "[I1,null]"},
      // A colon inside an array makes it none instead of reading on without end.
      {"[:]", "null"},
      {"[1,[2:3],4]", "[I1,null,I3]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shape(Json::Deserialize(std::string(c.text))), c.shape) << c.text;
  EXPECT_FALSE(Json::Deserialize(std::nullopt));
}

TEST(MiniJson, NumbersAndEscapesThatRaise) {
  // With no decimal point the text is parsed as an integer, where an exponent is not allowed;
  // 1.0e5 in the table above reads well.
  EXPECT_THROW((void)Json::Deserialize(std::string("[1e5]")), eng::FormatError);
  EXPECT_THROW((void)Json::Deserialize(std::string("[1.2.3]")), eng::FormatError);
  EXPECT_THROW((void)Json::Deserialize(std::string("[-]")), eng::FormatError);
  // Twenty digits exceed the int64_t maximum of 9223372036854775807, and the reader does not fall
  // back to double.
  EXPECT_THROW((void)Json::Deserialize(std::string("[99999999999999999999]")), eng::Overflow);
  EXPECT_THROW((void)Json::Deserialize(std::string(R"(["\u12G4"])")), eng::FormatError);
  EXPECT_THROW((void)Json::Deserialize(std::string(R"(["\u12)")), eng::FormatError);
  // Numbers read in en-US whatever the current culture.
  eng::CurrentCultureScope hu(eng::Culture::Get("hu-HU"));
  EXPECT_EQ(Shape(Json::Deserialize(std::string("[0.5]"))), "[D0.5]");
}

TEST(MiniJson, NestingIsLimited) {
  const int limit = Json::kMaxDepth;
  const std::string ok = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_TRUE(Json::Deserialize(ok));
  EXPECT_THROW((void)Json::Deserialize(std::string(limit + 1, '[')), eng::FormatError);
  std::string objects;
  // These objects are left unclosed, which alone would give an empty box. The error therefore
  // shows that depth is limited for objects as well as arrays.
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_THROW((void)Json::Deserialize(objects), eng::FormatError);

  eng::Box deep = Array{};
  // The box starts one level deep, so limit - 1 wraps reach exactly the limit, the same nesting as
  // the text in ok. One more wrap below must raise.
  for (int i = 1; i < limit; ++i) deep = Array{deep};
  EXPECT_EQ(Json::Serialize(deep), ok);
  deep = Array{deep};
  EXPECT_THROW((void)Json::Serialize(deep), eng::FormatError);
}

TEST(MiniJson, WritesCompactText) {
  Object o;
  // A float is written with its own shortest digits; widened to double first, it would come out as
  // 0.10000000149011612.
  o.Add("k", eng::Box(0.1f));
  EXPECT_EQ(Json::Serialize(eng::Box(o)), R"({"k":0.1})");
  // The output stays ASCII: é becomes an escape, and a character above U+FFFF, as in the next
  // check, becomes a surrogate pair. The slash is written bare, though the reader also accepts it
  // escaped.
  EXPECT_EQ(Json::Serialize(eng::Box(std::string("tab\t\xC3\xA9/\"\\\x01"))), R"("tab\t\u00e9/\"\\\u0001")");
  EXPECT_EQ(Json::Serialize(eng::Box(std::string("\xF0\x9F\x98\x80"))), R"("\ud83d\ude00")");
  EXPECT_EQ(Json::Serialize(eng::Box()), "null");
  EXPECT_EQ(Json::Serialize(eng::Box(char16_t{u'x'})), R"("x")");

  Object doc;
  doc.Add("list",
          eng::Box(Array{eng::Box(int64_t{1}), eng::Box(2.5), eng::Box(), eng::Box(true), eng::Box("s")}));
  doc.Add("ints", eng::Box(std::vector<int32_t>{-1, 2}));
  doc.Add("u", eng::Box(uint64_t{18446744073709551615u}));
  doc.Add("f", eng::Box(123456.7f));
  doc.Add("d", eng::Box(1e15));
  EXPECT_EQ(
      Json::Serialize(eng::Box(doc)),
      R"({"list":[1,2.5,null,true,"s"],"ints":[-1,2],"u":18446744073709551615,"f":123456.7,"d":1.0E+15})");

  // Keys by their text; other values as strings of their text form.
  eng::Dictionary<int32_t, bool> byNumber;
  byNumber.Add(3, false);
  EXPECT_EQ(Json::Serialize(eng::Box(byNumber)), R"({"3":false})");

  // Round trip of what the reader makes.
  const std::string text = R"({"a":[1,2.5,"x",true,null],"b":{}})";
  EXPECT_EQ(Json::Serialize(Json::Deserialize(text)), text);
}

namespace {

using vexa::MiniJSON::Json;

TEST(MiniJson, EveryDoubleReadsBackAsTheSameValue) {
  // These values strain the formatting: both zeros, large and small exponents, 0.1 + 0.2, which
  // needs 17 significant digits, and the ends of the normal and subnormal ranges.
  const double cases[] = {0.0,
                          -0.0,
                          1e16,
                          1e-11,
                          1e15,
                          2.0,
                          -123456789012345680.0,
                          0.1 + 0.2,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min()};
  for (const double d : cases) {
    const std::string text = Json::Serialize(eng::Box(d));
    SCOPED_TRACE(text);
    eng::Box back;
    ASSERT_NO_THROW(back = Json::Deserialize(text));
    // A 2.0 written as plain 2 would come back as int64_t and stop here.
    ASSERT_TRUE(back.Is<double>());
    const double read = back.As<double>();
    EXPECT_EQ(std::memcmp(&read, &d, sizeof d), 0);  // bit for bit: -0 stays -0
  }
  EXPECT_EQ(Json::Serialize(eng::Box(1e16)), "1.0E+16");
  EXPECT_EQ(Json::Serialize(eng::Box(-0.0)), "-0.0");
}

// JSON has no NaN or infinity, so these go out as quoted strings and do not come back as numbers,
// which is why only the absence of an error is checked.
TEST(MiniJson, FloatsAndNonFiniteNumbersReadBackWithoutError) {
  struct Case {
    eng::Box value;
    const char* text;
  };
  const Case cases[] = {
      {eng::Box(1e16f), "1.0E+16"},
      {eng::Box(0.1f), "0.1"},
      {eng::Box(std::numeric_limits<double>::quiet_NaN()), R"("NaN")"},
      {eng::Box(std::numeric_limits<double>::infinity()), R"("Infinity")"},
      {eng::Box(-std::numeric_limits<float>::infinity()), R"("-Infinity")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Json::Serialize(c.value), c.text);
    EXPECT_NO_THROW((void)Json::Deserialize(std::string(c.text))) << c.text;
  }
}

}  // namespace
