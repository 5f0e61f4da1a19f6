/*
 * Checks type queries made on run-time type descriptions: container kind and element types,
 * readable names, generic ancestry and member attributes. The local types describe themselves
 * through DescribeType, and meta::TypeOf turns each into the description that is passed to
 * TypeExtension. Descriptions are compared by address, so the tests rely on one description object
 * per type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Extensions/TypeExtension.h"
#include "engine/containers/Dictionary.h"
#include "engine/containers/HashSet.h"
#include "engine/meta/TypeOf.h"

using namespace vexa;
namespace meta = eng::meta;

namespace {

struct Tagged : meta::Attribute {};
// Derives from Tagged so that a search for the base attribute can be tried on a member that
// carries the derived one.
struct SpecialTagged : Tagged {};

struct Outer {
  struct Inner {
    int32_t x = 0;
    int32_t y = 0;
    static void DescribeType(meta::Describer<Inner>& d) {
      // The '+' marks a nested type and comes out as '.' in the readable name. Just x gets an
      // attribute; y is the negative case.
      d.Name("Vexa.Outer+Inner").Field("x", &Inner::x, SpecialTagged{}).Field("y", &Inner::y);
    }
  };
  static void DescribeType(meta::Describer<Outer>& d) { d.Name("Vexa.Outer"); }
};

template <typename T>
struct Box2 {
  T value{};
  static void DescribeType(meta::Describer<Box2>& d) {
    // The name holds the generic marker `1, which the readable form replaces with the argument
    // list. The same string finds the raw generic in RawGenericAncestry, so the two must stay
    // equal.
    d.template GenericName<T>("Vexa.Holder+Box2`1").Field("value", &Box2::value);
  }
};

// Together with DerivedIntBox this forms a chain of two steps up to Box2<int32_t>, so an ancestry
// check that looked at the direct base alone would fail.
struct IntBox : Box2<int32_t> {
  static void DescribeType(meta::Describer<IntBox>& d) { d.Name("Vexa.IntBox").Base<Box2<int32_t>>(); }
};
struct DerivedIntBox : IntBox {
  static void DescribeType(meta::Describer<DerivedIntBox>& d) { d.Name("Vexa.DerivedIntBox").Base<IntBox>(); }
};

}  // namespace

TEST(TypeExtension, ContainerKindsAndElementTypes) {
  const auto& list = meta::TypeOf<std::vector<std::string>>();
  // The same C++ type, std::vector, can be described as a list or as an array; ArrayTypeOf chooses
  // the array.
  const auto& array = meta::ArrayTypeOf<std::vector<float>>();
  const auto& set = meta::TypeOf<eng::HashSet<int64_t>>();
  const auto& dictionary = meta::TypeOf<eng::Dictionary<std::string, std::vector<int32_t>>>();
  const auto& record = meta::TypeOf<Outer::Inner>();

  EXPECT_TRUE(TypeExtension::IsList(list));
  EXPECT_TRUE(TypeExtension::IsList(array));
  EXPECT_FALSE(TypeExtension::IsList(set));
  EXPECT_FALSE(TypeExtension::IsList(record));
  EXPECT_EQ(TypeExtension::GetListElementType(list), &meta::TypeOf<std::string>());
  EXPECT_EQ(TypeExtension::GetListElementType(array), &meta::TypeOf<float>())
      << "an array has no generic argument";
  // Asking a type of the wrong kind for its element gives null, not an exception, so callers can
  // test the result directly.
  EXPECT_EQ(TypeExtension::GetListElementType(record), nullptr);

  EXPECT_TRUE(TypeExtension::IsHashSet(set));
  EXPECT_FALSE(TypeExtension::IsHashSet(list));
  EXPECT_EQ(TypeExtension::GetHashSetElementType(set), &meta::TypeOf<int64_t>());
  EXPECT_EQ(TypeExtension::GetHashSetElementType(list), nullptr);

  EXPECT_TRUE(TypeExtension::IsDictionary(dictionary));
  EXPECT_FALSE(TypeExtension::IsDictionary(list));
  EXPECT_EQ(TypeExtension::GetDictionaryKeyElementType(dictionary), &meta::TypeOf<std::string>());
  EXPECT_EQ(TypeExtension::GetDictionaryValueElementType(dictionary), &meta::TypeOf<std::vector<int32_t>>());
  EXPECT_EQ(TypeExtension::GetDictionaryKeyElementType(set), nullptr);
}

TEST(TypeExtension, ReadableNames) {
  struct Case {
    // Holds a reference, not a copy, because the description's identity matters; it must outlive
    // the table.
    const meta::TypeInfo& type;
    // The short name drops the namespace, as in Outer, but a nested type keeps its whole path,
    // also when it is a generic argument.
    const char *fullName, *name;
  } cases[] = {
      {meta::TypeOf<int32_t>(), "System.Int32", "Int32"},
      {meta::TypeOf<Outer::Inner>(), "Vexa.Outer.Inner", "Vexa.Outer.Inner"},
      {meta::TypeOf<Outer>(), "Vexa.Outer", "Outer"},
      {meta::ArrayTypeOf<std::vector<float>>(), "System.Single[]", "Single[]"},
      {meta::TypeOf<std::vector<int32_t>>(), "System.Collections.Generic.List<System.Int32>", "List<Int32>"},
      // Nested generics come out whole.
      {meta::TypeOf<eng::Dictionary<std::string, std::vector<Outer::Inner>>>(),
       "System.Collections.Generic.Dictionary<System.String, "
       "System.Collections.Generic.List<Vexa.Outer.Inner>>",
       "Dictionary<String, List<Vexa.Outer.Inner>>"},
      {meta::TypeOf<std::vector<std::vector<int32_t>>>(),
       "System.Collections.Generic.List<System.Collections.Generic.List<System.Int32>>", "List<List<Int32>>"},
      {meta::TypeOf<std::optional<int32_t>>(), "System.Nullable<System.Int32>", "Nullable<Int32>"},
      {meta::TypeOf<std::optional<std::string>>(), "System.String", "String"},  // a reference type as itself
      // '+' is kept on the generic path.
      {meta::TypeOf<Box2<Outer::Inner>>(), "Vexa.Holder+Box2<Vexa.Outer.Inner>", "Box2<Vexa.Outer.Inner>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeExtension::GetFullName(c.type), c.fullName);
    // For a type that is present, the Safe forms must give the same text as the plain ones.
    EXPECT_EQ(TypeExtension::FullNameSafe(c.type), c.fullName);
    EXPECT_EQ(TypeExtension::GetName(c.type), c.name);
    EXPECT_EQ(TypeExtension::NameSafe(c.type), c.name);
  }
}

TEST(TypeExtension, RawGenericAncestry) {
  const auto& box = meta::Generic("Vexa.Holder+Box2`1");
  EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<Box2<int32_t>>(), box));
  // The walk goes DerivedIntBox, IntBox, Box2<int32_t>, and the last one matches once its argument
  // is ignored.
  EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<DerivedIntBox>(), box));
  EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<Outer>(), box));
  // The type itself counts, not just its bases: Nullable<Int32> matches its own raw generic.
  EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<std::optional<int32_t>>(),
                                                    meta::Generic("System.Nullable`1")));
  EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<DerivedIntBox>(),
                                                     meta::Generic("System.Collections.Generic.List`1")));
  // A plain class works as the ancestor too, and the relation runs one way, from derived to base.
  EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<DerivedIntBox>(), meta::TypeOf<IntBox>()));
  EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(meta::TypeOf<IntBox>(), meta::TypeOf<DerivedIntBox>()));
}

TEST(TypeExtension, CustomAttributesOfMembers) {
  const auto& t = meta::TypeOf<Outer::Inner>();
  const meta::Member* x = t.FindMember("x");
  const meta::Member* y = t.FindMember("y");
  // Stops the test here on a missing member, before the pointers are dereferenced below.
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  // x carries SpecialTagged, so finding Tagged shows that a derived attribute satisfies a search
  // for its base.
  EXPECT_TRUE(TypeExtension::HasCustomAttribute<Tagged>(*x));
  EXPECT_TRUE(TypeExtension::HasCustomAttribute<SpecialTagged>(*x, false));
  EXPECT_FALSE(TypeExtension::HasCustomAttribute<Tagged>(*y));
}
