// Reflection member walk over a 60-field record: the cost per field, and no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/meta/TypeOf.h"

namespace {

struct Wide {
  int32_t f0 = 0;
  float f1 = 0.5f;
  double f2 = 1.25;
  std::string f3 = "s";
  bool f4 = true;
  int64_t f5 = 7;
  int32_t f6 = 0;
  float f7 = 0.5f;
  double f8 = 1.25;
  std::string f9 = "s";
  bool f10 = true;
  int64_t f11 = 7;
  int32_t f12 = 0;
  float f13 = 0.5f;
  double f14 = 1.25;
  std::string f15 = "s";
  bool f16 = true;
  int64_t f17 = 7;
  int32_t f18 = 0;
  float f19 = 0.5f;
  double f20 = 1.25;
  std::string f21 = "s";
  bool f22 = true;
  int64_t f23 = 7;
  int32_t f24 = 0;
  float f25 = 0.5f;
  double f26 = 1.25;
  std::string f27 = "s";
  bool f28 = true;
  int64_t f29 = 7;
  int32_t f30 = 0;
  float f31 = 0.5f;
  double f32 = 1.25;
  std::string f33 = "s";
  bool f34 = true;
  int64_t f35 = 7;
  int32_t f36 = 0;
  float f37 = 0.5f;
  double f38 = 1.25;
  std::string f39 = "s";
  bool f40 = true;
  int64_t f41 = 7;
  int32_t f42 = 0;
  float f43 = 0.5f;
  double f44 = 1.25;
  std::string f45 = "s";
  bool f46 = true;
  int64_t f47 = 7;
  int32_t f48 = 0;
  float f49 = 0.5f;
  double f50 = 1.25;
  std::string f51 = "s";
  bool f52 = true;
  int64_t f53 = 7;
  int32_t f54 = 0;
  float f55 = 0.5f;
  double f56 = 1.25;
  std::string f57 = "s";
  bool f58 = true;
  int64_t f59 = 7;
  static void DescribeType(eng::meta::Describer<Wide>& d) {
    d.Name("Bench.Wide")
        .Field("f0", &Wide::f0)
        .Field("f1", &Wide::f1)
        .Field("f2", &Wide::f2)
        .Field("f3", &Wide::f3)
        .Field("f4", &Wide::f4)
        .Field("f5", &Wide::f5)
        .Field("f6", &Wide::f6)
        .Field("f7", &Wide::f7)
        .Field("f8", &Wide::f8)
        .Field("f9", &Wide::f9)
        .Field("f10", &Wide::f10)
        .Field("f11", &Wide::f11)
        .Field("f12", &Wide::f12)
        .Field("f13", &Wide::f13)
        .Field("f14", &Wide::f14)
        .Field("f15", &Wide::f15)
        .Field("f16", &Wide::f16)
        .Field("f17", &Wide::f17)
        .Field("f18", &Wide::f18)
        .Field("f19", &Wide::f19)
        .Field("f20", &Wide::f20)
        .Field("f21", &Wide::f21)
        .Field("f22", &Wide::f22)
        .Field("f23", &Wide::f23)
        .Field("f24", &Wide::f24)
        .Field("f25", &Wide::f25)
        .Field("f26", &Wide::f26)
        .Field("f27", &Wide::f27)
        .Field("f28", &Wide::f28)
        .Field("f29", &Wide::f29)
        .Field("f30", &Wide::f30)
        .Field("f31", &Wide::f31)
        .Field("f32", &Wide::f32)
        .Field("f33", &Wide::f33)
        .Field("f34", &Wide::f34)
        .Field("f35", &Wide::f35)
        .Field("f36", &Wide::f36)
        .Field("f37", &Wide::f37)
        .Field("f38", &Wide::f38)
        .Field("f39", &Wide::f39)
        .Field("f40", &Wide::f40)
        .Field("f41", &Wide::f41)
        .Field("f42", &Wide::f42)
        .Field("f43", &Wide::f43)
        .Field("f44", &Wide::f44)
        .Field("f45", &Wide::f45)
        .Field("f46", &Wide::f46)
        .Field("f47", &Wide::f47)
        .Field("f48", &Wide::f48)
        .Field("f49", &Wide::f49)
        .Field("f50", &Wide::f50)
        .Field("f51", &Wide::f51)
        .Field("f52", &Wide::f52)
        .Field("f53", &Wide::f53)
        .Field("f54", &Wide::f54)
        .Field("f55", &Wide::f55)
        .Field("f56", &Wide::f56)
        .Field("f57", &Wide::f57)
        .Field("f58", &Wide::f58)
        .Field("f59", &Wide::f59);
  }
};

// Reads every field by its kind, as a serializer does.
double Walk(const eng::meta::TypeInfo& t, const void* obj) {
  double sum = 0;
  for (const eng::meta::Member& m : t.Members()) {
    const void* p = m.Address(obj);
    switch (m.Type().kind()) {
      case eng::meta::Kind::Int32:
        sum += *static_cast<const int32_t*>(p);
        break;
      case eng::meta::Kind::Int64:
        sum += static_cast<double>(*static_cast<const int64_t*>(p));
        break;
      case eng::meta::Kind::Single:
        sum += *static_cast<const float*>(p);
        break;
      case eng::meta::Kind::Double:
        sum += *static_cast<const double*>(p);
        break;
      case eng::meta::Kind::Bool:
        sum += *static_cast<const bool*>(p) ? 1 : 0;
        break;
      case eng::meta::Kind::String:
        sum += static_cast<double>(static_cast<const std::string*>(p)->size());
        break;
      default:
        break;
    }
  }
  return sum;
}

void BM_MemberWalk60(benchmark::State& state) {
  const eng::meta::TypeInfo& t = eng::meta::TypeOf<Wide>();
  Wide w;
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(Walk(t, &w));
  }
  const int64_t allocations = bench::AllocationCount() - before;
  const auto fields = static_cast<double>(t.Members().size());
  state.counters["ns_per_field"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * fields,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the member walk allocated");
}
BENCHMARK(BM_MemberWalk60);

// Finding a type's description again (the cached path of TypeOf).
void BM_TypeOfCached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(&eng::meta::TypeOf<Wide>());
}
BENCHMARK(BM_TypeOfCached);

}  // namespace
