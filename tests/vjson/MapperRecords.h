/*
 * Defines records and enums whose members are listed for reflection in a static DescribeType,
 * which gives the mapper each member's JSON name, access and attributes. Golden, with GoldenBase
 * and Inner, is filled with fixed values and mixes members that are written with members that are
 * left out. FuzzRecord and FuzzNode start from plain defaults and are meant to be read into. A
 * member and its entry in DescribeType belong together, so adding, renaming or removing one means
 * changing both.
 */
#pragma once
// Records of every member kind for the mapper's tests and fuzz targets.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/containers/Dictionary.h"
#include "engine/containers/HashSet.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/meta/TypeOf.h"
#include "engine/time/DateTime.h"
#include "vjson/JsonDeleteAttribute.h"
#include "vjson/JsonIgnore.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonRenameAttribute.h"
#include "vjson/JsonSerialize.h"
#include "vjson/JsonSerializeStatics.h"

namespace mappertest {

namespace meta = eng::meta;

// The values skip 2, so an enumerator's number is not its position in the list: Angry is third but
// has the value 3.
enum class Mood : int32_t { Calm = 0, Happy = 1, Angry = 3 };
// Huge is 1099511627776, beyond 32 bits. The one is made int64_t before the shift because shifting
// a 32-bit int by 40 is undefined.
enum class Wide : int64_t { Small = 1, Huge = int64_t{1} << 40 };
// B is 200, which would turn negative if it passed through a signed byte.
enum class Tiny : uint8_t { A = 1, B = 200 };
// The enumerators are named a second time here, so one added to an enum above must be added to its
// list too.
ENG_ENUM(Mood, "MapperTest+Mood", Calm, Happy, Angry)
ENG_ENUM(Wide, "MapperTest+Wide", Small, Huge)
ENG_ENUM(Tiny, "MapperTest+Tiny", A, B)

struct Inner {
  int32_t a = 1;
  std::string s = "in";
  static inline int32_t innerStatic = 11;  // no statics flag: not written
  // For a and s the describer receives member pointers, but &Inner::innerStatic is an ordinary
  // int32_t pointer, since a static belongs to no object.
  static void DescribeType(meta::Describer<Inner>& d) {
    d.Name("MapperTest.Inner")
        .Field("a", &Inner::a)
        .Field("s", &Inner::s)
        .Field("innerStatic", &Inner::innerStatic);
  }
};

class GoldenBase {
 public:
  int32_t baseValue = 7;
  // As a static member this function may name the protected fields. A member pointer does not
  // carry its access level, so that is passed separately as meta::Protected.
  static void DescribeType(meta::Describer<GoldenBase>& d) {
    d.Name("MapperTest.GoldenBase")
        .Field("baseValue", &GoldenBase::baseValue)
        .Field("baseKept", &GoldenBase::baseKept, meta::Protected, vexa::JsonSerialize{})
        .Field("baseHidden", &GoldenBase::baseHidden, meta::Protected);
  }

 protected:
  // This and baseHidden are both protected and differ only in the JsonSerialize attribute, the
  // same contrast as secret and hidden in Golden but reached through the base class.
  int32_t baseKept = 8;
  int32_t baseHidden = 9;
};

class Golden : public GoldenBase {
 public:
  bool flag = true;
  // Several integers here are chosen to expose a wrong width or sign: 200 exceeds a signed byte,
  // 65000 a signed 16-bit value, 4000000000 a signed 32-bit value and 5000000000 an unsigned one.
  uint8_t byteValue = 200;
  char16_t letter = u'x';
  int8_t s8 = -7;
  int16_t s16 = -300;
  uint16_t u16 = 65000;
  int32_t i32 = -5;
  uint32_t u32 = 4000000000u;
  int64_t i64 = int64_t{1} << 40;
  uint64_t u64 = 5000000000ull;
  float f = 1.5f;
  float fNan = std::numeric_limits<float>::quiet_NaN();
  double d = 0.1;
  // A whole number too large for 32 bits, held in a double, so nothing in its digits shows that it
  // is floating point.
  double dWhole = 3000000000.0;
  double dInf = -std::numeric_limits<double>::infinity();
  // Holds a quote that needs escaping and a two-byte UTF-8 character.
  std::string text = "a\"b\xc3\xa9";
  std::optional<std::string> noText;
  std::optional<std::string> someText = std::string("s");
  std::vector<int32_t> list{1, 2};
  std::vector<std::string> emptyList;
  // An absent list, as opposed to emptyList and someList, which exist but hold nothing. noText,
  // noRef and noInt are the absent cases of their kinds.
  std::optional<std::vector<int32_t>> noList;
  std::optional<std::vector<int32_t>> someList = std::vector<int32_t>{};
  // A std::vector stands for both lists and arrays; only the meta::AsArray flag in DescribeType
  // sets this one apart from list.
  std::vector<float> floats{0.5f, 2.f};  // an array
  eng::HashSet<int32_t> set;
  eng::Dictionary<int32_t, std::string> byInt;
  eng::Dictionary<std::string, int32_t> byName;
  eng::Dictionary<Mood, bool> byMood;
  Mood mood = Mood::Angry;
  Wide wide = Wide::Huge;
  Tiny tiny = Tiny::B;
  eng::Vector2 v2{1.f, 2.f};
  eng::Vector3 v3{1.f, 2.f, 3.f};
  eng::Vector4 v4{1.f, 2.f, 3.f, 4.f};
  eng::Quaternion q{0.f, 0.f, 0.f, 1.f};
  eng::Rect rect{1.f, 2.f, 3.f, 4.f};
  eng::Color color{1.f, 0.5f, 0.25f, 1.f};
  eng::Color32 c32{1, 2, 3, 4};
  // Puts a non-finite number inside a structure, where the writer treats it differently from a
  // float member such as fNan.
  eng::Vector2 v2Nan{std::numeric_limits<float>::quiet_NaN(), 0.f};
  Inner inner;
  std::shared_ptr<Inner> noRef;
  std::shared_ptr<Inner> someRef = std::make_shared<Inner>();
  std::optional<int32_t> noInt;
  std::optional<int32_t> someInt = 4;
  eng::DateTime when{2024, 3, 5, 10, 20, 30, 250};
  int32_t ignored = 12;
  static inline int32_t counter = 13;                      // written: the class carries the statics flag
  static inline int32_t ignoredStatic = 14;                // JsonIgnore wins over the statics flag
  static constexpr int32_t Version = 2;                    // a constant: never written
  [[nodiscard]] int32_t Total() const { return i32 + 1; }  // properties are never written

  // The set and the first two dictionaries are filled in descending order, 3 before 1, 2 before 1
  // and b before a, so sorted output would differ from insertion order.
  Golden() {
    set.Add(3);
    set.Add(1);
    byInt.Add(2, "two");
    byInt.Add(1, "one");
    byName.Add("b", 2);
    byName.Add("a", 1);
    byMood.Add(Mood::Happy, true);
    byMood.Add(Mood::Angry, false);
  }

  // Base brings in the inherited fields. Attr applies to the whole class, while an attribute
  // passed to Field concerns that member alone, which is how counter and ignoredStatic get
  // different results.
  static void DescribeType(meta::Describer<Golden>& d) {
    d.Name("MapperTest.Golden")
        .Base<GoldenBase>()
        .Attr(vexa::JsonSerializeStatics{})
        .Field("flag", &Golden::flag)
        .Field("byteValue", &Golden::byteValue)
        .Field("letter", &Golden::letter)
        .Field("s8", &Golden::s8)
        .Field("s16", &Golden::s16)
        .Field("u16", &Golden::u16)
        .Field("i32", &Golden::i32)
        .Field("u32", &Golden::u32)
        .Field("i64", &Golden::i64)
        .Field("u64", &Golden::u64)
        .Field("f", &Golden::f)
        .Field("fNan", &Golden::fNan)
        .Field("d", &Golden::d)
        .Field("dWhole", &Golden::dWhole)
        .Field("dInf", &Golden::dInf)
        .Field("text", &Golden::text)
        .Field("noText", &Golden::noText)
        .Field("someText", &Golden::someText)
        .Field("list", &Golden::list)
        .Field("emptyList", &Golden::emptyList)
        .Field("noList", &Golden::noList)
        .Field("someList", &Golden::someList)
        .Field("floats", &Golden::floats, meta::AsArray)
        .Field("set", &Golden::set)
        .Field("byInt", &Golden::byInt)
        .Field("byName", &Golden::byName)
        .Field("byMood", &Golden::byMood)
        .Field("mood", &Golden::mood)
        .Field("wide", &Golden::wide)
        .Field("tiny", &Golden::tiny)
        .Field("v2", &Golden::v2)
        .Field("v3", &Golden::v3)
        .Field("v4", &Golden::v4)
        .Field("q", &Golden::q)
        .Field("rect", &Golden::rect)
        .Field("color", &Golden::color)
        .Field("c32", &Golden::c32)
        .Field("v2Nan", &Golden::v2Nan)
        .Field("inner", &Golden::inner)
        .Field("noRef", &Golden::noRef)
        .Field("someRef", &Golden::someRef)
        .Field("noInt", &Golden::noInt)
        .Field("someInt", &Golden::someInt)
        .Field("when", &Golden::when)
        .Field("ignored", &Golden::ignored, vexa::JsonIgnore{})
        .Field("counter", &Golden::counter)
        .Field("ignoredStatic", &Golden::ignoredStatic, vexa::JsonIgnore{})
        .Const("Version", &Golden::Version)
        .Property("Total", &Golden::Total, vexa::JsonSerialize{})
        .Field("secret", &Golden::secret, meta::Private, vexa::JsonSerialize{})
        .Field("hidden", &Golden::hidden, meta::Private);
  }

  // Declared in the public section like the rest; it is the meta::Private flag in DescribeType
  // that makes it non-public to the mapper.
  int32_t secret = 15;  // non-public with JsonSerialize: written
  int32_t hidden = 16;  // non-public: not written
};

// What the fuzz target and the bad-input tests read into.
struct FuzzNode {
  int32_t id = 0;
  std::optional<std::string> label;
  // Children are held by pointer, so the type can contain itself, trees can nest to any depth and
  // an entry can be null.
  std::vector<std::shared_ptr<FuzzNode>> children;
  static void DescribeType(meta::Describer<FuzzNode>& d) {
    d.Name("MapperTest.FuzzNode")
        .Field("id", &FuzzNode::id)
        .Field("label", &FuzzNode::label)
        .Field("children", &FuzzNode::children);
  }
};

// Each number, flag, character and enum has an initial value, so a record that is read only in
// part still holds defined values.
struct FuzzRecord {
  int32_t i = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  char16_t c = u'a';
  uint8_t by = 0;
  int64_t l = 0;
  uint32_t u = 0;
  std::string s;
  std::optional<std::string> maybe;
  std::vector<int32_t> ints;
  std::vector<std::string> strings;
  // Lists inside lists, and lists as dictionary values in byName, make the reader handle
  // containers within containers.
  std::vector<std::vector<int32_t>> nested;
  std::vector<float> arr;
  eng::HashSet<std::string> tags;
  eng::Dictionary<int32_t, float> byInt;
  eng::Dictionary<std::string, std::vector<int32_t>> byName;
  eng::Dictionary<Mood, int32_t> byMood;
  Mood mood = Mood::Calm;
  Wide wide = Wide::Small;
  std::optional<int32_t> maybeInt;
  std::optional<Mood> maybeMood;
  eng::Vector3 v3;
  eng::Rect rect;
  eng::DateTime when;
  Inner inner;
  std::shared_ptr<FuzzNode> node;
  // Keeps its part of the input as a JsonData tree instead of mapping it to typed members; null
  // until something is read.
  std::shared_ptr<vexa::JsonData> tree;
  // Of the names in the two class attributes only i is a field. "old" and "gone" match no member,
  // so they matter only as keys in the input.
  static void DescribeType(meta::Describer<FuzzRecord>& d) {
    d.Name("MapperTest.FuzzRecord")
        .Attr(vexa::JsonRenameAttribute("old", "i"))
        .Attr(vexa::JsonDeleteAttribute("gone"))
        .Field("i", &FuzzRecord::i)
        .Field("f", &FuzzRecord::f)
        .Field("d", &FuzzRecord::d)
        .Field("b", &FuzzRecord::b)
        .Field("c", &FuzzRecord::c)
        .Field("by", &FuzzRecord::by)
        .Field("l", &FuzzRecord::l)
        .Field("u", &FuzzRecord::u)
        .Field("s", &FuzzRecord::s)
        .Field("maybe", &FuzzRecord::maybe)
        .Field("ints", &FuzzRecord::ints)
        .Field("strings", &FuzzRecord::strings)
        .Field("nested", &FuzzRecord::nested)
        .Field("arr", &FuzzRecord::arr, meta::AsArray)
        .Field("tags", &FuzzRecord::tags)
        .Field("byInt", &FuzzRecord::byInt)
        .Field("byName", &FuzzRecord::byName)
        .Field("byMood", &FuzzRecord::byMood)
        .Field("mood", &FuzzRecord::mood)
        .Field("wide", &FuzzRecord::wide)
        .Field("maybeInt", &FuzzRecord::maybeInt)
        .Field("maybeMood", &FuzzRecord::maybeMood)
        .Field("v3", &FuzzRecord::v3)
        .Field("rect", &FuzzRecord::rect)
        .Field("when", &FuzzRecord::when)
        .Field("inner", &FuzzRecord::inner)
        .Field("node", &FuzzRecord::node)
        .Field("tree", &FuzzRecord::tree);
  }
};

}  // namespace mappertest
