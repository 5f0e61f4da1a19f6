// ToJson and ToObject of a 60-field record (ints, floats, strings, lists of strings, int
// arrays, a date-time) against nlohmann-json's to_json + dump and parse + from_json of the same
// record, in the same run. The goal is the mapper at least as fast on both (ratio >= 1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/meta/TypeOf.h"
#include "engine/time/DateTime.h"
#include "vjson/JsonMapper.h"

namespace {

// Each list names its fields once and applies the macro passed as X to every one, so the
// declarations, the description, both conversions and the filling stay in step. The lists give 20
// + 15 + 15 + 5 + 4 names, and lastPlayed makes 60.
#define INT_FIELDS(X) \
  X(i0)               \
  X(i1)               \
  X(i2)               \
  X(i3)               \
  X(i4) X(i5) X(i6) X(i7) X(i8) X(i9) X(i10) X(i11) X(i12) X(i13) X(i14) X(i15) X(i16) X(i17) X(i18) X(i19)
#define FLOAT_FIELDS(X) \
  X(f0) X(f1) X(f2) X(f3) X(f4) X(f5) X(f6) X(f7) X(f8) X(f9) X(f10) X(f11) X(f12) X(f13) X(f14)
#define STRING_FIELDS(X) \
  X(s0) X(s1) X(s2) X(s3) X(s4) X(s5) X(s6) X(s7) X(s8) X(s9) X(s10) X(s11) X(s12) X(s13) X(s14)
#define LIST_FIELDS(X) X(names0) X(names1) X(names2) X(names3) X(names4)
#define ARRAY_FIELDS(X) X(counts0) X(counts1) X(counts2) X(counts3)

struct Save60 {
#define DECLARE_INT(n) int32_t n = 0;
#define DECLARE_FLOAT(n) float n = 0;
#define DECLARE_STRING(n) std::string n;
#define DECLARE_LIST(n) std::vector<std::string> n;
#define DECLARE_ARRAY(n) std::vector<int32_t> n;
  INT_FIELDS(DECLARE_INT)
  FLOAT_FIELDS(DECLARE_FLOAT)
  STRING_FIELDS(DECLARE_STRING)
  LIST_FIELDS(DECLARE_LIST)
  ARRAY_FIELDS(DECLARE_ARRAY)
  eng::DateTime lastPlayed;

  static void DescribeType(eng::meta::Describer<Save60>& d) {
    d.Name("Save60");
// The # turns the member's name into its key, so i0 is registered as "i0", the same key the
// nlohmann functions use. The int vectors go through ARRAY_FIELD, whose AsArray marker sets them
// apart from the string lists.
#define FIELD(n) d.Field(#n, &Save60::n);
#define ARRAY_FIELD(n) d.Field(#n, &Save60::n, eng::meta::AsArray);
    INT_FIELDS(FIELD)
    FLOAT_FIELDS(FIELD)
    STRING_FIELDS(FIELD)
    LIST_FIELDS(FIELD)
    ARRAY_FIELDS(ARRAY_FIELD)
    FIELD(lastPlayed)
  }
};

// Seven fraction digits; used with the invariant culture, so the machine's locale can't change the
// text.
const char* const kDateFormat = "yyyy-MM-ddTHH:mm:ss.fffffff";

// The same record through nlohmann-json, the same texts for every value.
void to_json(nlohmann::json& j, const Save60& s) {
#define TO(n) j[#n] = s.n;
  INT_FIELDS(TO)
  FLOAT_FIELDS(TO)
  STRING_FIELDS(TO)
  LIST_FIELDS(TO)
  ARRAY_FIELDS(TO)
  j["lastPlayed"] = s.lastPlayed.ToString(kDateFormat, eng::Culture::Invariant());
}

// Found by argument-dependent lookup from get<Save60>(), so it has to stay in the namespace of
// Save60. A key missing from j leaves that member as it was.
void from_json(const nlohmann::json& j, Save60& s) {
#define FROM(n) \
  if (auto it = j.find(#n); it != j.end()) it->get_to(s.n);
  INT_FIELDS(FROM)
  FLOAT_FIELDS(FROM)
  STRING_FIELDS(FROM)
  LIST_FIELDS(FROM)
  ARRAY_FIELDS(FROM)
  if (auto it = j.find("lastPlayed"); it != j.end())
    s.lastPlayed = eng::DateTime::Parse(it->get<std::string>(), eng::Culture::Invariant());
}

// One counter k runs on through all the groups: the ints take 0 to 19 (i0 = 1000, i19 = 1703), the
// floats 20 to 34 (f0 = 5.5), the strings 35 to 49, and names0 gets "gamma 50".
Save60 MakeSave() {
  Save60 s;
  int k = 0;
#define FILL_INT(n) s.n = 1000 + 37 * k++;
#define FILL_FLOAT(n) s.n = 0.25f * static_cast<float>(k++) + 0.5f;
#define FILL_STRING(n) s.n = "value number " + std::to_string(k++);
#define FILL_LIST(n) s.n = {"alpha", "beta", "gamma " + std::to_string(k++), "delta"};
#define FILL_ARRAY(n) s.n = {1, 22, 333, 4444, 55555, k++};
  INT_FIELDS(FILL_INT)
  FLOAT_FIELDS(FILL_FLOAT)
  STRING_FIELDS(FILL_STRING)
  LIST_FIELDS(FILL_LIST)
  ARRAY_FIELDS(FILL_ARRAY)
  s.lastPlayed = eng::DateTime(2024, 3, 5, 10, 20, 30, 250);
  return s;
}

void BM_Mapper_ToJson(benchmark::State& state) {
  const Save60 save = MakeSave();
  for (auto _ : state) benchmark::DoNotOptimize(vexa::JsonMapper::ToJson(save));
}
BENCHMARK(BM_Mapper_ToJson);

void BM_Nlohmann_ToJsonDump(benchmark::State& state) {
  const Save60 save = MakeSave();
  for (auto _ : state) {
    // The conversion calls to_json and builds a whole tree, inside the loop because that step is
    // part of the cost being compared.
    nlohmann::json j = save;
    benchmark::DoNotOptimize(j.dump());
  }
}
BENCHMARK(BM_Nlohmann_ToJsonDump);

void BM_Mapper_ToObject(benchmark::State& state) {
  // Each reading benchmark parses text made by its own library's writer, prepared before the loop
  // so that only reading is timed.
  const std::string text = vexa::JsonMapper::ToJson(MakeSave());
  for (auto _ : state) benchmark::DoNotOptimize(vexa::JsonMapper::ToObject<Save60>(text));
}
BENCHMARK(BM_Mapper_ToObject);

void BM_Nlohmann_ParseFromJson(benchmark::State& state) {
  const std::string text = nlohmann::json(MakeSave()).dump();
  for (auto _ : state) {
    Save60 s = nlohmann::json::parse(text).get<Save60>();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Nlohmann_ParseFromJson);

}  // namespace
