#pragma once
// Heap allocations of one frame of an empty world: the frame's own, to take away from a
// measured world's allocations per frame (for benchmarks of engine programs only).
#include "bench/support/AllocationCounter.h"
#include "engine/scene/World.h"

namespace bench {

inline double EmptyFrameAllocations(float dt) {
  eng::World empty;
  for (int i = 0; i < 10; ++i) empty.Frame(dt);
  const long before = AllocationCount();
  for (int i = 0; i < 100; ++i) empty.Frame(dt);
  return static_cast<double>(AllocationCount() - before) / 100.0;
}

}  // namespace bench
