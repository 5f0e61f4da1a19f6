/*
 * Builds JsonData trees in memory, changes them and compares the text ToJson gives with the exact
 * expected string, so member order, number format and the treatment of null are all held by string
 * comparison. Children are shared nodes: several tests keep a pointer to a child after adding it
 * and change it there, and the parent's next text has to follow. Refused operations are checked by
 * exception type and often by message too. The last tests reach the same tree through a caller's
 * JsonWriter and through IJsonWrapper, then build one far deeper than recursion could handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "vjson/JsonData.h"
#include "vjson/JsonMockWrapper.h"
#include "vjson/JsonWriter.h"

using namespace vexa;

namespace {

// Catches E alone. An exception of another type leaves f and fails the test, so a matching message
// also proves the type.
template <typename E, typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no error";
}

// Moves the value into a shared node. Calls such as Make(3) first turn the number into a temporary
// JsonData by implicit conversion.
JsonData::Ptr Make(JsonData&& d) { return std::make_shared<JsonData>(std::move(d)); }

}  // namespace

TEST(JsonData, MemberOrderIsInsertionOrder) {
  JsonData d;
  d.Set("a", 1);
  EXPECT_TRUE(d.IsObject());
  d.Set("b", "x");
  d.Set("a", 2);  // keeps its first place
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.ToJson(), R"({"a":2,"b":"x"})");

  JsonData e;
  e.Set("b", true);
  e.Set("a", 1.5);
  EXPECT_EQ(e.ToJson(), R"({"b":true,"a":1.5})");
  EXPECT_EQ(e.Keys(), (std::vector<std::string>{"b", "a"}));
  auto it = e.GetEnumerator();
  std::string seen;
  while (it.MoveNext()) seen += it.Key() + "=" + it.Value()->ToString() + ";";
  // ToString gives the display form, so the boolean reads True here while ToJson above writes
  // true.
  EXPECT_EQ(seen, "b=True;a=1.5;");

  // By position: the index-th member keeps its name and place.
  e.Set(0, 7);
  EXPECT_EQ(e.ToJson(), R"({"b":7,"a":1.5})");
  EXPECT_EQ(e.Get("b")->GetInt(), 7);
  e.Remove("b");
  e.Add("c", int64_t{5});
  EXPECT_EQ(e.ToJson(), R"({"a":1.5,"c":5})");
  // Add refuses a name that is present, where Set replaces its value.
  EXPECT_THROW(e.Add("c", 1), eng::DuplicateKey);
  EXPECT_THROW((void)e.Get("zz"), eng::KeyNotFound);
}

TEST(JsonData, OrderedInsertKeepsOneEntryPerName) {
  JsonData d;
  d.Set("a", 1);
  d.Set("b", 2);
  d.Insert(0, "b", Make(3));  // an existing name moves
  EXPECT_EQ(d.ToJson(), R"({"b":3,"a":1})");
  d.Insert(1, "c", Make(4));  // a new name goes to the position, once
  EXPECT_EQ(d.ToJson(), R"({"b":3,"c":4,"a":1})");
  EXPECT_EQ(d.Count(), 3);
  // With three members, position 4 lies past the end even for a new name. The name "a" is already
  // there and would only move among the three places 0 to 2, so 3 is refused for it.
  EXPECT_THROW(d.Insert(4, "d", Make(5)), eng::ArgumentOutOfRange);
  EXPECT_THROW(d.Insert(3, "a", Make(5)), eng::ArgumentOutOfRange);
  // Both refusals must come before anything is taken out: moving "a" means removing its old entry,
  // and a late range check would lose it.
  EXPECT_EQ(d.ToJson(), R"({"b":3,"c":4,"a":1})");
  d.RemoveMemberAt(0);
  EXPECT_EQ(d.ToJson(), R"({"c":4,"a":1})");
  EXPECT_FALSE(d.Contains("b"));
}

TEST(JsonData, AbsentEntriesAreWrittenAsNull) {
  JsonData a;
  a.Add(nullptr);
  a.Add(1);
  JsonData o;
  o.Set("x", nullptr);
  o.Set("y", Make(JsonData()));  // uninitialised: null inside a container, nothing at the root
  EXPECT_EQ(a.ToJson(), "[null,1]");
  EXPECT_EQ(o.ToJson(), R"({"x":null,"y":null})");
  EXPECT_EQ(JsonData().ToJson(), "");
}

TEST(JsonData, KindErrors) {
  JsonData s("x"), i(1), n;
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { s.Add(1); }), "Instance of JsonData is not a list");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.Get("a"); }),
            "Instance of JsonData is not a dictionary");
  // Count on an int gives the same message as a node without a kind, because neither is a
  // container.
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.Count(); }),
            "The JsonData instance has to be initialized first");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)n.Get(0); }),
            "The JsonData instance has to be initialized first");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.GetLong(); }),
            "JsonData instance doesn't hold a long");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.GetDouble(); }),
            "JsonData instance doesn't hold a double");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.GetBoolean(); }),
            "JsonData instance doesn't hold a boolean");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)i.GetString(); }),
            "JsonData instance doesn't hold a string");
  EXPECT_EQ(ErrorOf<eng::InvalidOperation>([&] { (void)s.GetInt(); }),
            "JsonData instance doesn't hold an int");

  // The casts raise InvalidCast with their own wording, while the getters above raise
  // InvalidOperation.
  EXPECT_EQ(ErrorOf<eng::InvalidCast>([&] { (void)static_cast<double>(i); }),
            "Instance of JsonData doesn't hold a double");
  EXPECT_EQ(ErrorOf<eng::InvalidCast>([&] { (void)static_cast<std::string>(i); }),
            "Instance of JsonData doesn't hold a string");
  EXPECT_EQ(ErrorOf<eng::InvalidCast>([&] { (void)static_cast<int32_t>(s); }),
            "Instance of JsonData doesn't hold an int");
  // Kinds must match exactly: an int is not widened to a long, although every int would fit.
  EXPECT_THROW((void)static_cast<int64_t>(i), eng::InvalidCast);
  EXPECT_THROW((void)static_cast<bool>(i), eng::InvalidCast);
  EXPECT_EQ(static_cast<int32_t>(i), 1);
  EXPECT_EQ(static_cast<std::string>(s), "x");
  EXPECT_EQ(static_cast<int64_t>(JsonData(int64_t{3})), 3);

  // Errors leave the value unchanged.
  EXPECT_TRUE(s.IsString());
  EXPECT_EQ(s.ToJson(), R"("x")");
  // A None value becomes the container first asked for.
  n.Add(true);
  EXPECT_TRUE(n.IsArray());
}

TEST(JsonData, CachedTextFollowsEveryChange) {
  JsonData a;
  a.Add(1);
  a.Add(2.5);
  a.Add("x");
  // The first call builds the text; the repeated one must give the same with nothing changed in
  // between.
  EXPECT_EQ(a.ToJson(), R"([1,2.5,"x"])");
  EXPECT_EQ(a.ToJson(), R"([1,2.5,"x"])");

  // Each case starts from a new [1,2.5,"x"]. "remove value" passes a separate node holding 2.5, so
  // the element is found by equality and not by address.
  struct Case {
    const char* change;
    std::function<void(JsonData&)> apply;
    std::string json;
  } cases[] = {
      {"set by index", [](JsonData& d) { d.Set(0, 9); }, R"([9,2.5,"x"])"},
      {"insert", [](JsonData& d) { d.Insert(0, Make(0)); }, R"([0,1,2.5,"x"])"},
      {"remove at", [](JsonData& d) { d.RemoveAt(1); }, R"([1,"x"])"},
      {"remove value", [](JsonData& d) { d.Remove(Make(2.5)); }, R"([1,"x"])"},
      {"clear", [](JsonData& d) { d.Clear(); }, "[]"},
      {"nested change", [](JsonData& d) { d.Get(0)->SetInt(4); }, R"([4,2.5,"x"])"},
  };
  for (const Case& c : cases) {
    JsonData d;
    d.Add(1);
    d.Add(2.5);
    d.Add("x");
    // This call is needed before the change: it lets the node store its text, so a change that
    // failed to drop it would show up as the old string below.
    ASSERT_EQ(d.ToJson(), R"([1,2.5,"x"])");
    c.apply(d);
    EXPECT_EQ(d.ToJson(), c.json) << c.change;
  }

  JsonData o;
  o.Set("a", 1);
  o.Set("b", 2);
  ASSERT_EQ(o.ToJson(), R"({"a":1,"b":2})");
  o.Insert(0, "b", Make(3));
  EXPECT_EQ(o.ToJson(), R"({"b":3,"a":1})");
  o.RemoveMemberAt(1);
  EXPECT_EQ(o.ToJson(), R"({"b":3})");
  auto inner = Make(JsonData());
  o.Set("c", inner);
  ASSERT_EQ(o.ToJson(), R"({"b":3,"c":null})");
  // The change goes through inner, not through o, so the node has to reach its holder to drop the
  // text stored there.
  inner->Set("d", true);
  EXPECT_EQ(o.ToJson(), R"({"b":3,"c":{"d":true}})");
  o.Clear();
  EXPECT_EQ(o.ToJson(), "{}");
  EXPECT_EQ(o.Count(), 0);
  EXPECT_TRUE(o.Keys().empty());
  o.Set("c", 1);
  EXPECT_EQ(o.ToJson(), R"({"c":1})");

  // Every scalar setter drops the cached text, of the value and of the trees holding it.
  JsonData holder;
  auto scalar = Make(JsonData(1));
  holder.Add(scalar);
  ASSERT_EQ(holder.ToJson(), "[1]");
  ASSERT_EQ(scalar->ToJson(), "1");
  // The setters run in this order on one node, so each also replaces the kind left by the one
  // before. 5000000000 does not fit 32 bits and needs the long.
  const std::pair<std::function<void()>, std::string> setters[] = {
      {[&] { scalar->SetLong(5000000000); }, "5000000000"},
      {[&] { scalar->SetDouble(0.5); }, "0.5"},
      {[&] { scalar->SetBoolean(false); }, "false"},
      {[&] { scalar->SetString("t"); }, R"("t")"},
  };
  for (const auto& [set, text] : setters) {
    set();
    EXPECT_EQ(scalar->ToJson(), text);
    EXPECT_EQ(holder.ToJson(), "[" + text + "]");
  }
}

TEST(JsonData, WrapsBoxedScalars) {
  EXPECT_EQ(JsonData(eng::Box(true)).ToJson(), "true");
  EXPECT_EQ(JsonData(eng::Box(2.5)).ToJson(), "2.5");
  EXPECT_TRUE(JsonData(eng::Box(int32_t{3})).IsInt());
  EXPECT_TRUE(JsonData(eng::Box(int64_t{3})).IsLong());
  EXPECT_EQ(JsonData(eng::Box("s")).ToJson(), R"("s")");
  // A float is not widened to double, nor a byte to int; the empty box is refused with the same
  // message.
  for (const eng::Box& other : {eng::Box(1.5f), eng::Box(), eng::Box(uint8_t{1})}) {
    EXPECT_EQ(ErrorOf<eng::ArgumentError>([&] { JsonData d(other); }),
              "Unable to wrap the given object with JsonData");
  }
}

TEST(JsonData, EqualityAndText) {
  auto a1 = Make(JsonData()), a2 = Make(JsonData());
  a1->SetJsonType(JsonType::Array);
  a2->SetJsonType(JsonType::Array);
  // Containers compare by identity: two separate empty arrays differ, while a1 equals itself.
  EXPECT_FALSE(a1->Equals(a2.get()));
  EXPECT_TRUE(a1->Equals(a1.get()));
  // NaN equals NaN here, unlike with the == operator on doubles.
  EXPECT_TRUE(JsonData(NAN).Equals(std::make_shared<JsonData>(NAN).get()));
  // The kind counts as well as the number, so int 1 and long 1 are unequal.
  EXPECT_FALSE(JsonData(1).Equals(std::make_shared<JsonData>(int64_t{1}).get()));
  EXPECT_TRUE(JsonData("a").Equals(std::make_shared<JsonData>("a").get()));
  EXPECT_TRUE(JsonData(true).Equals(std::make_shared<JsonData>(true).get()));
  EXPECT_TRUE(JsonData(false).Equals(std::make_shared<JsonData>(false).get()));
  EXPECT_FALSE(JsonData(true).Equals(std::make_shared<JsonData>(false).get()));
  EXPECT_TRUE(JsonData().Equals(std::make_shared<JsonData>().get()));
  EXPECT_FALSE(JsonData().Equals(nullptr));
  // A string kind without a text compares as absent, without failing.
  JsonData s1, s2;
  s1.SetJsonType(JsonType::String);
  s2.SetJsonType(JsonType::String);
  EXPECT_TRUE(s1.Equals(&s2));
  EXPECT_EQ(s1.ToJson(), "null");

  EXPECT_EQ(JsonData(true).ToString(), "True");
  EXPECT_EQ(JsonData(0.1).ToString(), "0.1");
  EXPECT_EQ(JsonData(int64_t{-5}).ToString(), "-5");
  EXPECT_EQ(a1->ToString(), "JsonData array");
  EXPECT_EQ(JsonData().ToString(), "Uninitialized JsonData");
  JsonData o;
  o.Set("k", 1);
  EXPECT_EQ(o.ToString(), "JsonData object");

  // SetJsonType resets the new kind's field and keeps the others.
  JsonData i(5);
  i.SetJsonType(JsonType::Double);
  EXPECT_EQ(i.GetDouble(), 0.0);
  i.SetJsonType(JsonType::Int);
  EXPECT_EQ(i.GetInt(), 0);
}

TEST(JsonData, WritesThroughTheCallersWriter) {
  JsonData d;
  d.Set("a", 1);
  JsonWriter w;
  w.SetPrettyPrint(true);
  w.WriteArrayStart();
  // The writer already stands inside an open array, so the tree becomes its one element and
  // continues at the writer's current indentation.
  d.ToJson(w);
  w.WriteArrayEnd();
  EXPECT_TRUE(w.Validate());  // restored
  EXPECT_EQ(w.ToString(), "\n[\n {\n  \"a\": 1\n }\n]");
}

TEST(JsonData, FilledThroughTheWrapperInterface) {
  // As the mapper builds a tree: by kind, member and element, through IJsonWrapper only.
  std::shared_ptr<IJsonWrapper> root = std::make_shared<JsonData>();
  root->SetJsonType(JsonType::Object);
  std::shared_ptr<IJsonWrapper> list = std::make_shared<JsonData>();
  list->SetJsonType(JsonType::Array);
  std::shared_ptr<IJsonWrapper> n = std::make_shared<JsonData>();
  n->SetLong(3000000000);
  list->Add(n);
  list->Add(nullptr);
  root->SetItem("list", list);
  EXPECT_EQ(root->ToJson(), R"({"list":[3000000000,null]})");
  // The mock implements the interface too, but a JsonData takes only its own type as a child.
  EXPECT_EQ(ErrorOf<eng::ArgumentError>([&] { root->SetItem("m", std::make_shared<JsonMockWrapper>()); }),
            "Unable to wrap the given object with JsonData");

  // The mock keeps nothing.
  JsonMockWrapper mock;
  mock.SetInt(4);
  mock.Add(n);
  mock.SetItem("a", n);
  EXPECT_EQ(mock.GetInt(), 0);
  EXPECT_EQ(mock.Count(), 0);
  EXPECT_EQ(mock.GetJsonType(), JsonType::None);
  EXPECT_EQ(mock.ToJson(), "");
  EXPECT_EQ(mock.GetItem("a"), nullptr);
}

TEST(JsonData, DeepTreesNeedNoCallStack) {
  // Deep enough that one stack frame per level would be likely to exhaust a normal call stack, in
  // writing or in release.
  const int depth = 200000;
  auto root = Make(JsonData());
  JsonData* at = root.get();
  for (int i = 0; i < depth; ++i) {
    auto child = Make(JsonData());
    at->Add(child);
    // The raw pointer stays valid because the parent now owns the child. The next Add turns that
    // child into an array.
    at = child.get();
  }
  // The innermost node gets no Add and would be written as null, so it is made an array by hand.
  // That gives depth + 1 bracket pairs.
  at->SetJsonType(JsonType::Array);
  const std::string text = root->ToJson();
  EXPECT_EQ(text, std::string(depth + 1, '[') + std::string(depth + 1, ']'));
  root.reset();  // released without recursion
}
