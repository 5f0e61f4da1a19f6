#pragma once
// The engine's random source. Every random draw of the game goes through an instance of this:
// the shared one (Random::Shared(), one per world), one a caller makes and seeds itself, or a
// newly made time-seeded one (Random::TimeSeeded(), which tests pin).
// Deterministic for a given seed (xorshift128). Tests can script the next draws.
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Random {
 public:
  static constexpr int32_t kDefaultSeed = 0x2545F491;

  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  Random() : Random(kDefaultSeed) {}
  explicit Random(int32_t seed) { InitState(seed); }

  void InitState(int32_t seed);
  [[nodiscard]] State state() const { return state_; }
  void SetState(State s) { state_ = s; }

  // min inclusive, max exclusive; min when they are equal; for max < min a value in (max, min].
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Both ends included, in either order.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform inside the unit disc.
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

  // Test scripting: each later draw takes the next queued value as its result (as an int for an
  // integer draw; insideUnitCircle takes two, x then y). A queued value outside what the draw
  // can return throws InvalidOperation, so a wrong script fails loudly. When the queue is empty
  // the generator takes over again.
  void Script(std::initializer_list<double> values);
  void ClearScript() { script_.clear(); }
  [[nodiscard]] size_t scriptedCount() const { return script_.size(); }

  // The per-world shared source (a default one when no world is live).
  static Random& Shared();
  // A newly made generator seeded from the engine's monotonic clock in whole milliseconds (two
  // made within one millisecond draw alike), or from the seed pinned for the current world.
  [[nodiscard]] static Random TimeSeeded();
  // Tests: every TimeSeeded() generator of the current world starts from `seed` until unpinned.
  static void PinTimeSeed(int32_t seed);
  static void UnpinTimeSeed();
  // Reseeds the shared source and drops its script.
  static void ResetShared(int32_t seed = kDefaultSeed);

 private:
  uint32_t NextUInt();
  float NextUnit();
  bool TakeScripted(double& out);

  State state_;
  std::deque<double> script_;
};

}  // namespace eng
