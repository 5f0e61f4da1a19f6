/*
 * Reads JSON text into described records, containers, enums, dates and untyped trees through
 * JsonMapper, and compares the values or the exact error texts. A record lists its members in a
 * static DescribeType, and the mapper matches member names against that list; each value then goes
 * through importers chosen by the kind in the text and the target type. The importer tables are
 * shared by the whole process, so the test that clears them registers the extended ones again at
 * its end. The later tests write with ToJson and read the result back, which ties the reader to
 * what the writer produces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "tests/vjson/MapperRecords.h"
#include "vjson/JsonException.h"
#include "vjson/JsonExtend.h"
#include "vjson/JsonMapper.h"

using namespace vexa;
using namespace mappertest;

namespace {

// An exception that is not an E becomes "other error" instead of escaping, so a wrong type shows
// as a failed comparison. With the default E, the message of any standard exception is returned.
template <typename E = std::exception, typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (...) {
    return "other error";
  }
  return "no error";
}

struct One {
  int32_t A = 0;
  static void DescribeType(eng::meta::Describer<One>& d) { d.Name("One").Field("A", &One::A); }
};

// The name Old in the text fills New, and Gone is dropped although it is a described field. After
// comes last to show that reading goes on at the right place once Gone's value has been passed
// over.
struct Renamed {
  int32_t New = 0;
  int32_t Gone = 0;
  int32_t After = 0;
  static void DescribeType(eng::meta::Describer<Renamed>& d) {
    d.Name("Renamed")
        .Attr(JsonRenameAttribute("Old", "New"))
        .Attr(JsonDeleteAttribute("Gone"))
        .Field("New", &Renamed::New)
        .Field("Gone", &Renamed::Gone)
        .Field("After", &Renamed::After);
  }
};
// Renames and deletes are found on bases too.
struct RenamedChild : Renamed {
  static void DescribeType(eng::meta::Describer<RenamedChild>& d) { d.Name("RenamedChild").Base<Renamed>(); }
};

// Members such as i, s, when and maybeInt start with values that differ from their types'
// defaults, so a test can tell a member that was reset from one that was left alone.
struct Fields {
  float f = -1;
  bool b = false;
  std::string s = "keep";
  std::optional<std::string> maybe = std::string("keep");
  int32_t i = -1;
  int64_t l = -1;
  double d = -1;
  eng::DateTime when{2000, 1, 1};
  std::optional<float> maybeFloat;
  std::optional<int32_t> maybeInt = 3;
  Mood mood = Mood::Calm;
  static void DescribeType(eng::meta::Describer<Fields>& d) {
    d.Name("Fields")
        .Field("f", &Fields::f)
        .Field("b", &Fields::b)
        .Field("s", &Fields::s)
        .Field("maybe", &Fields::maybe)
        .Field("i", &Fields::i)
        .Field("l", &Fields::l)
        .Field("d", &Fields::d)
        .Field("when", &Fields::when)
        .Field("maybeFloat", &Fields::maybeFloat)
        .Field("maybeInt", &Fields::maybeInt)
        .Field("mood", &Fields::mood);
  }
};

// A constructor that changes its members' defaults: reading makes fresh values all the same.
struct Prefilled {
  Inner inner;
  std::vector<int32_t> list{9, 9};
  eng::Dictionary<std::string, int32_t> dict;
  std::shared_ptr<Inner> ref = std::make_shared<Inner>();
  // The values 99, "changed", "old" and 42 are markers: if one of them survives a read, the mapper
  // has reused the constructor's object instead of making a new one.
  Prefilled() {
    inner.a = 99;
    inner.s = "changed";
    dict.Add("old", 1);
    ref->a = 42;
  }
  static void DescribeType(eng::meta::Describer<Prefilled>& d) {
    d.Name("Prefilled")
        .Field("inner", &Prefilled::inner)
        .Field("list", &Prefilled::list)
        .Field("dict", &Prefilled::dict)
        .Field("ref", &Prefilled::ref);
  }
};

// Has no importer of its own; a JSON integer reaches it only through the described conversion from
// int32. For example 150 becomes 150 / 100.f = 1.5.
struct Meters {
  float value = 0;
  Meters() = default;
  explicit Meters(int32_t v) : value(static_cast<float>(v) / 100.f) {}
  static void DescribeType(eng::meta::Describer<Meters>& d) {
    d.Name("Meters").AsValueType().Field("value", &Meters::value).ImplicitFrom<int32_t>();
  }
};

// The setter halves what the getter doubles, so reading Doubled as 10 stores 5. A test can thus
// see that the setter ran and not a plain field write.
struct WithProperty {
  int32_t stored = 0;
  int32_t Doubled() const { return stored * 2; }
  void SetDoubled(int32_t v) { stored = v / 2; }
  static void DescribeType(eng::meta::Describer<WithProperty>& d) {
    d.Name("WithProperty")
        .Field("stored", &WithProperty::stored)
        .Property("Doubled", &WithProperty::Doubled, &WithProperty::SetDoubled);
  }
};

// Wraps single values in an array, since a bare number at the root is refused for a record type
// and the element type is what these tests are about.
template <class T>
std::vector<T> ReadList(const std::string& json) {
  return JsonMapper::ToObject<std::vector<T>>(json);
}

// Gives the opening brackets, the inner text and as many closing ones: Nest(2, "1") is [[1]]. The
// count is exactly the number of nesting levels it adds.
std::string Nest(int levels, const std::string& inner = "") {
  return std::string(static_cast<size_t>(levels), '[') + inner +
         std::string(static_cast<size_t>(levels), ']');
}

}  // namespace

TEST(JsonMapperRead, UnknownMembersAreSkipped) {
  // Y mixes an object, an array and a null, so the skip has to follow nested brackets down to the
  // matching end and not stop at the first closing one.
  const One o = JsonMapper::ToObject<One>(R"({"A":1,"Z":2,"Y":{"q":[1,{"r":null}]}})");
  EXPECT_EQ(o.A, 1);
}

TEST(JsonMapperRead, RenamesAndDeletes) {
  // Gone is an int but gets an array here. Its value is skipped whole and never converted, so the
  // type does not matter.
  Renamed r = JsonMapper::ToObject<Renamed>(R"({"Old":5,"Gone":[1,2],"After":3})");
  EXPECT_EQ(r.New, 5);
  EXPECT_EQ(r.Gone, 0);
  EXPECT_EQ(r.After, 3);
  RenamedChild c = JsonMapper::ToObject<RenamedChild>(R"({"Old":6,"Gone":7})");
  EXPECT_EQ(c.New, 6);
  EXPECT_EQ(c.Gone, 0);
}

TEST(JsonMapperRead, ValuesThroughTheImporterTables) {
  // The three numbers arrive as int, double and long, so each takes a different importer to float.
  EXPECT_EQ(ReadList<float>("[3,1.5,3000000000]"), (std::vector<float>{3.f, 1.5f, 3e9f}));
  EXPECT_EQ(ReadList<float>(R"(["2.5","NaN"])")[0], 2.5f);
  EXPECT_TRUE(std::isnan(ReadList<float>(R"(["NaN"])")[0]));
  // As a value, only the text "1" among these counts as true; "x" gives false and raises nothing.
  EXPECT_EQ(ReadList<bool>(R"(["1","0","x",true,false])"),
            (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(ReadList<std::string>(R"([7,"s"])"), (std::vector<std::string>{"7", "s"}));
  EXPECT_EQ(ReadList<int32_t>(R"(["12",-3])"), (std::vector<int32_t>{12, -3}));
  EXPECT_EQ(ReadList<int64_t>("[5,3000000000]"), (std::vector<int64_t>{5, 3000000000}));
  EXPECT_EQ(ReadList<double>("[5,3000000000,0.25]"), (std::vector<double>{5, 3e9, 0.25}));
  const auto special = ReadList<double>(R"(["NaN","Infinity","-Infinity"])");
  EXPECT_TRUE(std::isnan(special[0]));
  EXPECT_EQ(special[1], std::numeric_limits<double>::infinity());
  EXPECT_EQ(special[2], -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadList<uint8_t>("[0,255]"), (std::vector<uint8_t>{0, 255}));
  EXPECT_EQ(ReadList<uint32_t>("[4000000000,7]"), (std::vector<uint32_t>{4000000000u, 7}));
  EXPECT_EQ(ReadList<uint64_t>("[5000000000,7]"), (std::vector<uint64_t>{5000000000ull, 7}));
  EXPECT_EQ(ReadList<int16_t>("[-300]"), (std::vector<int16_t>{-300}));
  EXPECT_EQ(ReadList<char16_t>(R"(["x","\u00e9"])"), (std::vector<char16_t>{u'x', u'\u00e9'}));
  // Enum values are read by their number, here 3 and 1.
  EXPECT_EQ(ReadList<Mood>("[3,1]"), (std::vector<Mood>{Mood::Angry, Mood::Happy}));
  // 1099511627776 is 2 to the power 40, so the enum has to be read through 64 bits.
  EXPECT_EQ(ReadList<Wide>("[1099511627776]"), (std::vector<Wide>{Wide::Huge}));
  EXPECT_EQ(ReadList<Meters>("[150]")[0].value, 1.5f);  // the implicit conversion from int
  // The fraction .2500000 has seven digits and means 250 milliseconds. A date alone gives
  // midnight, and the slash form is read month first.
  const auto dates =
      ReadList<eng::DateTime>(R"(["2024-03-05T10:20:30.2500000","2024-03-05","03/05/2024 10:20"])");
  EXPECT_EQ(dates[0], eng::DateTime(2024, 3, 5, 10, 20, 30, 250));
  EXPECT_EQ(dates[1], eng::DateTime(2024, 3, 5));
  EXPECT_EQ(dates[2], eng::DateTime(2024, 3, 5, 10, 20, 0));
}

TEST(JsonMapperRead, ValuesThatNoImporterTakes) {
  struct Case {
    std::function<void()> read;
    std::string error;
  };
  // Two sorts of failure. In the first six no importer fits the kind of the value, and the mapper
  // names value and type. In the last four an importer is found but its conversion fails, and that
  // error comes through with its own text: 256 overflows a byte, and "xy" is not one character.
  const Case cases[] = {
      {[] { (void)ReadList<std::string>("[7.5]"); }, "Can't assign value '7.5' (type Double) to type String"},
      {[] { (void)ReadList<int32_t>("[3000000000]"); },
       "Can't assign value '3000000000' (type Int64) to type Int32"},
      {[] { (void)ReadList<int32_t>("[null]"); }, "Can't assign null to an instance of type Int32"},
      {[] { (void)ReadList<eng::Vector2>("[null]"); }, "Can't assign null to an instance of type Vector2"},
      {[] { (void)ReadList<bool>("[1]"); }, "Can't assign value '1' (type Int32) to type Boolean"},
      {[] { (void)ReadList<Mood>(R"(["Angry"])"); }, "Can't assign value 'Angry' (type String) to type Mood"},
      {[] { (void)ReadList<uint8_t>("[256]"); }, "Arithmetic operation resulted in an overflow."},
      {[] { (void)ReadList<uint32_t>("[-1]"); }, "Arithmetic operation resulted in an overflow."},
      {[] { (void)ReadList<char16_t>(R"(["xy"])"); }, "String must be exactly one character long."},
      {[] { (void)ReadList<int32_t>(R"(["x"])"); }, "The input string 'x' was not in a correct format."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.error);
}

TEST(JsonMapperRead, NullsAndEmptyObjects) {
  // The nullable members maybe and maybeInt start with a value, so finding none proves that the
  // null was stored and not merely passed over.
  Fields f = JsonMapper::ToObject<Fields>(
      R"({"s":null,"maybe":null,"when":{},"maybeFloat":3,"maybeInt":null,"mood":{}})");
  EXPECT_EQ(f.s, "");                // a plain string reads null as empty
  EXPECT_EQ(f.maybe, std::nullopt);  // a nullable one as none
  EXPECT_EQ(f.when, eng::DateTime());
  EXPECT_EQ(f.maybeFloat, 3.f);  // a nullable takes what its value type takes
  EXPECT_EQ(f.maybeInt, std::nullopt);
  EXPECT_EQ(f.mood, Mood::Calm);
  // {} reads as a fresh default into the types without members of their own.
  f = JsonMapper::ToObject<Fields>(R"({"i":{},"f":{},"l":{"x":1}})");
  EXPECT_EQ(f.i, 0);
  EXPECT_EQ(f.f, 0.f);
  EXPECT_EQ(f.l, 0);
  // A string has no such reading of {}. The check is only that some error is raised, whatever its
  // text.
  EXPECT_NE(ErrorOf([] { (void)JsonMapper::ToObject<Fields>(R"({"s":{}})"); }), "no error");
}

TEST(JsonMapperRead, ContainersOfEveryKind) {
  const auto lists = JsonMapper::ToObject<std::vector<std::vector<int32_t>>>("[[1,2],[3]]");
  EXPECT_EQ(lists, (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
  // This overload takes the type at run time and returns a box. An empty array must still give a
  // filled box of the vector's type, not an empty one.
  eng::Box empty = JsonMapper::ToObject("[]", eng::meta::ArrayTypeOf<std::vector<int32_t>>());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty.Type(), &eng::meta::ArrayTypeOf<std::vector<int32_t>>());
  EXPECT_TRUE(static_cast<const std::vector<int32_t>*>(empty.Data())->empty());

  // A key named Count must become an entry like the others and not be taken for the dictionary's
  // own count. That makes three entries, written back in the order they were read.
  const auto byName =
      JsonMapper::ToObject<eng::Dictionary<std::string, int32_t>>(R"({"b":2,"a":1,"Count":5})");
  EXPECT_EQ(byName.Count(), 3);
  EXPECT_EQ(byName["Count"], 5);
  EXPECT_EQ(JsonMapper::ToJson(byName), R"({"b":2,"a":1,"Count":5})");
  const auto byInt = JsonMapper::ToObject<eng::Dictionary<int32_t, std::string>>(R"({"2":"two","-1":"m"})");
  EXPECT_EQ(byInt[-1], "m");
  // As dictionary keys, enums are read by name with the spaces around it ignored, or by number:
  // "0" is Calm. As values, names are refused.
  const auto byMood =
      JsonMapper::ToObject<eng::Dictionary<Mood, int32_t>>(R"({"Angry":1," Happy ":2,"0":3})");
  EXPECT_EQ(byMood[Mood::Angry], 1);
  EXPECT_EQ(byMood[Mood::Happy], 2);
  EXPECT_EQ(byMood[Mood::Calm], 3);
  const auto byLong = JsonMapper::ToObject<eng::Dictionary<int64_t, int32_t>>(R"({"5000000000":1})");
  EXPECT_EQ(byLong[5000000000], 1);
  EXPECT_EQ(ErrorOf([] { (void)JsonMapper::ToObject<eng::Dictionary<int32_t, int32_t>>(R"({"x":1})"); }),
            "The input string 'x' was not in a correct format.");
  EXPECT_EQ(ErrorOf([] { (void)JsonMapper::ToObject<eng::Dictionary<Mood, int32_t>>(R"({"Sad":1})"); }),
            "Requested value 'Sad' was not found.");
  // A repeated name is an error in a typed dictionary, whereas an untyped tree keeps the last
  // value.
  EXPECT_NE(
      ErrorOf([] { (void)JsonMapper::ToObject<eng::Dictionary<std::string, int32_t>>(R"({"a":1,"a":2})"); }),
      "no error");

  // The second 3 is dropped quietly, and the elements keep the order in which they first came.
  const auto set = JsonMapper::ToObject<eng::HashSet<int32_t>>("[3,1,3]");
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(JsonMapper::ToJson(set), "[3,1]");
}

TEST(JsonMapperRead, ArrayIntoATypeThatIsNoArrayIsLoggedAndConsumed) {
  // Must exist before the read, since it gathers the messages logged while it is alive.
  eng::LogCapture log;
  // The array given for i has another array and an object inside. All of it must be consumed up to
  // its own closing bracket, or l would be looked for in the wrong place. The member itself ends
  // as 0 and not as its starting -1.
  const Fields f = JsonMapper::ToObject<Fields>(R"({"i":[1,[2,{"x":3}]],"l":5,"maybeInt":[1]})");
  EXPECT_EQ(f.i, 0);
  EXPECT_EQ(f.l, 5);  // the members after the array are read as members
  EXPECT_EQ(f.maybeInt, std::nullopt);
  // One message for i and one for maybeInt. The nullable is reported under its value type, so the
  // two texts are the same.
  EXPECT_EQ(log.Texts(eng::LogType::Error), (std::vector<std::string>{"Type Int32 can't act as an array 0",
                                                                      "Type Int32 can't act as an array 0"}));
  // At the root the result is none.
  EXPECT_FALSE(JsonMapper::ToObject("[1]", eng::meta::TypeOf<Golden>()));
}

TEST(JsonMapperRead, EveryObjectReadIsAFreshValue) {
  // The text gives inner only s, and ref nothing at all, so whatever else they hold must come from
  // Inner's own defaults.
  const Prefilled p =
      JsonMapper::ToObject<Prefilled>(R"({"inner":{"s":"x"},"list":[1],"dict":{"n":2},"ref":{}})");
  EXPECT_EQ(p.inner.a, 1);  // Inner's own default, not the constructor's 99
  EXPECT_EQ(p.inner.s, "x");
  EXPECT_EQ(p.list, (std::vector<int32_t>{1}));
  EXPECT_EQ(p.dict.Count(), 1);
  EXPECT_EQ(p.dict["n"], 2);
  ASSERT_TRUE(p.ref);
  EXPECT_EQ(p.ref->a, 1);
  // The same null means something different for each kind: a fresh Inner where the member is a
  // plain value, an empty vector for the list, and a null pointer for ref.
  const Prefilled n = JsonMapper::ToObject<Prefilled>(R"({"inner":null,"list":null,"ref":null})");
  EXPECT_EQ(n.inner.a, 1);
  EXPECT_TRUE(n.list.empty());
  EXPECT_EQ(n.ref, nullptr);
}

TEST(JsonMapperRead, WritablePropertiesAreRead) {
  const WithProperty w = JsonMapper::ToObject<WithProperty>(R"({"Doubled":10})");
  EXPECT_EQ(w.stored, 5);
  // The property is read but not written; the text holds only the field behind it, which is enough
  // to restore both.
  EXPECT_EQ(JsonMapper::ToJson(w), R"({"stored":5})");
}

TEST(JsonMapperRead, CustomImportersCanBeAddedAndRemoved) {
  // Adds a way from text to Mood. The 1 in the list below still goes through the ordinary number
  // path, so the custom importer adds to the built-in reading without replacing it.
  JsonMapper::RegisterImporter<std::string, Mood>(
      [](const std::string& s) { return s == "angry" ? Mood::Angry : Mood::Calm; });
  EXPECT_EQ(ReadList<Mood>(R"(["angry",1])"), (std::vector<Mood>{Mood::Angry, Mood::Happy}));
  JsonMapper::UnregisterImporters();
  EXPECT_NE(ErrorOf([] { (void)ReadList<Mood>(R"(["angry"])"); }), "no error");
  // The extra importers went with the custom table; the base table stays.
  EXPECT_NE(ErrorOf([] { (void)ReadList<bool>(R"(["1"])"); }), "no error");
  EXPECT_EQ(ReadList<float>("[3,3000000000]"), (std::vector<float>{3.f, 3e9f}));
  EXPECT_EQ(ReadList<float>("[1.5]"), (std::vector<float>{1.5f}));  // the base double -> float
  // Puts the extended importers back, because the table outlives this test and others rely on text
  // such as "1" being read as a bool.
  JsonExtend::AddExtends();
  EXPECT_EQ(ReadList<bool>(R"(["1"])"), (std::vector<bool>{true}));
}

TEST(JsonMapperRead, TreesAndWrappers) {
  // Strings in single quotes are accepted on reading but written with double quotes, as the last
  // member shows.
  const auto tree = JsonMapper::ToObject(R"({"a":[1,2.5,"x",null,true,3000000000],"b":{},"a2":'q'})");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->ToJson(), R"({"a":[1,2.5,"x",null,true,3000000000],"b":{},"a2":"q"})");
  EXPECT_TRUE(tree->Get("a")->Get(5)->IsLong());
  EXPECT_EQ(JsonMapper::ToObject(R"({"a":1,"a":2})")->ToJson(), R"({"a":2})");
  // No value at all gives an uninitialised tree, a null literal none.
  EXPECT_EQ(JsonMapper::ToObject("  ")->GetJsonType(), JsonType::None);
  EXPECT_EQ(JsonMapper::ToObject(R"({"a":null})")->Get("a"), nullptr);
  // Found by fuzzing: -0 is written as -0 and reads back as the integer 0, and text after the
  // first value is not examined.
  const auto negativeZero = JsonMapper::ToObject(R"({"":-0e5}8}})");
  ASSERT_TRUE(negativeZero);
  EXPECT_EQ(negativeZero->ToJson(), R"({"":-0})");
  EXPECT_EQ(JsonMapper::ToObject(negativeZero->ToJson())->ToJson(), R"({"":0})");
  // Only the first value is read.
  JsonReader reader("[1] [2]");
  EXPECT_EQ(JsonMapper::ToObject(reader)->ToJson(), "[1]");
  EXPECT_EQ(JsonMapper::ToObject(reader)->ToJson(), "[2]");
}

TEST(JsonMapperRead, NoneResultsAtTheRoot) {
  const auto& golden = eng::meta::TypeOf<Golden>();
  EXPECT_FALSE(JsonMapper::ToObject("", golden));
  EXPECT_FALSE(JsonMapper::ToObject("  // only a comment", golden));
  EXPECT_TRUE(JsonMapper::ToObject("{}", golden));
  EXPECT_EQ(ErrorOf<JsonException>([&] { (void)JsonMapper::ToObject("5 ", golden); }),
            "Invalid token 'Number' in input string");
  // A Vector2 cannot stand for "no value", so empty text raises here. The pointer type below can,
  // and returns null.
  EXPECT_EQ(ErrorOf<eng::NullReference>([] { (void)JsonMapper::ToObject<eng::Vector2>(""); }),
            "Object reference not set to an instance of an object.");
  EXPECT_EQ(JsonMapper::ToObject<std::shared_ptr<Inner>>(""), nullptr);
}

TEST(JsonMapperRead, NestingDeeperThan64LevelsRaises) {
  const std::string tooDeep = "JSON text nests deeper than 64 levels";
  // Tree reads.
  EXPECT_NE(JsonMapper::ToObject(Nest(64)), nullptr);
  // Together with the line above this fixes the limit exactly: 64 levels pass and 65 fail.
  EXPECT_EQ(ErrorOf<JsonException>([&] { (void)JsonMapper::ToObject(Nest(65)); }), tooDeep);
  // Skips inside a typed read share the count (the record is the first level).
  EXPECT_EQ(JsonMapper::ToObject<One>(R"({"Z":)" + Nest(63) + R"(,"A":1})").A, 1);
  // The object is one level and Nest(64) adds 64, which makes 65. With Nest(63) above the sum is
  // exactly 64 and passes.
  EXPECT_EQ(ErrorOf<JsonException>([&] { (void)JsonMapper::ToObject<One>(R"({"Z":)" + Nest(64) + "}"); }),
            tooDeep);
  // Typed reads.
  std::string chain;
  // Each round opens an object and an array, two levels, so forty rounds give 80 and the inner {}
  // makes 81, well past the limit.
  for (int i = 0; i < 40; ++i) chain += R"({"children":[)";
  chain += "{}";
  for (int i = 0; i < 40; ++i) chain += "]}";
  EXPECT_EQ(ErrorOf<JsonException>([&] { (void)JsonMapper::ToObject<FuzzNode>(chain); }), tooDeep);
  // Arrays that a type cannot take are consumed under the same limit.
  EXPECT_EQ(ErrorOf<JsonException>([&] { (void)JsonMapper::ToObject<One>(R"({"A":)" + Nest(64) + "}"); }),
            tooDeep);
  // Far deeper input fails the same way instead of exhausting the stack.
  EXPECT_EQ(ErrorOf<JsonException>(
                [&] { (void)JsonMapper::ToObject<FuzzRecord>(R"({"nested":)" + Nest(100000) + "}"); }),
            tooDeep);
}

TEST(JsonMapperRead, GoldenRecordRoundTrips) {
  // The noX members are given values and the someX members are emptied, so optional and pointer
  // members go through the text in both states.
  Golden g;
  g.flag = false;
  g.byteValue = 7;
  g.letter = u'\u20ac';
  g.i64 = -3;
  g.u64 = 18;
  g.f = -0.25f;
  g.d = 1234567.125;
  // Newline, quotes and backslash need escaping, and the last character takes four bytes in UTF-8.
  g.text = "line\nbreak \"q\" \\ \xf0\x9f\x98\x80";
  g.noText = std::string("now set");
  g.someText.reset();
  g.list = {5, 6, 7};
  g.noList = std::vector<int32_t>{8};
  g.someList.reset();
  g.floats = {};
  g.set.Remove(3);
  g.set.Add(10);
  g.byInt.Add(-4, "minus");
  g.byMood.Remove(Mood::Happy);
  g.mood = Mood::Happy;
  g.wide = Wide::Small;
  g.tiny = Tiny::A;
  g.v3 = {std::numeric_limits<float>::infinity(), -1.f, 0.5f};
  g.rect = {-1.f, -2.f, 10.f, 20.f};
  g.c32 = {250, 0, 1, 255};
  g.inner.a = 77;
  g.noRef = std::make_shared<Inner>();
  g.noRef->s = "made";
  g.someRef.reset();
  g.noInt = -8;
  g.someInt.reset();
  // The extra ticks lie below the millisecond, so the text has to carry the full resolution for
  // the later comparison of when to hold.
  g.when = eng::DateTime(1999, 12, 31, 23, 59, 59, 999).AddTicks(1234);
  g.ignored = 100;
  g.secret = -15;
  g.baseValue = 70;
  Golden::counter = 20;
  const std::string text = JsonMapper::ToJson(g);

  // Cleared between writing and reading. The static would otherwise still hold 20, and the check
  // below would pass even if the reader never set it.
  Golden::counter = 0;
  const Golden back = JsonMapper::ToObject<Golden>(text);
  // Comparing the two texts covers every written member at once, including NaN members, which
  // would never compare equal as numbers. Members that are not written escape it and need their
  // own checks.
  EXPECT_EQ(JsonMapper::ToJson(back), text);
  EXPECT_EQ(Golden::counter, 20);  // statics are read back when the class carries the flag
  EXPECT_EQ(back.ignored, 12);     // ignored members keep their defaults
  EXPECT_EQ(back.when, g.when);
  EXPECT_EQ(back.letter, g.letter);
  EXPECT_EQ(back.text, g.text);
  EXPECT_EQ(back.v3.x, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(back.fNan));
  EXPECT_TRUE(std::isnan(back.v2Nan.x));
  EXPECT_EQ(back.dInf, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(back.dWhole, 3e9);
  EXPECT_EQ(back.rect.height, 20.f);
  EXPECT_EQ(back.noText, std::optional<std::string>("now set"));
  EXPECT_EQ(back.someText, std::nullopt);
  ASSERT_TRUE(back.noList);
  EXPECT_EQ(*back.noList, (std::vector<int32_t>{8}));
  EXPECT_EQ(back.someList, std::nullopt);
  ASSERT_TRUE(back.noRef);
  EXPECT_EQ(back.noRef->s, "made");
  EXPECT_EQ(back.someRef, nullptr);
  EXPECT_EQ(back.byInt[-4], "minus");
  EXPECT_EQ(back.secret, -15);
}

TEST(JsonMapperRead, OldFormatFileStillLoads) {
  // Written before date-times and the other integer kinds were written as values: they were {}.
  std::ifstream in("tests/vjson/fixtures/OldGolden.json", std::ios::binary);
  // The path is relative, so the test must run from the directory that contains tests. The
  // assertion stops it here, since going on would only parse empty text.
  ASSERT_TRUE(in) << "fixture missing";
  std::stringstream text;
  text << in.rdbuf();
  const Golden g = JsonMapper::ToObject<Golden>(text.str());
  EXPECT_EQ(g.when, eng::DateTime());
  EXPECT_EQ(g.u32, 0u);
  EXPECT_EQ(g.u64, 0u);
  EXPECT_EQ(g.s16, 0);
  EXPECT_EQ(g.i32, 42);
  EXPECT_EQ(g.text, "old");
  EXPECT_EQ(g.list, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(g.byName.Count(), 1);
  EXPECT_EQ(g.byName["coins"], 300);
  EXPECT_EQ(g.v2.y, 9.f);
  EXPECT_EQ(g.mood, Mood::Angry);
  EXPECT_EQ(g.inner.s, "deep");
  EXPECT_EQ(g.secret, 1);
  EXPECT_EQ(g.hidden, 16);  // not a stored member: the value in the file is ignored
}

// ---- Every value the writer writes reads back ------------------------------------------------

namespace {

// Each enum spans both ends of its underlying type, so a conversion through a narrower type or one
// of the other signedness would change a value.
enum class E8 : int8_t { Min = -128, Max = 127 };
enum class EU8 : uint8_t { Min = 0, Max = 255 };
enum class E16 : int16_t { Min = -32768, Max = 32767 };
enum class EU16 : uint16_t { Min = 0, Max = 65535 };
enum class E32 : int32_t { Min = INT32_MIN, Max = INT32_MAX };
enum class EU32 : uint32_t { Min = 0, Max = UINT32_MAX };
enum class E64 : int64_t { Min = INT64_MIN, Max = INT64_MAX };
// Top is 9223372036854775808, the first number too large for a signed 64-bit integer.
enum class EU64 : uint64_t { Min = 0, Top = uint64_t{1} << 63, Max = UINT64_MAX };
ENG_ENUM(E8, "MapperTest+E8", Min, Max)
ENG_ENUM(EU8, "MapperTest+EU8", Min, Max)
ENG_ENUM(E16, "MapperTest+E16", Min, Max)
ENG_ENUM(EU16, "MapperTest+EU16", Min, Max)
ENG_ENUM(E32, "MapperTest+E32", Min, Max)
ENG_ENUM(EU32, "MapperTest+EU32", Min, Max)
ENG_ENUM(E64, "MapperTest+E64", Min, Max)
ENG_ENUM(EU64, "MapperTest+EU64", Min, Top, Max)

// One integer kind and the enum based on it, both at one end of their range.
template <class I, class E>
struct Extremes {
  // The same integer is held as a member, as an enum and as list elements, which can take
  // different paths in writer and reader.
  I value{};
  E en{};
  std::vector<I> values;
  static void DescribeType(eng::meta::Describer<Extremes>& d) {
    d.Name("Extremes")
        .Field("value", &Extremes::value)
        .Field("en", &Extremes::en)
        .Field("values", &Extremes::values);
  }
};

// Runs once at the lower and once at the upper end. The list holds both ends and 1 in each round,
// and a failure prints the JSON text that was read.
template <class I, class E>
void ExpectExtremesRoundTrip() {
  for (const bool top : {false, true}) {
    Extremes<I, E> x;
    x.value = top ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
    x.en = top ? E::Max : E::Min;
    x.values = {std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), I{1}};
    const std::string text = JsonMapper::ToJson(x);
    const auto back = JsonMapper::ToObject<Extremes<I, E>>(text);
    EXPECT_EQ(back.value, x.value) << text;
    EXPECT_EQ(back.en, x.en) << text;
    EXPECT_EQ(back.values, x.values) << text;
  }
}

// Hashes the ticks, so two dates that differ by a single tick are told apart, as the test with
// AddTicks(7) needs.
struct DateHash {
  size_t operator()(const eng::DateTime& d) const noexcept { return std::hash<int64_t>()(d.Ticks()); }
};

// A stored record keyed by every kind the writer writes as a member name.
struct Keyed {
  // A plain member beside the dictionaries: it shows that reading a dictionary key does not cost
  // the record its other data.
  int32_t coins = 0;
  eng::Dictionary<bool, int32_t> byFlag;
  eng::Dictionary<char16_t, int32_t> byChar;
  eng::Dictionary<int8_t, int32_t> byS8;
  eng::Dictionary<uint8_t, int32_t> byU8;
  eng::Dictionary<int16_t, int32_t> byS16;
  eng::Dictionary<uint16_t, int32_t> byU16;
  eng::Dictionary<int32_t, int32_t> byS32;
  eng::Dictionary<uint32_t, int32_t> byU32;
  eng::Dictionary<int64_t, int32_t> byS64;
  eng::Dictionary<uint64_t, int32_t> byU64;
  eng::Dictionary<float, int32_t> byFloat;
  eng::Dictionary<double, int32_t> byDouble;
  eng::Dictionary<eng::DateTime, int32_t, DateHash> byDate;
  eng::Dictionary<EU64, int32_t> byEnum;
  static void DescribeType(eng::meta::Describer<Keyed>& d) {
    d.Name("Keyed")
        .Field("coins", &Keyed::coins)
        .Field("byFlag", &Keyed::byFlag)
        .Field("byChar", &Keyed::byChar)
        .Field("byS8", &Keyed::byS8)
        .Field("byU8", &Keyed::byU8)
        .Field("byS16", &Keyed::byS16)
        .Field("byU16", &Keyed::byU16)
        .Field("byS32", &Keyed::byS32)
        .Field("byU32", &Keyed::byU32)
        .Field("byS64", &Keyed::byS64)
        .Field("byU64", &Keyed::byU64)
        .Field("byFloat", &Keyed::byFloat)
        .Field("byDouble", &Keyed::byDouble)
        .Field("byDate", &Keyed::byDate)
        .Field("byEnum", &Keyed::byEnum);
  }
};

// Needed only so that Vector2 can be a key at all. The factor 31 makes x and y count differently,
// so (1, 2) and (2, 1) do not simply share a sum.
struct VectorHash {
  size_t operator()(const eng::Vector2& v) const noexcept {
    return std::hash<float>()(v.x) * 31 + std::hash<float>()(v.y);
  }
};

// Stores 1 under the smallest key and 2 under the largest; for unsigned types the smallest is 0.
// It is meant for integers: for float, min() is the smallest positive normal number and not the
// lowest, so those keys are added by hand.
template <class K, class H>
void AddExtremeKeys(eng::Dictionary<K, int32_t, H>& d) {
  d.Add(std::numeric_limits<K>::min(), 1);
  d.Add(std::numeric_limits<K>::max(), 2);
}

}  // namespace

TEST(JsonMapperRead, ExtremesOfEveryIntegerKindRoundTrip) {
  ExpectExtremesRoundTrip<int8_t, E8>();
  ExpectExtremesRoundTrip<uint8_t, EU8>();
  ExpectExtremesRoundTrip<int16_t, E16>();
  ExpectExtremesRoundTrip<uint16_t, EU16>();
  ExpectExtremesRoundTrip<int32_t, E32>();
  ExpectExtremesRoundTrip<uint32_t, EU32>();
  ExpectExtremesRoundTrip<int64_t, E64>();
  ExpectExtremesRoundTrip<uint64_t, EU64>();
  // Signed enums as signed numbers; unsigned 64-bit values past the reader's numbers as text.
  Extremes<int64_t, E64> wide;
  // The enum is written with its sign. Treated as unsigned, the same bits would come out as
  // 9223372036854775808.
  wide.en = E64::Min;
  EXPECT_EQ(JsonMapper::ToJson(wide), R"({"value":0,"en":-9223372036854775808,"values":[]})");
  Extremes<uint64_t, EU64> big;
  // Both values exceed 9223372036854775807, the largest signed 64-bit number, so they are written
  // in quotes. Up to that limit plain numbers are used, and the reader takes both forms.
  big.value = UINT64_MAX;
  big.en = EU64::Top;
  EXPECT_EQ(JsonMapper::ToJson(big),
            R"({"value":"18446744073709551615","en":"9223372036854775808","values":[]})");
  // Files written before keep reading as before.
  EXPECT_EQ(ReadList<uint64_t>("[9223372036854775807,0]"),
            (std::vector<uint64_t>{9223372036854775807ull, 0}));
  // One more than the largest unsigned 64-bit value; it has to raise and not wrap round to 0.
  EXPECT_EQ(ErrorOf([] { (void)ReadList<uint64_t>(R"(["18446744073709551616"])"); }),
            "Arithmetic operation resulted in an overflow.");
}

TEST(JsonMapperRead, DictionaryKeysOfEveryKindTheWriterWritesReadBack) {
  // The saved progress that lost its player before: a bool-keyed dictionary.
  const Keyed saved = JsonMapper::ToObject<Keyed>(R"({"coins":500,"byFlag":{"True":1}})");
  EXPECT_EQ(saved.coins, 500);
  // Boolean keys use the capitalised text True, unlike the JSON literal true for values.
  EXPECT_EQ(saved.byFlag[true], 1);

  Keyed k;
  k.byFlag.Add(true, 1);
  k.byFlag.Add(false, 2);
  k.byChar.Add(u'x', 1);
  k.byChar.Add(u'\u00e9', 2);
  AddExtremeKeys(k.byS8);
  AddExtremeKeys(k.byU8);
  AddExtremeKeys(k.byS16);
  AddExtremeKeys(k.byU16);
  AddExtremeKeys(k.byS32);
  AddExtremeKeys(k.byU32);
  AddExtremeKeys(k.byS64);
  AddExtremeKeys(k.byU64);
  // Neighbouring numbers whose default texts are the same keep apart.
  k.byFloat.Add(0.1f, 1);
  // nextafter gives the very next float above 0.1f. If both were shortened to "0.1", the object
  // would hold one name twice and the read would fail, so the writer has to use more digits where
  // the short text does not lead back to the same number.
  k.byFloat.Add(std::nextafter(0.1f, 1.f), 2);
  k.byFloat.Add(-2.5f, 3);
  k.byDouble.Add(0.1, 1);
  k.byDouble.Add(std::nextafter(0.1, 1.0), 2);
  k.byDouble.Add(1e300, 3);
  // Seven ticks below the millisecond must survive in the key's text, or the lookup further down
  // would miss.
  k.byDate.Add(eng::DateTime(2024, 3, 5, 10, 20, 30, 250).AddTicks(7), 1);
  k.byDate.Add(eng::DateTime(1, 1, 1), 2);
  k.byEnum.Add(EU64::Max, 1);
  k.byEnum.Add(EU64::Min, 2);
  const std::string text = JsonMapper::ToJson(k);
  const Keyed back = JsonMapper::ToObject<Keyed>(text);
  // Equal texts show that no entry was lost, merged or reordered. The lookups that follow prove in
  // addition that the keys found are the exact ones, not just alike in print.
  EXPECT_EQ(JsonMapper::ToJson(back), text);
  EXPECT_EQ(back.byFlag[false], 2);
  EXPECT_EQ(back.byChar[u'\u00e9'], 2);
  EXPECT_EQ(back.byS8[int8_t{-128}], 1);
  EXPECT_EQ(back.byU64[UINT64_MAX], 2);
  EXPECT_EQ(back.byS64[INT64_MIN], 1);
  EXPECT_EQ(back.byFloat[std::nextafter(0.1f, 1.f)], 2);
  EXPECT_EQ(back.byFloat[0.1f], 1);
  EXPECT_EQ(back.byDouble[std::nextafter(0.1, 1.0)], 2);
  EXPECT_EQ(back.byDate[eng::DateTime(2024, 3, 5, 10, 20, 30, 250).AddTicks(7)], 1);
  EXPECT_EQ(back.byEnum[EU64::Max], 1);
  // The texts a player's file holds stay the runtime's where they read back.
  EXPECT_NE(text.find(R"("byFlag":{"True":1,"False":2})"), std::string::npos) << text;
  // The key 0.1f keeps its short text because that reads back exactly; only its neighbour needs a
  // longer one.
  EXPECT_NE(text.find(R"("byFloat":{"0.1":1,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(-2.5":3)"), std::string::npos) << text;
}

TEST(JsonMapperRead, KeysTheReaderCannotTakeBackAreRefusedBeforeWriting) {
  eng::Dictionary<eng::Vector2, int32_t, VectorHash> byVector;
  // One entry is enough: the error names the key type and not the key.
  byVector.Add(eng::Vector2{1.f, 2.f}, 1);
  EXPECT_EQ(ErrorOf<eng::NotSupported>([&] { (void)JsonMapper::ToJson(byVector); }),
            "Dictionary keys of type Engine.Vector2 cannot be written as JSON member names");
  // Inside another dictionary too: the entry is not logged and skipped, the text is refused.
  eng::Dictionary<Mood, eng::Dictionary<eng::Vector2, int32_t, VectorHash>> nested;
  nested.Add(Mood::Calm, byVector);
  // The outer key type Mood is fine by itself, so the error has to come from the inner dictionary
  // and pass out through the outer one.
  EXPECT_THROW((void)JsonMapper::ToJson(nested), eng::NotSupported);
}
