#pragma once
// Every benchmark program links the counting replacement of the global allocation operators;
// a benchmark reads the count before and after its timed loop.
namespace bench {

// Heap allocations made by the whole program so far.
[[nodiscard]] long AllocationCount() noexcept;

}  // namespace bench
