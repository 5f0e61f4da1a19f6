// Reflection member walk over a 60-field record: the cost per field, and no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/meta/TypeOf.h"

namespace {

// Measures a walk over a described record and the lookup of its description. Wide repeats six
// field types ten times, and its DescribeType lists them for TypeOf to hand back as a TypeInfo.
// Walk sees the object only through that TypeInfo and a void pointer, so its loop relies on the
// description alone. The walk benchmark gets the description and builds the object before it takes
// the allocation count, which keeps both out of the result.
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
  // The walk sees only what is listed here. A field declared above but left out of this chain is
  // skipped, and the per-field divisor shrinks with it, since that comes from Members().size().
  static void DescribeType(eng::meta::Describer<Wide>& d) {
    d.Name("Bench.Wide")
        .ENG_FIELD(f0)
        .ENG_FIELD(f1)
        .ENG_FIELD(f2)
        .ENG_FIELD(f3)
        .ENG_FIELD(f4)
        .ENG_FIELD(f5)
        .ENG_FIELD(f6)
        .ENG_FIELD(f7)
        .ENG_FIELD(f8)
        .ENG_FIELD(f9)
        .ENG_FIELD(f10)
        .ENG_FIELD(f11)
        .ENG_FIELD(f12)
        .ENG_FIELD(f13)
        .ENG_FIELD(f14)
        .ENG_FIELD(f15)
        .ENG_FIELD(f16)
        .ENG_FIELD(f17)
        .ENG_FIELD(f18)
        .ENG_FIELD(f19)
        .ENG_FIELD(f20)
        .ENG_FIELD(f21)
        .ENG_FIELD(f22)
        .ENG_FIELD(f23)
        .ENG_FIELD(f24)
        .ENG_FIELD(f25)
        .ENG_FIELD(f26)
        .ENG_FIELD(f27)
        .ENG_FIELD(f28)
        .ENG_FIELD(f29)
        .ENG_FIELD(f30)
        .ENG_FIELD(f31)
        .ENG_FIELD(f32)
        .ENG_FIELD(f33)
        .ENG_FIELD(f34)
        .ENG_FIELD(f35)
        .ENG_FIELD(f36)
        .ENG_FIELD(f37)
        .ENG_FIELD(f38)
        .ENG_FIELD(f39)
        .ENG_FIELD(f40)
        .ENG_FIELD(f41)
        .ENG_FIELD(f42)
        .ENG_FIELD(f43)
        .ENG_FIELD(f44)
        .ENG_FIELD(f45)
        .ENG_FIELD(f46)
        .ENG_FIELD(f47)
        .ENG_FIELD(f48)
        .ENG_FIELD(f49)
        .ENG_FIELD(f50)
        .ENG_FIELD(f51)
        .ENG_FIELD(f52)
        .ENG_FIELD(f53)
        .ENG_FIELD(f54)
        .ENG_FIELD(f55)
        .ENG_FIELD(f56)
        .ENG_FIELD(f57)
        .ENG_FIELD(f58)
        .ENG_FIELD(f59);
  }
};

// Reads every field by its kind, as a serializer does.
double Walk(const eng::meta::TypeInfo& t, const void* obj) {
  // For a default Wide each group of six adds 0 + 0.5 + 1.25 + 1 + 1 + 7 = 10.75, so ten groups
  // give 107.5.
  double sum = 0;
  for (const eng::meta::Member& m : t.Members()) {
    const void* p = m.Address(obj);
    // The address is untyped, so the kind alone picks the cast. Each case must name the exact C++
    // type behind its kind, or the read is undefined behaviour.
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
        // A string adds its length, which reads the string object without copying it and so
        // without allocating.
        sum += static_cast<double>(static_cast<const std::string*>(p)->size());
        break;
      // Other kinds add nothing to the sum, yet such a member would still count as a field in
      // ns_per_field.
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
    // Giving out the address makes the compiler assume w may have changed, so it cannot compute
    // the sum once and reuse it.
    benchmark::DoNotOptimize(&w);
    benchmark::DoNotOptimize(Walk(t, &w));
  }
  // Read before the counters are filled in, because adding entries to state.counters allocates
  // too.
  const int64_t allocations = bench::AllocationCount() - before;
  const auto fields = static_cast<double>(t.Members().size());
  // The inverted rate is seconds per field, which the console prints with an SI suffix: 1,000
  // iterations of 60 fields in 6 ms give 100n.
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
