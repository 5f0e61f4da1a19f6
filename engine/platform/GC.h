#pragma once
// Garbage-collection requests of game code. Memory here is freed as it goes, so a request
// only counts itself on the current world's platform services, where tests read it.
namespace eng {

struct GC {
  static void Collect();
  // Requests so far on the current world.
  [[nodiscard]] static int collectCount();
};

}  // namespace eng
