/*
 * Pins down the text JsonWriter produces by running sequences of Write calls and comparing the
 * result character for character, and checks that a JsonData tree's own text agrees with it. A
 * typical test builds a fresh writer, opens a container, writes into it, closes it and reads
 * ToString; a validating writer refuses a bare scalar at the root, so scalar tests wrap the value
 * in an array or turn validation off. WriteSample feeds one document to writers with different
 * settings and destinations, while Message and StringText reduce a run to its error or to a single
 * string token.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "vjson/JsonData.h"
#include "vjson/JsonException.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonWriter.h"
#include "vjson/StringWriter.h"

using namespace vexa;

namespace {

// The layout sample: {"a":1,"b":[true,null],"c":"x","d":{},"e":[]}
void WriteSample(JsonWriter& w) {
  w.WriteObjectStart();
  w.WritePropertyName("a");
  w.Write(1);
  w.WritePropertyName("b");
  w.WriteArrayStart();
  w.Write(true);
  // The empty optional selects the string overload and comes out as null, which is the second
  // element of b.
  w.Write(std::optional<std::string>());
  w.WriteArrayEnd();
  w.WritePropertyName("c");
  w.Write("x");
  w.WritePropertyName("d");
  w.WriteObjectStart();
  w.WriteObjectEnd();
  w.WritePropertyName("e");
  w.WriteArrayStart();
  w.WriteArrayEnd();
  w.WriteObjectEnd();
}

// Returns the exception's text, or "no error: " plus whatever was written, so a sequence that is
// wrongly accepted fails the comparison and shows its output. Only JsonException is caught; any
// other exception leaves the helper and fails the test.
std::string Message(const std::function<void(JsonWriter&)>& steps) {
  JsonWriter w;
  try {
    steps(w);
  } catch (const JsonException& e) {
    return e.what();
  }
  return "no error: " + w.ToString();
}

// The array is there because a validating writer takes no scalar at the root. The brackets are cut
// off afterwards: for x the text is ["x"], five characters, and substr(1, 3) leaves "x" with its
// quotes.
std::string StringText(const std::string& s) {
  JsonWriter w;
  w.WriteArrayStart();
  w.Write(s);
  w.WriteArrayEnd();
  const std::string t = w.ToString();
  return t.substr(1, t.size() - 2);
}

// A sink that is not a StringWriter: every piece goes through the virtual call.
class PieceSink : public TextWriter {
 public:
  // The characters are copied at once, in call order, so the view need not outlive the call.
  void Write(std::string_view text) override { text_.append(text); }
  std::string text_;
};

}  // namespace

TEST(JsonWriter, ThreeLayouts) {
  JsonWriter compact;
  WriteSample(compact);
  EXPECT_EQ(compact.ToString(), R"({"a":1,"b":[true,null],"c":"x","d":{},"e":[]})");

  JsonWriter escaped;
  // Reset(true) puts a backslash before every quote that frames a name or string. Brackets,
  // commas, numbers and literals stay as they are.
  escaped.Reset(true);
  WriteSample(escaped);
  EXPECT_EQ(escaped.ToString(), R"({\"a\":1,\"b\":[true,null],\"c\":\"x\",\"d\":{},\"e\":[]})");

  JsonWriter pretty;
  // Each nesting level indents by one space, and the root itself begins with a line break. A
  // container that follows a name stays on the name's line, and an empty one still puts its
  // closing bracket on a new line.
  pretty.SetPrettyPrint(true);
  WriteSample(pretty);
  EXPECT_EQ(
      pretty.ToString(),
      "\n{\n \"a\": 1,\n \"b\": [\n  true,\n  null\n ],\n \"c\": \"x\",\n \"d\": {\n },\n \"e\": [\n ]\n}");

  // The same text through a plain sink, and through the caller's buffer.
  PieceSink sink;
  JsonWriter toSink(sink);
  WriteSample(toSink);
  EXPECT_EQ(sink.text_, compact.ToString());
  // The text went to the caller's sink, so the writer has none of its own to return.
  EXPECT_EQ(toSink.ToString(), "");
  // The writer appends to the caller's string, so the text already in it must survive in front.
  std::string buffer = "x=";
  JsonWriter toBuffer(buffer);
  WriteSample(toBuffer);
  EXPECT_EQ(buffer, "x=" + compact.ToString());
}

TEST(JsonWriter, ValidationMessages) {
  // In each sequence the last call is the one that must be refused; the calls before it only bring
  // the writer into the right state. A missing name is reported differently for a scalar ("Can't
  // add a value here") and for a nested object ("Expected a property").
  struct Case {
    const char* name;
    std::function<void(JsonWriter&)> steps;
    std::string message;
  } cases[] = {
      {"scalar at the root", [](JsonWriter& w) { w.Write(5); }, "Can't add a value here"},
      {"property in an array",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WritePropertyName("a");
       },
       "Can't add a property here"},
      {"value without a name",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.Write(1);
       },
       "Can't add a value here"},
      {"object without a name",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WriteObjectStart();
       },
       "Expected a property"},
      {"array end in an object",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WriteArrayEnd();
       },
       "Can't close an array here"},
      {"object end after a name",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("a");
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
      {"object end in an array",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
      {"two names",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("a");
         w.WritePropertyName("b");
       },
       "Can't add a property here"},
      {"after the root",
       [](JsonWriter& w) {
         w.WriteArrayStart();
         w.WriteArrayEnd();
         w.WriteArrayStart();
       },
       "A complete JSON symbol has already been written"},
      {"value after the root",
       [](JsonWriter& w) {
         w.WriteObjectStart();
         w.WriteObjectEnd();
         w.Write(1);
       },
       "A complete JSON symbol has already been written"},
  };
  // The case name is streamed because the messages repeat and would not tell which sequence
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Message(c.steps), c.message) << c.name;
}

TEST(JsonWriter, ResetAndValidationOff) {
  JsonWriter w;
  w.WriteArrayStart();
  w.WriteArrayEnd();
  EXPECT_THROW(w.Write(1), JsonException);
  // Text written before the error stays; Reset makes the writer usable again.
  EXPECT_EQ(w.ToString(), "[]");
  // Set before Reset on purpose: the checks below show that Reset drops the text and the finished
  // root but keeps the pretty-print setting.
  w.SetPrettyPrint(true);
  w.Reset(false);
  EXPECT_EQ(w.ToString(), "");
  EXPECT_TRUE(w.PrettyPrint());
  w.WriteArrayStart();
  w.Write(2);
  w.WriteArrayEnd();
  EXPECT_EQ(w.ToString(), "\n[\n 2\n]");

  JsonWriter loose;
  // Without validation a scalar may stand at the root, which NumberTexts relies on as well.
  loose.SetValidate(false);
  loose.Write(5);
  EXPECT_EQ(loose.ToString(), "5");
  // Items are still counted for the commas; unmatched closes are written, never crash.
  loose.Write(6);
  // The second value got a comma because one item was already counted; the closing brackets get
  // none, hence 5,6}] below.
  loose.WriteObjectEnd();
  loose.WriteArrayEnd();
  EXPECT_EQ(loose.ToString(), "5,6}]");
}

TEST(JsonWriter, StringEscapes) {
  // text holds raw UTF-8 bytes and json the whole expected token with its quotes. Both are
  // std::string so that a NUL can be part of the text. Everything outside printable ASCII becomes
  // UTF-16 units in upper-case hex: C3 A9 decodes to 00E9, while U+1F600 less 0x10000 is 0xF600,
  // which splits into D800 + 3D = D83D and DC00 + 200 = DE00. A malformed byte becomes FFFD and a
  // slash stays unescaped.
  struct Case {
    std::string text, json;
  } cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"a/b", R"("a/b")"},
      {"\xC3\xA9", R"("\u00E9")"},
      {"\xE2\x82\xAC", R"("\u20AC")"},
      {"\x7F", R"("\u007F")"},
      {"\v", R"("\u000B")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\x1F", R"("\u001F")"},
      {"\t\n\r\b\f", R"("\t\n\r\b\f")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"x\xF0\x9F\x98\x80y", R"("x\uD83D\uDE00y")"},
      // A lone surrogate (WTF-8) and malformed bytes.
      {"\xED\xA0\x80", R"("\uD800")"},
      {"a\xFF"
       "b",
       R"("a\uFFFDb")"},
      {"\xC3", R"("\uFFFD")"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringText(c.text), c.json) << c.json;

  // Names are escaped the same way, and framed with escapeStrings.
  JsonWriter w;
  w.Reset(true);
  w.WriteObjectStart();
  w.WritePropertyName("k\xC3\xA9\"");
  w.Write("\t");
  w.WriteObjectEnd();
  // Only the framing quotes gain the extra backslash. The escapes inside are not doubled, so the
  // quote in the name and the quote that ends the name both read \" here.
  EXPECT_EQ(w.ToString(), R"({\"k\u00E9\"\":\"\t\"})");
}

TEST(JsonWriter, NumberTexts) {
  // Being generic, the lambda passes each value on with its own type, so the Write overload for
  // exactly that type is the one tested.
  auto text = [](auto value) {
    JsonWriter w;
    w.SetValidate(false);
    w.Write(value);
    return w.ToString();
  };
  EXPECT_EQ(text(999), "999");
  EXPECT_EQ(text(1000), "1000");
  EXPECT_EQ(text(-1), "-1");
  EXPECT_EQ(text(0), "0");
  EXPECT_EQ(text(std::numeric_limits<int32_t>::min()), "-2147483648");
  // Written as a subtraction because 9223372036854775808 does not fit int64_t, so the minimum
  // cannot be spelled as one negated literal.
  EXPECT_EQ(text(int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
  EXPECT_EQ(text(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(JsonWriter::ToStringFast(7), "7");
  EXPECT_EQ(JsonWriter::ToStringFast(-7), "-7");
  EXPECT_EQ(JsonWriter::ToStringFast(123456), "123456");

  // Floats carry at most seven significant digits, without trailing zeros. Exponent form starts
  // below 0.0001 and when the whole part needs more than seven digits. The tie 10000005 is
  // 1.0000005E+07, halfway between 1.000000 and 1.000001, and goes to the even 1.000000, printed
  // as 1E+07; 10000015 goes up to 1.000002. Non-finite floats are written as quoted strings.
  struct F {
    float v;
    const char* text;
  } floats[] = {
      {0.1f, "0.1"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {123456.7f, "123456.7"},
      {1.2345678e8f, "1.234568E+08"},
      {1.5f, "1.5"},
      {-0.25f, "-0.25"},
      {3.0f, "3"},
      // Exact binary ties at the seventh digit go to the even neighbour.
      {10000005.f, "1E+07"},
      {10000015.f, "1.000002E+07"},
      {NAN, "\"NaN\""},
      {INFINITY, "\"Infinity\""},
      {-INFINITY, "\"-Infinity\""},
  };
  for (const F& f : floats) EXPECT_EQ(text(f.v), f.text) << f.text;
  // Doubles follow the same pattern with fifteen digits: 123456789012345 just fits, while 1e15
  // needs sixteen and turns to exponent form. Unlike floats, the non-finite values are bare words
  // without quotes.
  struct D {
    double v;
    const char* text;
  } doubles[] = {
      {0.1, "0.1"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1e-5, "1E-05"},
      {1.0 / 3.0, "0.333333333333333"},
      {1000000000000005.0, "1E+15"},
      {1000000000000015.0, "1.00000000000002E+15"},
      {NAN, "NaN"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
  };
  for (const D& d : doubles) EXPECT_EQ(text(d.v), d.text) << d.text;

  // IntToHex is given room for four digits and no terminator, so the string below is built with an
  // explicit length.
  char hex[4];
  JsonWriter::IntToHex(0xBEEF, hex);
  EXPECT_EQ(std::string(hex, 4), "BEEF");
}

TEST(JsonWriter, IndentValueRescalesTheIndentation) {
  JsonWriter w;
  w.SetPrettyPrint(true);
  w.WriteArrayStart();
  w.WriteArrayStart();
  // Two open arrays at the default step of one space.
  EXPECT_EQ(w.Indentation(), 2);
  w.SetIndentValue(4);
  // The current indentation is divided by the old step and multiplied by the new one: 2 / 1 * 4 =
  // 8. That division is why a step of zero makes the next change throw.
  EXPECT_EQ(w.Indentation(), 8);
  w.Write(1);
  w.WriteArrayEnd();
  w.WriteArrayEnd();
  // Lines written before the change keep their one-space steps. The value then uses 8 spaces, the
  // inner bracket 4 and the outer one none.
  EXPECT_EQ(w.ToString(), "\n[\n [\n        1\n    ]\n]");
  // A zero step cannot be rescaled from.
  w.SetIndentValue(0);
  EXPECT_THROW(w.SetIndentValue(2), eng::DivideByZero);
}

TEST(JsonWriter, AbsentSinkNamesWriter) {
  try {
    // The constructor itself has to throw. Reaching FAIL would mean that a null sink was accepted
    // and would only show up at a later write.
    JsonWriter w(static_cast<TextWriter*>(nullptr));
    FAIL();
  } catch (const eng::ArgumentNull& e) {
    EXPECT_EQ(e.ParamName(), "writer");
  }
}

TEST(JsonWriter, EngineStructures) {
  JsonWriter w;
  w.WriteArrayStart();
  // Inside a structure a non-finite component is a bare NaN or Infinity, not the quoted string
  // that Write gives for a single float.
  w.Write(eng::Vector2{NAN, 0.f});
  w.Write(eng::Vector3{1.5f, -2.f, 0.1f});
  w.Write(eng::Vector4{1.f, 2.f, 3.f, INFINITY});
  w.Write(eng::Quaternion{0.f, 0.f, 0.f, 1.f});
  w.Write(eng::Rect{1.f, 2.f, 30.f, 40.f});
  w.Write(eng::Color{1.f, 0.5f, 0.25f, 1.f});
  w.WriteArrayEnd();
  EXPECT_EQ(
      w.ToString(),
      R"([{"x":NaN,"y":0},{"x":1.5,"y":-2,"z":0.1},{"x":1,"y":2,"z":3,"w":Infinity},)"
      R"({"x":0,"y":0,"z":0,"w":1},{"x":1,"y":2,"width":30,"height":40},{"r":1,"g":0.5,"b":0.25,"a":1}])");

  // In pretty mode a structure starts its line without indentation and has no spaces.
  JsonWriter p;
  p.SetPrettyPrint(true);
  p.WriteObjectStart();
  p.WritePropertyName("v");
  p.Write(eng::Vector2{1.f, 2.f});
  p.WritePropertyName("list");
  p.WriteArrayStart();
  p.Write(eng::Vector2{3.f, 4.f});
  // A plain value after the structure gets its usual indentation back, two levels deep here.
  p.Write(5);
  p.WriteArrayEnd();
  p.WriteObjectEnd();
  EXPECT_EQ(p.ToString(), "\n{\n \"v\": {\"x\":1,\"y\":2},\n \"list\": [\n{\"x\":3,\"y\":4},\n  5\n ]\n}");
  // Still validated as a value.
  JsonWriter root;
  // A structure counts as one value, so at the root it is refused just like a scalar.
  EXPECT_THROW(root.Write(eng::Vector2{}), JsonException);
}

// A tree's own text is made by a walk of its own, without the writer's token checks: it must be
// the text that the token writer makes of the same tree (through a StringWriter and through a
// plain sink), for every kind of value, every nesting and every string.
TEST(JsonWriter, TreeTextIsTheTokenWritersText) {
  // Writes the tree through both kinds of sink, requires the two texts to match and returns one as
  // the expected text.
  auto tokenText = [](JsonData& d) {
    JsonWriter direct;
    d.ToJson(direct);
    PieceSink sink;
    JsonWriter pieces(sink);
    d.ToJson(pieces);
    EXPECT_EQ(direct.ToString(), sink.text_);
    return direct.ToString();
  };
  // Needs a tree with at least one item, because assigning item 0 to itself is what discards the
  // cached text. Without that step ToJson could return stored text and the walk would go untested.
  auto expectSame = [&](JsonData& d, const std::string& what) {
    const std::string expected = tokenText(d);
    d.SetItem(0, d.GetItem(0));  // drop any cached text
    EXPECT_EQ(d.ToJson(), expected) << what;
  };

  // Strings: every special unit at every position of an eight-byte word and around it.
  std::vector<std::string> strings = {"",
                                      "plain text longer than a word",
                                      "a/b",
                                      "Sz\xC3\xA9p \xE2\x82\xAC \xF0\x9F\x98\x80",
                                      "\x80 lone continuation",
                                      "truncated \xE2\x82",
                                      "\xC3",
                                      "\xFF\xFE",
                                      std::string(40, 'x') + "\"" + std::string(3, '\\')};
  for (const char special : {'\0', '\x01', '\b', '\t', '\n', '\x0B', '\f', '\r', '\x1F', '"', '\\', '\x7F',
                             '\x80', '\xC3', '\xFF', ' ', '~'}) {
    // The base string has 17 letters, so positions 0 to 17 cover the front, every gap and the end.
    // With the inserted character it is 18 bytes long: two full words and a tail of two. Space and
    // tilde are the outermost printable ASCII characters and must pass unescaped.
    for (size_t at = 0; at < 18; ++at) {
      std::string s = "abcdefghijklmnopq";
      s.insert(at, 1, special);
      strings.push_back(s);
    }
  }
  JsonData texts;
  JsonData names;
  for (const std::string& s : strings) {
    texts.Add(JsonData(s));
    // Each string serves as a name and as a value, so both escaping paths see the same input.
    names.Set(s, JsonData(s));
  }
  texts.Add(JsonData(static_cast<const char*>(nullptr)));  // an absent text
  expectSame(texts, "strings");
  expectSame(names, "names");

  // Numbers of each kind, literals, absent and uninitialised entries, empty and nested containers.
  JsonData mixed;
  // No expected text is spelled out for these; the two ways of writing only have to agree, down to
  // negative zero and the smallest subnormal double.
  for (double v : {0.0, -0.0, 0.1, -65.613616999999977, 1e-5, 1e15, 1e300, 5e-324, std::nan(""),
                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    mixed.Add(JsonData(v));
  for (int32_t v : {0, 7, 999, 1000, -1, std::numeric_limits<int32_t>::min()}) mixed.Add(JsonData(v));
  for (int64_t v : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::max()}) mixed.Add(JsonData(v));
  mixed.Add(JsonData(true));
  mixed.Add(JsonData(false));
  // A null pointer is an absent entry, whereas the JsonData() after it is an entry that exists but
  // has no kind.
  mixed.Add(nullptr);
  mixed.Add(JsonData());
  JsonData object;
  object.Set("absent", nullptr);
  object.Set("none", JsonData());
  object.Set("empty array", std::make_shared<JsonData>());
  // A fresh JsonData has no kind, and nothing is added here that would give it one, so an empty
  // container needs its kind set explicitly.
  object.Get("empty array")->SetJsonType(JsonType::Array);
  object.Set("empty object", std::make_shared<JsonData>());
  object.Get("empty object")->SetJsonType(JsonType::Object);
  object.Set("n", JsonData(1));
  mixed.Add(std::make_shared<JsonData>(std::move(object)));
  expectSame(mixed, "mixed");

  // Deep nesting of both kinds, and parsed documents.
  auto deep = std::make_shared<JsonData>(1);
  // Even steps wrap the tree in an array and odd steps in an object: i = 0 gives [1,0], and i = 1
  // puts that under "k" beside an entry of no kind. After 300 steps the outermost level is an
  // object.
  for (int i = 0; i < 300; ++i) {
    auto outer = std::make_shared<JsonData>();
    if (i % 2 == 0) {
      outer->Add(deep);
      outer->Add(JsonData(i));
    } else {
      outer->Set("k", deep);
      outer->Set("v", JsonData());
    }
    deep = outer;
  }
  expectSame(*deep, "deep");
  for (const char* text : {R"([[],{},[[]],{"a":{}},[null,[null]],{"a":null,"b":[1,2.5,"x",true]}])",
                           R"({"a":{"b":{"c":[1,-2,3000000000,0.000123,"\u00e9\t"]}},"d":false})"}) {
    auto tree = JsonMapper::ToObject(std::string(text));
    expectSame(*tree, text);
  }

  // A root scalar is its own text; a root of no kind has none.
  std::vector<JsonData> scalars;
  scalars.emplace_back(2.5);
  scalars.emplace_back(12);
  scalars.emplace_back("s\n");
  scalars.emplace_back(false);
  // A scalar has no item 0 to reassign, so expectSame cannot be used and the texts are compared
  // directly.
  for (JsonData& scalar : scalars) {
    const std::string expected = tokenText(scalar);
    EXPECT_EQ(scalar.ToJson(), expected);
  }
  JsonData none;
  EXPECT_EQ(none.ToJson(), tokenText(none));
}
