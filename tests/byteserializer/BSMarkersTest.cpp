/*
 * Checks the serializer's marker attributes as plain objects: their shared base at compile time,
 * their stored arguments and default values at run time.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "byteserializer/BSAlwaysCreateInstance.h"
#include "byteserializer/BSContract.h"
#include "byteserializer/BSInclude.h"
#include "byteserializer/BSInherit.h"
#include "byteserializer/BSMember.h"
#include "byteserializer/BSObsolete.h"
#include "byteserializer/BSSerializeDefaults.h"
#include "engine/meta/TypeOf.h"

namespace vexa {
namespace {

// A marker that loses this base breaks the build instead of failing a test run. The last assertion
// in the group makes each of them a meta attribute too.
static_assert(std::is_base_of_v<StrippableAttribute, BSContract>);
static_assert(std::is_base_of_v<StrippableAttribute, BSMember>);
static_assert(std::is_base_of_v<StrippableAttribute, BSInclude>);
static_assert(std::is_base_of_v<StrippableAttribute, BSInherit>);
static_assert(std::is_base_of_v<StrippableAttribute, BSAlwaysCreateInstance>);
static_assert(std::is_base_of_v<StrippableAttribute, BSObsolete>);
static_assert(std::is_base_of_v<StrippableAttribute, BSSerializeDefaults>);
static_assert(std::is_base_of_v<eng::meta::Attribute, StrippableAttribute>);

TEST(BSMarkers, MemberDefaultValueMarksThatThereIsOne) {
  BSMember plain(3);
  EXPECT_EQ(plain.Tag, 3);
  EXPECT_FALSE(plain.HasDefaultValue());
  EXPECT_FALSE(plain.SkipNullOrDefault);
  // Having a default is separate from the tag: the marker reports none until one is set here, or
  // passed to the constructor as below.
  plain.SetDefaultValue(eng::Box(7));
  EXPECT_TRUE(plain.HasDefaultValue());
  EXPECT_EQ(plain.DefaultValue().As<int>(), 7);

  const BSMember withDefault(4, eng::Box(1.5f));
  EXPECT_TRUE(withDefault.HasDefaultValue());
  EXPECT_EQ(withDefault.DefaultValue().As<float>(), 1.5f);
}

TEST(BSMarkers, ConstructorsKeepTheirArguments) {
  EXPECT_FALSE(BSAlwaysCreateInstance().Inherit);
  EXPECT_TRUE(BSAlwaysCreateInstance(true).Inherit);
  EXPECT_EQ(BSObsolete({2, 5}).IDs, (std::vector<int>{2, 5}));
  const BSInclude include(9, eng::meta::TypeOf<int>());
  EXPECT_EQ(include.Tag, 9);
  // Compares addresses, so it also relies on TypeOf returning the same object for a type on each
  // call.
  EXPECT_EQ(include.Type, &eng::meta::TypeOf<int>());
}

}  // namespace
}  // namespace vexa
