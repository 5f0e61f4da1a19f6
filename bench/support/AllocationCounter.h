#pragma once
// Every benchmark program links the counting replacement of the global allocation operators;
// a benchmark reads the count before and after its timed loop.
namespace bench {

// Heap allocations made by the whole program so far.
[[nodiscard]] long AllocationCount() noexcept;
// Heap bytes in use now, and the most in use since the last ResetPeakBytes (glibc's usable
// block sizes, so a little above what was asked for).
[[nodiscard]] long LiveBytes() noexcept;
[[nodiscard]] long PeakBytes() noexcept;
void ResetPeakBytes() noexcept;

}  // namespace bench
