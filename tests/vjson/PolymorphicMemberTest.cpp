// A polymorphic member is written with its exact run-time type once the folder's types are
// registered, whatever was asked for first; an undescribed run-time type is reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/meta/Registration.h"
#include "vjson/JsonMapper.h"

namespace {

struct Item {
  virtual ~Item() = default;
  int a = 1;
  static void DescribeType(eng::meta::Describer<Item>& d) { d.Name("Test.Item").ENG_FIELD(a); }
};
struct Gem : Item {
  int b = 2;
  static void DescribeType(eng::meta::Describer<Gem>& d) { d.Name("Test.Gem").Base<Item>().ENG_FIELD(b); }
};
// Not described: written as the declared Item.
struct Pebble : Item {
  int c = 3;
};
struct Bag {
  std::shared_ptr<Item> item;
  static void DescribeType(eng::meta::Describer<Bag>& d) { d.Name("Test.Bag").ENG_FIELD(item); }
};

// What a folder's registration function does for its types.
void RegisterBagTypes() { eng::meta::Register<Item, Gem, Bag>(); }

TEST(PolymorphicMember, TheTextDoesNotDependOnWhichTypeWasAskedForFirst) {
  RegisterBagTypes();
  Bag bag;
  bag.item = std::make_shared<Gem>();
  const std::string before = vexa::JsonMapper::ToJson(bag);
  (void)eng::meta::TypeOf<Gem>();
  EXPECT_EQ(vexa::JsonMapper::ToJson(bag), before);
  EXPECT_EQ(before, R"({"item":{"b":2,"a":1}})");
  EXPECT_EQ(eng::meta::FindType("Test.Gem"), &eng::meta::TypeOf<Gem>());
}

TEST(PolymorphicMember, AnUndescribedRunTimeTypeIsLoggedOnceAndWrittenAsTheDeclaredType) {
  RegisterBagTypes();
  eng::LogCapture log;
  Bag bag;
  bag.item = std::make_shared<Pebble>();
  EXPECT_EQ(vexa::JsonMapper::ToJson(bag), R"({"item":{"a":1}})");
  EXPECT_EQ(log.Count(eng::LogType::Error), 1u);
  EXPECT_TRUE(log.Contains(eng::LogType::Error, "Pebble"));
}

}  // namespace
