/*
 * Checks the exact text that JsonMapper produces when writing objects, mostly by comparing whole
 * strings, so member order, commas and number formats all count. The local record types register
 * their fields through DescribeType, and the mapper writes them in that order; a larger record
 * comes from the shared header. The cases cover compact, pretty and escaped output, the nesting
 * limit, rejected roots and tree members. Some go through the mapper's own writer, others through
 * a JsonWriter the test supplies, and one calls the writer directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vjson/MapperRecords.h"
#include "vjson/JsonException.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonWriter.h"

using namespace vexa;
using namespace mappertest;

namespace {

// Own public fields, then the base's, then statics (the class carries the statics flag), then
// non-public fields with JsonSerialize, own before inherited. Properties, constants, ignored
// and plain non-public members never appear.
const char* const kGolden =
    R"({"flag":true,"byteValue":200,"letter":"x","s8":-7,"s16":-300,"u16":65000,"i32":-5,)"
    R"("u32":4000000000,"i64":1099511627776,"u64":5000000000,"f":1.5,"fNan":"NaN","d":0.1,)"
    R"("dWhole":3000000000,"dInf":"-Infinity","text":"a\"b\u00E9","noText":null,"someText":"s",)"
    R"("list":[1,2],"emptyList":[],"noList":null,"someList":[],"floats":[0.5,2],"set":[3,1],)"
    R"("byInt":{"2":"two","1":"one"},"byName":{"b":2,"a":1},"byMood":{"Happy":true,"Angry":false},)"
    R"("mood":3,"wide":1099511627776,"tiny":200,"v2":{"x":1,"y":2},"v3":{"x":1,"y":2,"z":3},)"
    R"("v4":{"x":1,"y":2,"z":3,"w":4},"q":{"x":0,"y":0,"z":0,"w":1},)"
    R"("rect":{"x":1,"y":2,"width":3,"height":4},"color":{"r":1,"g":0.5,"b":0.25,"a":1},)"
    R"("c32":{"r":1,"g":2,"b":3,"a":4},"v2Nan":{"x":"NaN","y":0},"inner":{"a":1,"s":"in"},)"
    R"("noRef":null,"someRef":{"a":1,"s":"in"},"noInt":null,"someInt":4,)"
    R"("when":"2024-03-05T10:20:30.2500000","baseValue":7,"counter":13,"secret":15,"baseKept":8})";

// A flat record with one int, float, string and bool. Its defaults are part of the expected texts
// below, so changing a value, or the order of the Field calls, breaks several tests at once.
struct Abcd {
  int32_t A = 5;
  float B = 1.5f;
  std::string C = "a";
  bool D = true;
  static void DescribeType(eng::meta::Describer<Abcd>& d) {
    d.Name("Abcd").Field("A", &Abcd::A).Field("B", &Abcd::B).Field("C", &Abcd::C).Field("D", &Abcd::D);
  }
};

// Refers to its own type, so a test can build nesting of any depth. Each node owns the next one,
// and an empty next ends the chain.
struct Chain {
  int32_t level = 0;
  std::shared_ptr<Chain> next;
  static void DescribeType(eng::meta::Describer<Chain>& d) {
    d.Name("Chain").Field("level", &Chain::level).Field("next", &Chain::next);
  }
};

// Holds JsonData in each form under test: by pointer, as a pointer to a default-constructed node,
// in a vector and by value. The plain int comes last to show that the comma and the following
// member are still right after the trees.
struct WithTree {
  std::shared_ptr<JsonData> tree;
  std::shared_ptr<JsonData> blank = std::make_shared<JsonData>();
  std::vector<std::shared_ptr<JsonData>> trees;
  JsonData held;  // by value
  int32_t after = 1;
  static void DescribeType(eng::meta::Describer<WithTree>& d) {
    d.Name("WithTree")
        .Field("tree", &WithTree::tree)
        .Field("blank", &WithTree::blank)
        .Field("trees", &WithTree::trees)
        .Field("held", &WithTree::held)
        .Field("after", &WithTree::after);
  }
};

}  // namespace

TEST(JsonMapperWrite, GoldenTextOfEveryMemberKind) {
  Golden g;
  EXPECT_EQ(JsonMapper::ToJson(g), kGolden);
  // The text is the same through a box (the run-time type decides).
  EXPECT_EQ(JsonMapper::ToJson(eng::Box(g)), kGolden);
  EXPECT_EQ(JsonMapper::ToJson(Abcd{}), R"({"A":5,"B":1.5,"C":"a","D":true})");
}

TEST(JsonMapperWrite, WritingMetadataListsPropertiesButWritesOnlyFields) {
  const auto& props = JsonMapper::AddTypeProperties(eng::meta::TypeOf<Golden>());
  // Comparing addresses, not contents, shows that a second call returns the same list instead of
  // building another.
  EXPECT_EQ(&props, &JsonMapper::AddTypeProperties(eng::meta::TypeOf<Golden>()));
  ASSERT_FALSE(props.empty());
  // The public property with JsonSerialize is listed first (properties come first) yet unwritten.
  EXPECT_EQ(props.front().ToString(), "Info: Total IsField: False IsLiteral: False Type:  Token: 13");
  bool sawConstant = false;
  // The flag stays false both when the constant is not listed and when it is listed without being
  // marked literal, so one check covers both.
  for (const auto& p : props)
    if (p.Info->Name() == "Version") sawConstant = p.IsLiteral;
  EXPECT_TRUE(sawConstant);  // listed with the statics (the class has the flag), never written
}

TEST(JsonMapperWrite, PrettyTextKeepsStructuresInline) {
  Abcd a;
  EXPECT_EQ(JsonMapper::ToJsonPretty(a), "\n{\n \"A\": 5,\n \"B\": 1.5,\n \"C\": \"a\",\n \"D\": true\n}");
  // Pretty printing is for that call only.
  EXPECT_EQ(JsonMapper::ToJson(a), R"({"A":5,"B":1.5,"C":"a","D":true})");
  std::vector<eng::Vector2> points{{1.f, 2.f}};
  // The array still breaks lines, but the vector starts at column zero and has no spaces inside,
  // unlike the indented record above.
  EXPECT_EQ(JsonMapper::ToJsonPretty(points), "\n[\n{\"x\":1,\"y\":2}\n]");
}

TEST(JsonMapperWrite, EscapeStringsFramesNamesAndStrings) {
  Abcd a;
  // Only the quotes gain a backslash; braces, colons, commas and numbers stay as they are. The raw
  // literal shows those backslashes as real output characters.
  EXPECT_EQ(JsonMapper::ToJson(a, true), R"({\"A\":5,\"B\":1.5,\"C\":\"a\",\"D\":true})");
}

TEST(JsonMapperWrite, NestingBeyondTenLevelsIsNull) {
  // Twelve nested objects: the member at level 11 below the root is written as null.
  auto root = std::make_shared<Chain>();
  Chain* c = root.get();
  // The root is level 0 and the loop adds levels 1 to 11, which makes twelve objects, one more
  // than the writer opens.
  for (int i = 1; i < 12; ++i) {
    c->next = std::make_shared<Chain>();
    c = c->next.get();
    c->level = i;
  }
  const std::string text = JsonMapper::ToJson(*root);
  std::string expected;
  // Levels 0 to 9 each leave an object open after "next":, which the ten braces added further down
  // close. Level 10 closes itself in its own literal.
  for (int i = 0; i < 10; ++i) expected += R"({"level":)" + std::to_string(i) + R"(,"next":)";
  // Level 10 is still an object; its members sit at level 11.
  expected += R"({"level":null,"next":null})";
  for (int i = 0; i < 10; ++i) expected += "}";
  EXPECT_EQ(text, expected);
}

TEST(JsonMapperWrite, ScalarsAtTheRootAreRejectedByTheWriter) {
  try {
    (void)JsonMapper::ToJson(5);
    FAIL() << "no error";
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Can't add a value here");
  }
  // The shared writer is usable again afterwards.
  EXPECT_EQ(JsonMapper::ToJson(std::vector<int32_t>{5}), "[5]");
}

TEST(JsonMapperWrite, IntoTheCallersWriterKeepsItsCommas) {
  JsonWriter writer;
  writer.WriteArrayStart();
  JsonMapper::ToJson(Abcd{}, writer);
  // A bare string is accepted here because the caller's array is already open; at the root a
  // scalar is an error.
  JsonMapper::ToJson(std::string("x"), writer);
  JsonMapper::ToJson(Abcd{}, writer);
  writer.WriteArrayEnd();
  EXPECT_EQ(writer.ToString(), R"([{"A":5,"B":1.5,"C":"a","D":true},"x",{"A":5,"B":1.5,"C":"a","D":true}])");
}

TEST(JsonMapperWrite, TreeMembersGoThroughTheWriter) {
  WithTree w;
  w.tree = JsonMapper::ToObject(R"({"k":[1,null,"s"]})");
  // The null third entry must keep its place as null, so that the list reads back with three
  // entries.
  w.trees = {JsonMapper::ToObject("[1]"), JsonMapper::ToObject("[2]"), nullptr};
  w.held.Set("h", true);
  const std::string text = JsonMapper::ToJson(w);
  EXPECT_EQ(text,
            R"({"tree":{"k":[1,null,"s"]},"blank":null,"trees":[[1],[2],null],"held":{"h":true},"after":1})");
  // ... and reads back as trees.
  const auto back = JsonMapper::ToObject<WithTree>(text);
  ASSERT_TRUE(back.tree);
  EXPECT_EQ(back.tree->ToJson(), R"({"k":[1,null,"s"]})");
  // The blank node was written as null, so it comes back as an empty pointer: this member does not
  // survive the round trip unchanged.
  EXPECT_EQ(back.blank, nullptr);
  ASSERT_EQ(back.trees.size(), 3u);
  EXPECT_EQ(back.trees[1]->ToJson(), "[2]");
  EXPECT_EQ(back.trees[2], nullptr);
  EXPECT_EQ(const_cast<JsonData&>(back.held).ToJson(), R"({"h":true})");
}

TEST(JsonMapperWrite, WriterStructuresAreInlineAndBare) {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  writer.WriteArrayStart();
  // Written directly, NaN appears without quotes, whereas the mapper's golden text has it as the
  // string "NaN".
  writer.Write(eng::Vector2{std::numeric_limits<float>::quiet_NaN(), 0.f});
  writer.Write(eng::Rect{1.f, 2.f, 3.f, 4.f});
  writer.Write(eng::Color{0.f, 0.f, 0.f, 1.f});
  writer.Write(eng::Quaternion{0.f, 0.f, 0.f, 1.f});
  writer.Write(eng::Vector3{1.f, 2.f, 3.f});
  // The small last component checks the exponent form: 1e-5f must come out as 1E-05.
  writer.Write(eng::Vector4{1.f, 2.f, 3.f, 1e-5f});
  writer.WriteArrayEnd();
  EXPECT_EQ(
      writer.ToString(),
      "\n[\n{\"x\":NaN,\"y\":0},\n{\"x\":1,\"y\":2,\"width\":3,\"height\":4},\n{\"r\":0,\"g\":0,\"b\":0,"
      "\"a\":1},\n{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\n{\"x\":1,\"y\":2,\"z\":3},\n{\"x\":1,\"y\":2,\"z\":3,"
      "\"w\":1E-05}\n]");
}
