// The fast number writers must not touch the heap once warm: writing 1,000 ints and 1,000 floats
// through a warm FastString, or with the Fill writers into a caller's buffer, counts every
// allocation and fails the run on any. The standard library on the same numbers is measured beside
// them for comparison: std::to_string for the ints, std::to_chars with three decimals (the fast
// writers' most) for the floats; the JSON writer's double text beside std::to_chars.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "core/Extensions/FloatExtension.h"
#include "core/Extensions/IntExtension.h"
#include "core/FastString.h"
#include "engine/text/NumberText.h"

namespace {

constexpr int kNumbers = 1000;

// Counters, scores and percentages of a screen, and some large and negative values.
struct Numbers {
  std::array<int32_t, kNumbers> ints{};
  std::array<float, kNumbers> floats{};
  std::array<double, kNumbers> doubles{};  // map coordinates and ratios: 15 to 17 digits
  Numbers() {
    for (int i = 0; i < kNumbers; ++i) {
      ints[static_cast<size_t>(i)] = i % 4 == 0 ? i : (i * 7919 - 3'000'000) * (i % 3 == 0 ? 1 : 97);
      floats[static_cast<size_t>(i)] =
          static_cast<float>(i) * 0.37f - 150.0f + static_cast<float>(i % 7) * 1000.0f;
      doubles[static_cast<size_t>(i)] = i % 2 == 0
                                            ? -65.613616999999977 + static_cast<double>(i) * 0.0123456789
                                            : static_cast<double>(i * 7919 % 100000) / 977.0;
    }
  }
};
const Numbers& TheNumbers() {
  static const Numbers numbers;
  return numbers;
}

// Runs `body` once to warm up, then measures it and reports the allocations per iteration.
template <typename Body>
void MeasureWithoutAllocations(benchmark::State& state, Body&& body) {
  body();
  const long before = bench::AllocationCount();
  for (auto _ : state) body();
  const long allocations = bench::AllocationCount() - before;
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kNumbers);
  if (allocations != 0) state.SkipWithError("a warm fast writer allocated");
}

// Reports allocations without failing: the baseline may allocate.
template <typename Body>
void MeasureBaseline(benchmark::State& state, Body&& body) {
  body();
  const long before = bench::AllocationCount();
  for (auto _ : state) body();
  state.counters["allocations"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kNumbers);
}

void BM_FastStringAppendInts(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  vexa::FastString text;
  MeasureWithoutAllocations(state, [&] {
    text.Clear();
    for (int32_t v : n.ints) text.Append(v).Append(' ');
    benchmark::DoNotOptimize(text.Buffer.data());
  });
}
BENCHMARK(BM_FastStringAppendInts);

void BM_FastStringAppendFloats(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  vexa::FastString text;
  MeasureWithoutAllocations(state, [&] {
    text.Clear();
    for (float v : n.floats) text.Append(v).Append(' ');
    benchmark::DoNotOptimize(text.Buffer.data());
  });
}
BENCHMARK(BM_FastStringAppendFloats);

void BM_FillInts(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  std::array<char, 16> table{};
  MeasureWithoutAllocations(state, [&] {
    for (int32_t v : n.ints) {
      benchmark::DoNotOptimize(vexa::IntExtension::Fill(v, table));
      benchmark::ClobberMemory();
    }
  });
}
BENCHMARK(BM_FillInts);

void BM_FillFloats(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  std::array<char, 24> table{};
  MeasureWithoutAllocations(state, [&] {
    for (float v : n.floats) {
      benchmark::DoNotOptimize(vexa::FloatExtension::Fill(v, table));
      benchmark::ClobberMemory();
    }
  });
}
BENCHMARK(BM_FillFloats);

void BM_StdToStringInts(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  MeasureBaseline(state, [&] {
    for (int32_t v : n.ints) {
      std::string s = std::to_string(v);
      benchmark::DoNotOptimize(s.data());
    }
  });
}
BENCHMARK(BM_StdToStringInts);

// The same precision as the fast writers: three decimals (std::to_string would write six).
void BM_StdToCharsFloats(benchmark::State& state) {
  const Numbers& n = TheNumbers();
  std::array<char, 24> table{};
  MeasureBaseline(state, [&] {
    for (float v : n.floats) {
      auto written = std::to_chars(table.data(), table.data() + table.size(), v, std::chars_format::fixed, 3);
      benchmark::DoNotOptimize(written.ptr);
      benchmark::ClobberMemory();
    }
  });
}
BENCHMARK(BM_StdToCharsFloats);

// The JSON writer's double text (15 significant digits) beside the library's conversion at the
// same precision, and its shortest round-trip digits: one body, the conversion given.
template <typename Write>
void WriteEachDouble(benchmark::State& state, bool mustNotAllocate, Write&& write) {
  const Numbers& n = TheNumbers();
  std::array<char, eng::text::kDoubleTextMax> table{};
  auto body = [&] {
    for (double v : n.doubles) {
      benchmark::DoNotOptimize(write(table.data(), table.data() + table.size(), v));
      benchmark::ClobberMemory();
    }
  };
  if (mustNotAllocate)
    MeasureWithoutAllocations(state, body);
  else
    MeasureBaseline(state, body);
}

void BM_WriteDoubles(benchmark::State& state) {
  WriteEachDouble(state, true, [](char* to, char*, double v) { return eng::text::WriteDouble(to, v); });
}
BENCHMARK(BM_WriteDoubles);

void BM_StdToCharsDoubles15(benchmark::State& state) {
  WriteEachDouble(state, false, [](char* to, char* end, double v) {
    return std::to_chars(to, end, v, std::chars_format::general, 15).ptr;
  });
}
BENCHMARK(BM_StdToCharsDoubles15);

void BM_StdToCharsDoublesShortest(benchmark::State& state) {
  WriteEachDouble(state, false, [](char* to, char* end, double v) { return std::to_chars(to, end, v).ptr; });
}
BENCHMARK(BM_StdToCharsDoublesShortest);

}  // namespace
