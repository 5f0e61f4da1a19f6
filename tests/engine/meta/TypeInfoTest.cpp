/*
 * Exercises the run-time type descriptions. A type lists its name, base, members and attributes in
 * a static DescribeType, and TypeOf hands out one shared TypeInfo per type, so the tests compare
 * types by address. Member and container operations then work on untyped pointers, which must
 * point to an object of exactly the described type. The sample types come just before the tests
 * that use them, and cover inheritance, generics, enums, conversions, self-reference, polymorphic
 * objects and the Box value holder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"

namespace test_meta {

namespace meta = eng::meta;

struct Rename : meta::Attribute {
  Rename(std::string f, std::string t) : from(std::move(f)), to(std::move(t)) {}
  std::string from, to;
};
// Adds nothing to its base; it serves to tell a look-up that accepts derived attributes from one
// that wants the exact class.
struct SpecialRename : Rename {
  using Rename::Rename;
};
struct Marker : meta::Attribute {};
struct Serialize : meta::Attribute {};

class BaseRecord {
 public:
  // The virtual destructor makes the class polymorphic, which finding the run-time type through a
  // base pointer relies on.
  virtual ~BaseRecord() = default;
  int32_t baseA = 1;
  static inline int32_t baseStatic = 7;
  // Being a member, this function can name the private fields. C++ cannot report access by itself,
  // so non-public members are marked by hand; an unmarked one counts as public. Attributes may
  // follow the access mark.
  static void DescribeType(meta::Describer<BaseRecord>& d) {
    d.Name("Game.BaseRecord")
        .Attr(Rename("Old", "New"))
        .ENG_FIELD(baseA)
        .ENG_FIELD(baseStatic)
        .ENG_FIELD(basePrivate, meta::Private, Serialize{})
        .ENG_FIELD(baseProtected, meta::Protected)
        .ENG_FIELD(basePrivateStatic, meta::Private);
  }

 protected:
  float baseProtected = 2.5f;

 private:
  int32_t basePrivate = 3;
  static inline int32_t basePrivateStatic = 9;
};

class Derived : public BaseRecord {
 public:
  std::string name = "n";
  static constexpr int32_t Version = 4;
  [[nodiscard]] int32_t Total() const { return baseA + level; }
  [[nodiscard]] int32_t Level() const { return level; }
  void SetLevel(int32_t v) { level = v; }
  static void DescribeType(meta::Describer<Derived>& d) {
    // The order of these calls is the order in which the members are listed. Total has no setter
    // and is therefore read-only. The property Level and the field level can coexist because names
    // are case-sensitive.
    d.Name("Game.Derived")
        .Base<BaseRecord>()
        .Attr(Marker{})
        .ENG_FIELD(name)
        .Const("Version", &Derived::Version)
        .Property("Total", &Derived::Total)
        .Property("Level", &Derived::Level, &Derived::SetLevel, meta::Private)
        .ENG_FIELD(level, meta::Private, SpecialRename("a", "b"));
  }

 private:
  int32_t level = 5;
};

TEST(Meta, MembersOwnFirstThenVisibleBaseMembers) {
  // Own members come first, with fields, constants and properties mixed as described, and the
  // visible base members follow.
  const meta::TypeInfo& t = meta::TypeOf<Derived>();
  std::vector<std::string> names;
  for (const meta::Member& m : t.Members()) names.emplace_back(m.Name());
  // Base privates (instance and static) are not listed; base statics and protected are.
  EXPECT_EQ(names, (std::vector<std::string>{"name", "Version", "Total", "Level", "level", "baseA",
                                             "baseStatic", "baseProtected"}));
  EXPECT_EQ(t.Base(), &meta::TypeOf<BaseRecord>());
  // Asked directly, the base lists its private members too; they are hidden only from the derived
  // type's list.
  EXPECT_EQ(meta::TypeOf<BaseRecord>().Members().size(), 5u);

  struct Case {
    const char* name;
    // canWrite is independent of isPublic: the private Level can be written because it has a
    // setter, while the public Version and Total cannot.
    bool field, isPublic, isStatic, isConst, inherited, canWrite;
  } cases[] = {
      {"name", true, true, false, false, false, true},
      {"Version", true, true, true, true, false, false},
      {"Total", false, true, false, false, false, false},
      {"Level", false, false, false, false, false, true},
      {"level", true, false, false, false, false, true},
      {"baseA", true, true, false, false, true, true},
      {"baseStatic", true, true, true, false, true, true},
      {"baseProtected", true, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    const meta::Member* m = t.FindMember(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->IsField(), c.field) << c.name;
    EXPECT_EQ(m->IsPublic(), c.isPublic) << c.name;
    EXPECT_EQ(m->IsStatic(), c.isStatic) << c.name;
    EXPECT_EQ(m->IsConst(), c.isConst) << c.name;
    EXPECT_EQ(m->IsInherited(), c.inherited) << c.name;
    EXPECT_EQ(m->CanWrite(), c.canWrite) << c.name;
  }
  // An inherited member still names the class that declared it, not the one it was looked up on.
  EXPECT_EQ(&t.FindMember("baseA")->DeclaringType(), &meta::TypeOf<BaseRecord>());
  EXPECT_EQ(&t.FindMember("name")->Type(), &meta::TypeOf<std::string>());
  // A derived attribute class matches a look-up of its base class.
  EXPECT_NE(t.FindMember("level")->GetAttribute<Rename>(), nullptr);
  // The attribute on level is a SpecialRename, so the exact look-up for Rename fails where the
  // ordinary one above succeeds.
  EXPECT_FALSE(t.FindMember("level")->HasExactAttribute<Rename>());
  EXPECT_TRUE(meta::TypeOf<BaseRecord>().FindMember("basePrivate")->HasAttribute<Serialize>());
}

TEST(Meta, MemberValuesThroughAddressesAndAccessors) {
  const meta::TypeInfo& t = meta::TypeOf<Derived>();
  // Address takes the object as an untyped pointer and returns one, so the cast on the result must
  // match the member's type.
  Derived d;
  *static_cast<int32_t*>(t.FindMember("baseA")->Address(&d)) = 40;
  EXPECT_EQ(d.baseA, 40);
  *static_cast<float*>(t.FindMember("baseProtected")->Address(&d)) = 8.f;
  // A member taken from BaseRecord's description needs a BaseRecord pointer. The cast has to come
  // before the conversion to void*, after which the compiler can no longer adjust the address.
  EXPECT_EQ(
      *static_cast<float*>(
          meta::TypeOf<BaseRecord>().FindMember("baseProtected")->Address(static_cast<BaseRecord*>(&d))),
      8.f);
  EXPECT_EQ(*static_cast<const int32_t*>(t.FindMember("Version")->Address(&d)), 4);
  // A static member has one address whatever the object, so null is enough.
  EXPECT_EQ(t.FindMember("baseStatic")->Address(nullptr), &BaseRecord::baseStatic);

  int32_t v = 0;
  // Reading a property calls its getter and stores the result in v, which must have the property's
  // type: 40 + 5 = 45.
  t.FindMember("Total")->GetValue(&d, &v);
  EXPECT_EQ(v, 45);
  const int32_t six = 6;
  t.FindMember("Level")->SetValue(&d, &six);
  EXPECT_EQ(d.Level(), 6);
  // Total lacks a setter and Version is constant; writing either throws instead of being ignored.
  EXPECT_THROW(t.FindMember("Total")->SetValue(&d, &six), eng::InvalidOperation);
  EXPECT_THROW(t.FindMember("Version")->SetValue(&d, &six), eng::InvalidOperation);
  std::string s = "x";
  t.FindMember("name")->SetValue(&d, &s);
  EXPECT_EQ(d.name, "x");
}

TEST(Meta, ClassAttributesIncludeThoseOfBases) {
  const meta::TypeInfo& t = meta::TypeOf<Derived>();
  // Marker is Derived's own and Rename comes from BaseRecord. Inheritance runs one way: the last
  // check finds no Marker on the base.
  ASSERT_EQ(t.Attributes().size(), 2u);
  EXPECT_NE(dynamic_cast<const Marker*>(t.Attributes()[0]), nullptr);  // own first
  const Rename* r = t.GetAttribute<Rename>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->from, "Old");
  EXPECT_EQ(r->to, "New");
  EXPECT_TRUE(t.HasExactAttribute<Rename>());
  EXPECT_FALSE(meta::TypeOf<BaseRecord>().HasAttribute<Marker>());
}

struct Outer {
  // In the full name a plus sign joins a nested type to its outer type; display names use a dot
  // instead.
  struct Inner {
    int32_t x = 0;
    static void DescribeType(meta::Describer<Inner>& d) { d.Name("Vexa.Outer+Inner").ENG_FIELD(x); }
  };
  static void DescribeType(meta::Describer<Outer>& d) { d.Name("Vexa.Outer"); }
};

// The number after the backquote is the count of type arguments. The word template before
// GenericName is required because the type of d depends on T.
template <class T>
struct Buffered {
  std::vector<T> items;
  static void DescribeType(meta::Describer<Buffered>& d) {
    d.template GenericName<T>("Vexa.Buffered`1").ENG_FIELD(items);
  }
};

TEST(Meta, RuntimeStyleNames) {
  struct Case {
    // A reference suffices because type descriptions are shared and outlive the table.
    const meta::TypeInfo& type;
    // fullName carries the type arguments in square brackets, while name drops them. display
    // shortens names to the last part, except that a nested type keeps its whole path, as in
    // Vexa.Outer.Inner. An optional string is named plainly String, and a shared_ptr takes the
    // name of its target, whereas an optional int becomes Nullable.
    const char *fullName, *name, *ns, *display, *displayFull;
  } cases[] = {
      {meta::TypeOf<int32_t>(), "System.Int32", "Int32", "System", "Int32", "System.Int32"},
      {meta::TypeOf<std::string>(), "System.String", "String", "System", "String", "System.String"},
      {meta::TypeOf<char16_t>(), "System.Char", "Char", "System", "Char", "System.Char"},
      {meta::TypeOf<uint8_t>(), "System.Byte", "Byte", "System", "Byte", "System.Byte"},
      {meta::TypeOf<eng::Box>(), "System.Object", "Object", "System", "Object", "System.Object"},
      {meta::TypeOf<Outer::Inner>(), "Vexa.Outer+Inner", "Inner", "Vexa", "Vexa.Outer.Inner",
       "Vexa.Outer.Inner"},
      {meta::TypeOf<std::vector<std::vector<int32_t>>>(),
       "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32]]]]", "List`1",
       "System.Collections.Generic", "List<List<Int32>>",
       "System.Collections.Generic.List<System.Collections.Generic.List<System.Int32>>"},
      {meta::TypeOf<eng::Dictionary<std::string, Outer::Inner>>(),
       "System.Collections.Generic.Dictionary`2[[System.String],[Vexa.Outer+Inner]]", "Dictionary`2",
       "System.Collections.Generic", "Dictionary<String, Vexa.Outer.Inner>",
       "System.Collections.Generic.Dictionary<System.String, Vexa.Outer.Inner>"},
      {meta::TypeOf<eng::HashSet<int64_t>>(), "System.Collections.Generic.HashSet`1[[System.Int64]]",
       "HashSet`1", "System.Collections.Generic", "HashSet<Int64>",
       "System.Collections.Generic.HashSet<System.Int64>"},
      {meta::ArrayTypeOf<std::vector<float>>(), "System.Single[]", "Single[]", "System", "Single[]",
       "System.Single[]"},
      {meta::TypeOf<std::optional<int32_t>>(), "System.Nullable`1[[System.Int32]]", "Nullable`1", "System",
       "Nullable<Int32>", "System.Nullable<System.Int32>"},
      {meta::TypeOf<std::optional<std::string>>(), "System.String", "String", "System", "String",
       "System.String"},
      {meta::TypeOf<std::shared_ptr<Derived>>(), "Game.Derived", "Derived", "Game", "Derived",
       "Game.Derived"},
      {meta::TypeOf<Buffered<eng::Vector3>>(), "Vexa.Buffered`1[[Engine.Vector3]]", "Buffered`1", "Vexa",
       "Buffered<Vector3>", "Vexa.Buffered<Engine.Vector3>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.FullName(), c.fullName);
    EXPECT_EQ(c.type.Name(), c.name) << c.fullName;
    EXPECT_EQ(c.type.Namespace(), c.ns) << c.fullName;
    EXPECT_EQ(c.type.DisplayName(), c.display) << c.fullName;
    EXPECT_EQ(c.type.DisplayFullName(), c.displayFull) << c.fullName;
  }
  // The bracketed full name is the look-up key; an unknown name gives null, not an exception.
  EXPECT_EQ(meta::FindType("Vexa.Outer+Inner"), &meta::TypeOf<Outer::Inner>());
  EXPECT_EQ(meta::FindType(
                "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32]]]]"),
            &meta::TypeOf<std::vector<std::vector<int32_t>>>());
  EXPECT_EQ(meta::FindType("No.Such"), nullptr);
  // Lists of different element types share one generic definition and differ in their arguments.
  EXPECT_EQ(meta::TypeOf<std::vector<int32_t>>().GenericDef(),
            &meta::Generic("System.Collections.Generic.List`1"));
  EXPECT_EQ(meta::TypeOf<std::vector<int32_t>>().GenericArguments()[0], &meta::TypeOf<int32_t>());
}

// Red and Crimson share the value 2, and Green is negative; both matter for the ordering and
// look-ups below.
enum class Color : int16_t { Red = 2, Green = -1, Blue = 0, Crimson = 2 };
// C++ cannot list an enum's names, so each enumerator is repeated here by hand.
ENG_ENUM(Color, "Game.Color", Red, Green, Blue, Crimson)

struct Holder {
  enum Mode : uint8_t { Off, On = 200 };
  Mode mode = On;
  static void DescribeType(meta::Describer<Holder>& d) { d.Name("Holder").ENG_FIELD(mode); }
};
// A nested enum is described at namespace scope, with its outer type spelled out in the name.
ENG_ENUM(Holder::Mode, "Holder+Mode", Off, On)

TEST(Meta, EnumNamesAndValues) {
  const meta::TypeInfo& t = meta::TypeOf<Color>();
  EXPECT_EQ(t.kind(), meta::Kind::Enum);
  EXPECT_EQ(t.UnderlyingType(), &meta::TypeOf<int16_t>());
  // Sorted as unsigned values, like the runtime's lists; equal values in declaration order.
  std::vector<std::pair<std::string, int64_t>> got;
  // Taken as unsigned, -1 is the largest value, so Green comes last after 0, 2 and 2.
  for (const auto& e : t.EnumEntries()) got.emplace_back(e.name, e.value);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{
                     {"Blue", 0}, {"Red", 2}, {"Crimson", 2}, {"Green", -1}}));
  Color c = Color::Blue;
  // The value travels as 64 bits but is stored in the enum's own 16, and reading it back restores
  // the sign.
  t.SetEnumValue(&c, -1);
  EXPECT_EQ(c, Color::Green);
  EXPECT_EQ(t.GetEnumValue(&c), -1);
  // With two names for 2, the one declared first wins.
  EXPECT_EQ(t.FindEnumValue(2)->name, "Red");
  EXPECT_EQ(t.FindEnumName("Crimson")->value, 2);
  EXPECT_EQ(t.FindEnumName("red"), nullptr);
  EXPECT_EQ(meta::EnumToString(Color::Green), "Green");
  // A value without a name is written as its number.
  EXPECT_EQ(meta::EnumToString(static_cast<Color>(9)), "9");
  eng::Dictionary<Color, int32_t> byColor{{Color::Blue, 1}};
  try {
    // The error message prints the key by its enum name. FAIL() catches the case where nothing is
    // thrown, which would otherwise pass unnoticed.
    byColor.Add(Color::Blue, 2);
    FAIL();
  } catch (const eng::DuplicateKey& e) {
    EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: Blue");
  }

  const meta::TypeInfo& m = meta::TypeOf<Holder>().FindMember("mode")->Type();
  EXPECT_EQ(m.FullName(), "Holder+Mode");
  Holder h;
  // Read as a signed byte, 200 would come out as -56.
  EXPECT_EQ(m.GetEnumValue(&h.mode), 200);  // an unsigned underlying type is not sign-extended
}

struct Meters {
  float value = 0.f;
  Meters() = default;
  Meters(int32_t v) : value(static_cast<float>(v)) {}  // NOLINT
  static void DescribeType(meta::Describer<Meters>& d) {
    // The int conversion uses the constructor, while the double one has its own function that
    // doubles its input. The two can thus be told apart: 0.5 gives 1, but would give 0 through the
    // int constructor.
    d.Name("Meters").AsValueType().ENG_FIELD(value).ImplicitFrom<int32_t>().ImplicitFrom<double>(
        [](double v) {
          Meters m;
          m.value = static_cast<float>(v * 2);
          return m;
        });
  }
};

TEST(Meta, ImplicitConversionFromScalar) {
  const meta::TypeInfo& t = meta::TypeOf<Meters>();
  EXPECT_TRUE(t.IsValueType());
  // Conversions are looked up by the kind of the source value; a kind without one gives null.
  const meta::Conversion* c = t.FindConversionFrom(meta::Kind::Int32);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fromType, &meta::TypeOf<int32_t>());
  Meters m;
  const int32_t three = 3;
  // The target comes first and must already exist; the source must point to a value of the
  // conversion's own source type.
  c->Apply(&m, &three);
  EXPECT_EQ(m.value, 3.f);
  const double half = 0.5;
  t.FindConversionFrom(meta::Kind::Double)->Apply(&m, &half);
  EXPECT_EQ(m.value, 1.f);
  EXPECT_EQ(t.FindConversionFrom(meta::Kind::String), nullptr);
}

struct Node {
  std::string label;
  std::vector<Node> children;
  std::shared_ptr<Node> next;
  std::optional<std::vector<int32_t>> marks;
  static void DescribeType(meta::Describer<Node>& d) {
    // Node contains lists of and pointers to itself, so its description refers to a type still
    // being described. AsArray makes the vector in marks count as an array instead of a list.
    d.Name("Node").ENG_FIELD(label).ENG_FIELD(children).ENG_FIELD(next).ENG_FIELD(marks, meta::AsArray);
  }
};

TEST(Meta, SelfReferentialRecordAndContainerOperations) {
  const meta::TypeInfo& t = meta::TypeOf<Node>();
  const meta::TypeInfo& children = t.FindMember("children")->Type();
  EXPECT_EQ(children.kind(), meta::Kind::List);
  // The element type is the very same description, not a copy, so the cycle closes.
  EXPECT_EQ(children.ElementType(), &t);
  EXPECT_EQ(children.FullName(), "System.Collections.Generic.List`1[[Node]]");
  const meta::TypeInfo& marks = t.FindMember("marks")->Type();
  // marks is nullable in kind but named as its array and not a value type, because arrays are
  // references that can already be null.
  EXPECT_EQ(marks.kind(), meta::Kind::Nullable);
  EXPECT_EQ(marks.ElementType()->kind(), meta::Kind::Array);
  EXPECT_EQ(marks.FullName(), "System.Int32[]");
  EXPECT_FALSE(marks.IsValueType());
  EXPECT_TRUE(marks.AcceptsNone());

  // Build a value through reflection only.
  eng::Box box = eng::Box::New(t);
  // The box owns the node, so the raw pointers below are good only while it keeps this value.
  void* node = box.Data();
  void* kids = t.FindMember("children")->Address(node);
  // Returns the address of the new element. Adding another could move the list's storage and leave
  // this pointer dangling, so it is used at once.
  void* kid = children.AddDefault(kids);
  *static_cast<std::string*>(t.FindMember("label")->Address(kid)) = "kid";
  const meta::TypeInfo& next = t.FindMember("next")->Type();
  // Emplace creates the value inside an empty pointer or optional and returns the address of the
  // value, not of its holder.
  void* nextNode = next.Emplace(t.FindMember("next")->Address(node));
  *static_cast<std::string*>(t.FindMember("label")->Address(nextNode)) = "next";
  void* arr = marks.Emplace(t.FindMember("marks")->Address(node));
  const int32_t seven = 7;
  // Adding works on the inner array, so it goes through the element type of the nullable and the
  // pointer Emplace returned.
  marks.ElementType()->Add(arr, &seven);

  const Node& n = box.As<Node>();
  ASSERT_EQ(n.children.size(), 1u);
  EXPECT_EQ(n.children[0].label, "kid");
  ASSERT_TRUE(n.next);
  EXPECT_EQ(n.next->label, "next");
  EXPECT_EQ(n.marks, std::vector<int32_t>{7});
  // kids points to the vector itself, not to its elements, so it stays usable after elements are
  // added.
  EXPECT_EQ(children.Count(kids), 1);
  // With one element, index 1 is already past the end and throws.
  EXPECT_THROW((void)children.ElementAt(kids, 1), eng::ArgumentOutOfRange);
  // Reset empties the holder in place; n refers to the same node and sees the change.
  next.Reset(t.FindMember("next")->Address(node));
  EXPECT_FALSE(n.next);
}

TEST(Meta, DictionaryAndSetThroughReflection) {
  using D = eng::Dictionary<std::string, int32_t>;
  const meta::TypeInfo& t = meta::TypeOf<D>();
  D d{{"a", 1}, {"b", 2}, {"c", 3}};
  // Removal leaves a free slot, which the next added key reuses. That is why z comes before b and
  // c in the expected order.
  d.Remove("a");
  const std::string z = "z";
  *static_cast<int32_t*>(t.DictionaryAddDefault(&d, &z)) = 26;
  EXPECT_THROW(t.DictionaryAddDefault(&d, &z), eng::DuplicateKey);
  std::vector<std::string> keys;
  // The slot count can include freed slots. Their key is null and they must be skipped, so it is
  // not the number of entries.
  for (int32_t i = 0; i < t.SlotCount(&d); ++i) {
    if (auto* k = t.SlotKey(&d, i))
      keys.push_back(*static_cast<const std::string*>(k) + "=" +
                     std::to_string(*static_cast<const int32_t*>(t.SlotValue(&d, i))));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"z=26", "b=2", "c=3"}));
  EXPECT_EQ(t.KeyType(), &meta::TypeOf<std::string>());
  EXPECT_EQ(t.ValueType(), &meta::TypeOf<int32_t>());

  const meta::TypeInfo& s = meta::TypeOf<eng::HashSet<int32_t>>();
  eng::HashSet<int32_t> set;
  const int32_t one = 1;
  EXPECT_TRUE(s.Add(&set, &one));
  // A set reports a duplicate by returning false, whereas the dictionary above throws.
  EXPECT_FALSE(s.Add(&set, &one));
  EXPECT_EQ(s.Count(&set), 1);

  const meta::TypeInfo& bools = meta::TypeOf<std::vector<bool>>();
  std::vector<bool> bv;
  const bool yes = true;
  // vector<bool> packs its elements into bits, so there is no bool to point at. The call returns
  // null and adds nothing, as index 0 below holds the value added afterwards.
  EXPECT_EQ(bools.AddDefault(&bv), nullptr);
  bools.Add(&bv, &yes);
  EXPECT_TRUE(*static_cast<const bool*>(bools.ElementAt(static_cast<const void*>(&bv), 0)));
}

class Derived2 : public Derived {
 public:
  int32_t extra = 11;
  static void DescribeType(meta::Describer<Derived2>& d) {
    d.Name("Game.Derived2").Base<Derived>().ENG_FIELD(extra);
  }
};

// Derived2 must be described before Dynamic is asked for it. The pointer's static type leads only
// to BaseRecord, so nothing else here would register the derived class.
TEST(Meta, ExactRunTimeTypeOfPolymorphicObject) {
  (void)meta::TypeOf<Derived2>();  // registered
  std::shared_ptr<BaseRecord> p = std::make_shared<Derived2>();
  const meta::TypeInfo& ref = meta::TypeOf<std::shared_ptr<BaseRecord>>();
  EXPECT_EQ(ref.kind(), meta::Kind::Reference);  // a nullable reference, not the record itself
  EXPECT_FALSE(ref.IsValueType());
  EXPECT_EQ(ref.ElementType(), &meta::TypeOf<BaseRecord>());
  // Gives the type of the object behind the pointer together with an address that fits that type,
  // so the members of o.type can be used on o.data directly.
  meta::ObjectRef o = ref.Dynamic(&p);
  ASSERT_EQ(o.type, &meta::TypeOf<Derived2>());
  EXPECT_EQ(*static_cast<int32_t*>(o.type->FindMember("extra")->Address(o.data)), 11);
  EXPECT_EQ(*static_cast<int32_t*>(o.type->FindMember("baseA")->Address(o.data)), 1);
  BaseRecord& b = *p;
  EXPECT_EQ(meta::DynamicOf(b).type, &meta::TypeOf<Derived2>());
  std::shared_ptr<BaseRecord> none;
  // An empty pointer yields an empty reference, which tests as false.
  EXPECT_FALSE(ref.Dynamic(&none));
  // Inherited property reached through the derived object.
  int32_t total = 0;
  o.type->FindMember("Total")->GetValue(o.data, &total);
  // Total was described two levels up and still reads the defaults: 1 + 5 = 6.
  EXPECT_EQ(total, 6);
}

// Describes two different fields under one name, which is refused.
struct Twice {
  int32_t a = 0, b = 0;
  static void DescribeType(meta::Describer<Twice>& d) { d.Name("Twice").ENG_FIELD(a).Field("a", &Twice::b); }
};
// Reusing the name of a visible base member is refused as well; a derived type cannot hide it.
struct Hides : BaseRecord {
  int32_t baseA2 = 0;
  static void DescribeType(meta::Describer<Hides>& d) {
    d.Name("Hides").Base<BaseRecord>().Field("baseA", &Hides::baseA2);
  }
};

TEST(Meta, DuplicateMemberNameIsReportedWhenDescribed) {
  EXPECT_THROW((void)meta::TypeOf<Twice>(), eng::DuplicateKey);
  // A failed description is not kept as a half-built result, so a second request throws again.
  EXPECT_THROW((void)meta::TypeOf<Twice>(), eng::DuplicateKey);  // every time
  try {
    (void)meta::TypeOf<Hides>();
    FAIL();
  } catch (const eng::DuplicateKey& e) {
    EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: baseA");
  }
}

TEST(Meta, BoxHoldsAnyValue) {
  eng::Box none;
  EXPECT_FALSE(none);
  // Reading an empty box is a different error from reading a full one as the wrong type.
  EXPECT_THROW((void)none.As<int32_t>(), eng::NullReference);
  eng::Box i = 5;
  EXPECT_TRUE(i.Is<int32_t>());
  // Types must match exactly: an int32 is not widened to int64.
  EXPECT_FALSE(i.Is<int64_t>());
  EXPECT_THROW((void)i.As<int64_t>(), eng::InvalidCast);
  // As returns a reference into the box, so the value can be changed in place: 5 becomes 6.
  i.As<int32_t>() += 1;
  eng::Box copy = i;
  i.As<int32_t>() = 0;
  // Copying a box copies its value, so zeroing i leaves the 6 in the copy.
  EXPECT_EQ(copy.As<int32_t>(), 6);
  // A string literal is stored as std::string, not as a pointer.
  eng::Box s = "text";
  EXPECT_EQ(s.Type(), &meta::TypeOf<std::string>());
  eng::Box big = std::vector<std::string>{"a", "b"};
  eng::Box moved = std::move(big);
  // Moving out leaves the source box empty.
  EXPECT_FALSE(big);
  EXPECT_EQ(moved.As<std::vector<std::string>>().size(), 2u);
  eng::Dictionary<std::string, eng::Box> options;
  options["count"] = 3;
  options["name"] = "x";
  // The key exists but its box is empty, so At finds it and the box tests as false.
  options["none"] = nullptr;
  EXPECT_EQ(options.At("count").As<int32_t>(), 3);
  EXPECT_FALSE(options.At("none"));
  const meta::TypeInfo& obj = meta::TypeOf<eng::Box>();
  // For a box, Dynamic looks through to the content: the type is that of the stored string, and
  // data points to it inside the box.
  meta::ObjectRef r = obj.Dynamic(&options.At("name"));
  EXPECT_EQ(r.type, &meta::TypeOf<std::string>());
  EXPECT_EQ(*static_cast<std::string*>(r.data), "x");
}

}  // namespace test_meta

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/time/DateTime.h"

namespace test_meta {

TEST(Meta, EngineValueAndCalendarTypesArePreDescribed) {
  struct Case {
    const meta::TypeInfo& type;
    meta::Kind kind;
    meta::EngineValue value;
    const char* name;
    // Counts only public members; Rect, Bounds and DateTime describe none, while Matrix4x4 lists
    // its 16 cells.
    size_t publicFields;
  } cases[] = {
      {meta::TypeOf<eng::Vector3>(), meta::Kind::EngineValue, meta::EngineValue::Vector3, "Vector3", 3},
      {meta::TypeOf<eng::Rect>(), meta::Kind::EngineValue, meta::EngineValue::Rect, "Rect", 0},
      {meta::TypeOf<eng::Bounds>(), meta::Kind::EngineValue, meta::EngineValue::Bounds, "Bounds", 0},
      {meta::TypeOf<eng::Color32>(), meta::Kind::EngineValue, meta::EngineValue::Color32, "Color32", 4},
      {meta::TypeOf<eng::Matrix4x4>(), meta::Kind::EngineValue, meta::EngineValue::Matrix4x4, "Matrix4x4",
       16},
      {meta::TypeOf<eng::DateTime>(), meta::Kind::DateTime, meta::EngineValue::None, "DateTime", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.kind(), c.kind) << c.name;
    // The engine value tells such types apart within their common kind. DateTime has a kind of its
    // own and so carries None.
    EXPECT_EQ(c.type.engineValue(), c.value) << c.name;
    EXPECT_EQ(c.type.Name(), c.name);
    EXPECT_TRUE(c.type.IsValueType()) << c.name;
    size_t publicFields = 0;
    for (const meta::Member& m : c.type.Members()) publicFields += m.IsPublic() ? 1 : 0;
    EXPECT_EQ(publicFields, c.publicFields) << c.name;
  }
  EXPECT_EQ(meta::TypeOf<eng::DateTime>().FullName(), "System.DateTime");
  eng::Matrix4x4 m;
  m.m21 = 5.f;
  // Finding 5 through the name shows that the name m21 is tied to the right cell and not to a
  // neighbour.
  EXPECT_EQ(*static_cast<float*>(meta::TypeOf<eng::Matrix4x4>().FindMember("m21")->Address(&m)), 5.f);
  eng::Box b = eng::DateTime(2020, 1, 2);
  EXPECT_EQ(b.As<eng::DateTime>().Year(), 2020);
}

}  // namespace test_meta
