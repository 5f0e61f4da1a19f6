/*
 * Checks how described records turn into JSON text and back. Each type lists its fields in
 * DescribeType, and both directions work from that description, so a field's kind and marks decide
 * whether it is stored. Reading starts from a default record and overwrites only what fits, so the
 * defaults below double as the expected values for missing or unsuitable input. Text that is
 * broken or has the wrong kind of root raises instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/json/RecordJson.h"
#include "engine/json/StoredField.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"

namespace recordjsontest {

namespace meta = eng::meta;

// Hard is second in the list but has the value 2, and the expected text holds 2: the value is
// written, not the name or the position.
enum class Level : int32_t { Easy = 0, Hard = 2 };
ENG_ENUM(Level, "RecordJsonTest+Level", Easy, Hard)

struct Enemy {
  std::string name = "bat";
  int32_t hp = 3;
  eng::Vector3 spawn{1.f, 2.f, 0.5f};
  static void DescribeType(meta::Describer<Enemy>& d) {
    d.Name("RecordJsonTest.Enemy")
        .Field("name", &Enemy::name)
        .Field("hp", &Enemy::hp)
        .Field("spawn", &Enemy::spawn);
  }
};

// Holds one field of each kind the tests tell apart. Its defaults are spelled out again in kLevel,
// so the two must be changed together.
struct LevelSetting {
  int32_t id = 7;
  float speed = 0.1f;
  double gravity = -9.81;
  bool boss = true;
  char16_t key = u'k';
  // The largest 64-bit value. A double cannot hold it exactly, so a detour through one would
  // change the digits.
  uint64_t seed = 18446744073709551615ull;
  Level level = Level::Hard;
  std::string title = "Caves";
  std::vector<int32_t> waves{1, 2, 3};
  std::vector<Enemy> enemies{Enemy{}, Enemy{"rat", 1, {}}};
  eng::Rect area{0.f, 0.f, 10.f, 5.f};
  // JSON has no number for infinity, so the expected text carries it as the string "Infinity";
  // "NaN" is read from a string in the same way.
  float unset = std::numeric_limits<float>::infinity();
  // Passed over: a property, a static, a dictionary, a nullable, a plain private field.
  static inline int32_t shared = 5;
  eng::Dictionary<std::string, int32_t> table;
  std::optional<int32_t> maybe = 1;
  int32_t cache = 4;
  int32_t kept = 6;  // private but marked
  int32_t Twice() const { return id * 2; }
  // The members of the expected text follow the order of these calls, so moving a line here
  // changes the output.
  static void DescribeType(meta::Describer<LevelSetting>& d) {
    d.Name("RecordJsonTest.LevelSetting")
        .Field("id", &LevelSetting::id)
        .Field("speed", &LevelSetting::speed)
        .Field("gravity", &LevelSetting::gravity)
        .Field("boss", &LevelSetting::boss)
        .Field("key", &LevelSetting::key)
        .Field("seed", &LevelSetting::seed)
        .Field("level", &LevelSetting::level)
        .Field("title", &LevelSetting::title)
        .Field("waves", &LevelSetting::waves)
        .Field("enemies", &LevelSetting::enemies, meta::AsArray)
        .Field("area", &LevelSetting::area)
        .Field("unset", &LevelSetting::unset)
        .Field("shared", &LevelSetting::shared)
        .Field("table", &LevelSetting::table)
        .Field("maybe", &LevelSetting::maybe)
        .Field("cache", &LevelSetting::cache, meta::Private)
        .Field("kept", &LevelSetting::kept, meta::Private, eng::StoredField{})
        .Property("Twice", &LevelSetting::Twice);
  }
};

}  // namespace recordjsontest

using namespace recordjsontest;

namespace {
// Compact form, with no spaces. Whole floats keep a decimal part, as in 10.0, while integers have
// none.
const char* const kLevel =
    R"({"id":7,"speed":0.1,"gravity":-9.81,"boss":true,"key":"k","seed":18446744073709551615,"level":2,)"
    R"("title":"Caves","waves":[1,2,3],"enemies":[{"name":"bat","hp":3,"spawn":{"x":1.0,"y":2.0,"z":0.5}},)"
    R"({"name":"rat","hp":1,"spawn":{"x":0.0,"y":0.0,"z":0.0}}],)"
    R"("area":{"x":0.0,"y":0.0,"width":10.0,"height":5.0},"unset":"Infinity","kept":6})";
}

TEST(RecordJson, WritesPublicAndMarkedFieldsOfPlainRecords) {
  LevelSetting s;
  const std::string text = eng::RecordJson::ToJson(s);
  EXPECT_EQ(text, kLevel);
  EXPECT_EQ(eng::RecordJson::ToJson(eng::RecordJson::FromJson<LevelSetting>(text)), text);
  // Looked for as plain substrings, so none of these words may appear in a stored name or value
  // either.
  for (const char* absent : {"shared", "table", "maybe", "cache", "Twice"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST(RecordJson, ReadsLenientlyIntoAFreshRecord) {
  // Mixes usable values with ones of the wrong kind or range and with unknown names. Nothing here
  // raises; a value that does not fit leaves that one field at its default.
  const LevelSetting s = eng::RecordJson::FromJson<LevelSetting>(
      R"({"id":300,"speed":"fast","boss":1,"level":0,"title":"Ice","waves":[],"enemies":[{"hp":9},{"name":"x"}],)"
      R"("unknown":[1,2],"kept":-1,"cache":99,"seed":-1,"unset":"NaN","key":"ab"})");
  EXPECT_EQ(s.id, 300);
  EXPECT_FLOAT_EQ(s.speed, 0.1f);  // a string is no number: kept
  EXPECT_TRUE(s.boss);             // a number is no bool: kept
  EXPECT_EQ(s.level, Level::Easy);
  EXPECT_EQ(s.title, "Ice");
  EXPECT_TRUE(s.waves.empty());
  ASSERT_EQ(s.enemies.size(), 2u);
  EXPECT_EQ(s.enemies[0].hp, 9);
  EXPECT_EQ(s.enemies[0].name, "bat");  // each element starts from its default
  EXPECT_EQ(s.enemies[1].name, "x");
  EXPECT_EQ(s.kept, -1);
  EXPECT_EQ(s.cache, 4);                       // not stored
  EXPECT_EQ(s.seed, 18446744073709551615ull);  // out of range: kept
  EXPECT_TRUE(std::isnan(s.unset));
  EXPECT_EQ(s.key, u'k');  // two characters: kept
}

TEST(RecordJson, BadTextRaises) {
  EXPECT_THROW((void)eng::RecordJson::FromJson<LevelSetting>("{"), eng::ArgumentError);
  EXPECT_THROW((void)eng::RecordJson::FromJson<LevelSetting>("[1]"), eng::ArgumentError);
  EXPECT_THROW((void)eng::RecordJson::FromJson<LevelSetting>(""), eng::ArgumentError);
  // A bare number is no record, so writing refuses it as well.
  EXPECT_THROW((void)eng::RecordJson::ToJson(5), eng::ArgumentError);
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += R"({"enemies":[)";
  EXPECT_THROW((void)eng::RecordJson::FromJson<LevelSetting>(deep + std::string(100, ']')),
               eng::ArgumentError);
  std::string nested = R"({"enemies":[{"spawn":)";
  // The first of these 70 objects fits spawn. Its x then holds an object where a number belongs,
  // and all that lies below is passed over without an error.
  for (int i = 0; i < 70; ++i) nested += R"({"x":)";
  nested += "1" + std::string(70, '}') + "}]}";
  EXPECT_NO_THROW((void)eng::RecordJson::FromJson<LevelSetting>(nested));  // unknown depth is just skipped
}

TEST(RecordJson, PrettyTextAndBoxes) {
  Enemy e;
  EXPECT_EQ(eng::RecordJson::ToJson(e, true),
            "{\n    \"name\": \"bat\",\n    \"hp\": 3,\n    \"spawn\": {\n        \"x\": 1.0,\n        "
            "\"y\": 2.0,\n"
            "        \"z\": 0.5\n    }\n}");
  // Here the type is given as a run-time value and the record comes back in a box. Writing the box
  // gives the text of the record inside, with name and spawn at their defaults.
  eng::Box b = eng::RecordJson::FromJson(R"({"hp":5})", meta::TypeOf<Enemy>());
  EXPECT_EQ(b.As<Enemy>().hp, 5);
  EXPECT_EQ(eng::RecordJson::ToJson(b), R"({"name":"bat","hp":5,"spawn":{"x":1.0,"y":2.0,"z":0.5}})");
}

TEST(RecordJson, RootListsOfRecords) {
  const std::vector<Enemy> enemies{Enemy{}, Enemy{}};
  const std::string compact = eng::RecordJson::ToJson(enemies);
  EXPECT_EQ(compact, R"([{"name":"bat","hp":3,"spawn":{"x":1.0,"y":2.0,"z":0.5}},)"
                     R"({"name":"bat","hp":3,"spawn":{"x":1.0,"y":2.0,"z":0.5}}])");
  // An empty list stays "[]" with no line breaks, even in pretty form.
  EXPECT_EQ(eng::RecordJson::ToJson(std::vector<Enemy>{}, true), "[]");
  const auto read = eng::RecordJson::FromJson<std::vector<Enemy>>(R"([{"hp":7},{"name":"wasp"}, 5])");
  ASSERT_EQ(read.size(), 3u);  // an element of the wrong kind keeps its default
  EXPECT_EQ(read[0].hp, 7);
  EXPECT_EQ(read[1].name, "wasp");
  EXPECT_EQ(read[2].hp, 3);
  EXPECT_EQ(eng::RecordJson::FromJson<std::vector<Enemy>>(eng::RecordJson::ToJson(read, true)).size(), 3u);
  // The root must match the type asked for: an object is refused for a list, just as a list was
  // refused for a record above.
  EXPECT_THROW((void)eng::RecordJson::FromJson<std::vector<Enemy>>("{}"), eng::ArgumentError);
  EXPECT_THROW((void)eng::RecordJson::FromJson<std::vector<Enemy>>("["), eng::ArgumentError);
  // A root list must hold records. A list of ints is accepted as a field, as waves shows, but not
  // on its own.
  EXPECT_THROW((void)eng::RecordJson::ToJson(std::vector<int>{1}), eng::ArgumentError);
}
