// The content tree holds what nlohmann-json's ordered documents hold (member order, repeated
// keys, number kinds, texts) and refuses what they refuse, with the same message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/detail/JsonTree.h"

namespace eng::content {
namespace {

using Ordered = nlohmann::ordered_json;

// Walks both documents together and compares them node by node. The kind found in the reference
// document j decides what v must be, and where grows into a path such as /c/d/0 that shows up in
// the trace of a failure. The ASSERT checks leave the current call before a value is read as the
// wrong kind.
void ExpectSame(const JsonValue& v, const Ordered& j, const std::string& where) {
  SCOPED_TRACE(where);
  switch (j.type()) {
    case Ordered::value_t::null:
      EXPECT_TRUE(v.IsNull());
      return;
    case Ordered::value_t::boolean:
      ASSERT_TRUE(v.IsBool());
      EXPECT_EQ(v.Bool(), j.get<bool>());
      return;
    // The reference parser keeps negative whole numbers as integers and the others as unsigned. A
    // whole number that fits neither, such as 18446744073709551616, becomes a float, so the kind
    // is compared as well as the value.
    case Ordered::value_t::number_integer:
      ASSERT_EQ(v.type(), JsonValue::Type::Integer);
      EXPECT_EQ(v.Int(), j.get<int64_t>());
      return;
    case Ordered::value_t::number_unsigned:
      ASSERT_EQ(v.type(), JsonValue::Type::Unsigned);
      EXPECT_EQ(v.UInt(), j.get<uint64_t>());
      return;
    case Ordered::value_t::number_float:
      ASSERT_EQ(v.type(), JsonValue::Type::Float);
      EXPECT_EQ(v.Number(), j.get<double>());
      return;
    case Ordered::value_t::string:
      ASSERT_TRUE(v.IsString());
      EXPECT_EQ(v.Text(), j.get<std::string>());
      return;
    case Ordered::value_t::array:
      ASSERT_TRUE(v.IsArray());
      // Sizes must match before the loop, which indexes v by the length of j.
      ASSERT_EQ(v.size(), j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        // Only members of an object have a key; array elements report an empty one.
        EXPECT_EQ(v[i].key(), "");
        ExpectSame(v[i], j[i], where + "/" + std::to_string(i));
      }
      return;
    case Ordered::value_t::object: {
      ASSERT_TRUE(v.IsObject());
      ASSERT_EQ(v.size(), j.size());
      size_t i = 0;
      // The iterator gives the reference members in document order and i counts along, so the
      // order of members is checked too.
      for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        EXPECT_EQ(v[i].key(), it.key());
        // Compares addresses: Find must return the very node that stands at this position, not an
        // equal one elsewhere.
        EXPECT_EQ(v.Find(it.key()), &v[i]);
        ExpectSame(v[i], *it, where + "/" + it.key());
      }
      return;
    }
    default:
      FAIL() << "unexpected kind";
  }
}

// Builds an object whose keys repeat after distinctKeys members, which must be above zero.
// BigObject(4, 3) gives {"k0": [0], "k1": 1, "k2": 2, "k0": [3]}: every third value is an array,
// so a repeat can replace a value of another kind.
std::string BigObject(int members, int distinctKeys) {
  std::string s = "{";
  for (int i = 0; i < members; ++i) {
    if (i) s += ", ";
    s += "\"k" + std::to_string(i % distinctKeys) +
         "\": " + (i % 3 ? std::to_string(i) : "[" + std::to_string(i) + "]");
  }
  return s + "}";
}

TEST(ContentJsonTree, HoldsWhatAnOrderedDocumentHolds) {
  // In BigObject(60, 25) the key k0 is written at 0, 25 and 50, so it must stay first and end up
  // with 50.
  const std::vector<std::string> texts = {
      "null",
      "true",
      "[]",
      "{}",
      R"({"b": 1, "a": [true, false, null], "": {"": ""}, "c": {"d": {"e": []}}})",
      R"([-1, 0, 18446744073709551615, -9223372036854775808, 18446744073709551616, 2.5, -0.0, 1e-300])",
      R"(["", "plain", "esc\"aped\\\n\t", "\u00e9\ud83d\ude00", "nul\u0000inside"])",
      R"({"nul\u0000key": 1, "\u00e9": 2, "a/b~c": 3})",
      // A repeated key keeps its first place and its last value, also when the values nest.
      R"({"a": 1, "b": {"x": 1}, "a": [2, {"a": 3, "a": 4}], "b": 5})",
      // Objects large enough to look keys up in a map, with and without repeats.
      BigObject(40, 40),
      BigObject(60, 25),
      "[" + BigObject(20, 7) + ", " + BigObject(33, 33) + "]",
  };
  for (const std::string& text : texts) {
    // Cut to 80 characters, as the generated objects are long.
    SCOPED_TRACE(text.substr(0, 80));
    JsonTree tree;
    std::string error;
    ASSERT_TRUE(tree.Parse(text, error)) << error;
    ExpectSame(tree.root(), Ordered::parse(text), "");
    EXPECT_EQ(tree.root().key(), "");
  }
}

TEST(ContentJsonTree, RefusesWhatTheParserRefusesWithItsMessage) {
  const std::vector<std::string> texts = {
      "",
      " ",
      "{",
      "[1 2]",
      "{\"a\" 1}",
      "[1,]",
      "tru",
      "\"open",
      "[1e400]",
      "{} x",
      "[\"\x01\"]",
      "\xEF\xBB",
      R"({"a": [1, 2], "b": )",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::string expected;
    try {
      const Ordered parsed = Ordered::parse(text);
      // Reached only if the reference parser accepts the text, which would mean that it does not
      // belong in this list.
      FAIL() << "parsed as " << parsed.dump();
    } catch (const Ordered::exception& e) {
      expected = e.what();
    }
    JsonTree tree;
    std::string error;
    EXPECT_FALSE(tree.Parse(text, error));
    EXPECT_EQ(error, expected);
    // A refused text leaves no partial tree, even when it breaks off after complete members as the
    // last one does.
    EXPECT_TRUE(tree.root().IsNull());
  }
}

// Texts near the edges of the grammar: the tree accepts exactly what the ordered document
// accepts, with the same values, and refuses the rest with the same message.
TEST(ContentJsonTree, AgreesWithTheOrderedDocumentAtTheGrammarsEdges) {
  // The table does not say which texts are valid. The reference parser decides that below, so a
  // new case needs nothing but its text.
  const std::vector<std::string> texts = {
      // numbers
      "0",
      "-0",
      "-",
      "01",
      "1.",
      ".5",
      "1e",
      "1e+",
      "1E+2",
      "1e-2",
      "-1.5e3",
      "+1",
      "1.5e308",
      "1e309",
      "1e-400",
      "4.9e-324",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "0.1000000000000000055511151231257827",
      "[1,2 ,3\t,\n4\r]",
      "[-]",
      "[0x10]",
      "[1e5x]",
      // literals
      "nul",
      "true ",
      " false",
      "nulls",
      "[true,false,null]",
      "True",
      // strings and escapes
      R"("\u0041\u00e9\u20ac\ud83d\ude00")",
      R"("\ud83d")",
      R"("\ude00")",
      R"("\ud83d\u0041")",
      R"("\ud83dx")",
      R"("\u12")",
      R"("\uZZZZ")",
      R"("\x")",
      R"("\/\b\f\n\r\t\"\\")",
      "\"tab\there\"",
      "\"caf\xC3\xA9\"",
      "\"\xC0\x80\"",
      "\"\xC3\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF0\x9F\x98\x80\"",
      "\"\xE0\x80\xAF\"",
      "\"\xFF\"",
      "\"a\\u0000b\xC3\xA9\\n\"",
      "\"\x7F\"",
      // structure
      "{\"a\":1,}",
      "{,}",
      "[,1]",
      "{\"a\"}",
      "{1:2}",
      "{\"a\":1 \"b\":2}",
      "[[]]",
      "[{}]",
      "{\"\":{\"\":[]}}",
      "\xEF\xBB\xBF[1]",
      "\xEF\xBB\xBF",
      "[1]\xEF\xBB\xBF",
      "[1]]",
      "]",
      "{\"a\":[1,{\"b\":null}],\"c\":\"d\"}  ",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::string expected;
    // Declared outside the try block because the comparison further down needs it.
    Ordered parsed;
    bool accepted = true;
    try {
      parsed = Ordered::parse(text);
    } catch (const Ordered::exception& e) {
      accepted = false;
      expected = e.what();
    }
    JsonTree tree;
    std::string error;
    // Both parsers must agree on acceptance before values or messages are compared; otherwise the
    // test stops here.
    ASSERT_EQ(tree.Parse(text, error), accepted) << error;
    if (accepted) {
      ExpectSame(tree.root(), parsed, "");
    } else {
      EXPECT_EQ(error, expected);
    }
  }
}

TEST(ContentJsonTree, RefusesNestingDeeperThanAsked) {
  JsonTree tree;
  std::string error;
  // Three arrays, the object and the inner array make exactly 5 levels, which the limit still
  // allows. The next text has one array more and is refused.
  EXPECT_TRUE(tree.Parse("[[[{\"a\": []}]]]", error, 5));
  EXPECT_FALSE(tree.Parse("[[[{\"a\": [[]]}]]]", error, 5));
  // The tree held the first text until now; the failed parse must not leave that behind.
  EXPECT_TRUE(tree.root().IsNull());
  // Far deeper than any stack would hold if read recursively.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // With no limit given, 200000 levels are accepted. The same text is then refused once a limit of
  // 64 is passed.
  EXPECT_TRUE(tree.Parse(deep, error)) << error;
  EXPECT_FALSE(tree.Parse(deep, error, 64));
}

}  // namespace
}  // namespace eng::content
