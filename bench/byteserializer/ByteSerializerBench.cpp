// A record of 20 mixed fields written through its registered hand-written handler (looked up
// by exact run-time type) into the warm shared buffer, and read back in place. The "allocs/msg" counter must
// stay 0 for writes once the buffer is warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/byteserializer/BenchRecord.h"
#include "bench/support/AllocationCounter.h"
#include "engine/meta/TypeOf.h"

namespace {

using vexa::ByteSerializer;
using BS = ByteSerializer;
using bench::Record;
using bench::RegisterOnce;
using bench::Sample;

void BM_WriteRecord(benchmark::State& state) {
  RegisterOnce();
  const Record record = Sample();
  BS::Serialize(record);  // warms the buffer
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    BS::Serialize(record);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(BS::Buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes/msg"] = BS::WriteOffset;
  state.counters["allocs/msg"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) state.SkipWithError("a warm write allocated");
}
BENCHMARK(BM_WriteRecord);

void BM_ReadRecord(benchmark::State& state) {
  RegisterOnce();
  const std::vector<std::uint8_t> bytes = BS::SerializeReturn(Sample());
  const auto& type = eng::meta::TypeOf<Record>();
  Record record;
  for (auto _ : state) {
    BS::Deserialize(BS::Data(bytes), type, static_cast<void*>(&record));
    benchmark::DoNotOptimize(record);
  }
  state.counters["bytes/msg"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadRecord);

}  // namespace
