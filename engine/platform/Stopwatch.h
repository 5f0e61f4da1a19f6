#pragma once
// A stopwatch on the current world's monotonic clock (PlatformServices::Current().clock()).
#include <cstdint>

namespace eng {

class Stopwatch {
 public:
  // Ticks are 100 ns, as the original runtime counts them.
  static constexpr int64_t Frequency = 10'000'000;

  [[nodiscard]] static Stopwatch StartNew();
  // Current clock reading in ticks.
  [[nodiscard]] static int64_t GetTimestamp();

  void Start();
  void Stop();
  void Reset();
  void Restart();
  [[nodiscard]] bool IsRunning() const { return running_; }
  [[nodiscard]] int64_t ElapsedNanoseconds() const;
  [[nodiscard]] int64_t ElapsedTicks() const { return ElapsedNanoseconds() / 100; }
  [[nodiscard]] int64_t ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1'000'000; }
  [[nodiscard]] double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) / 1e9; }

 private:
  bool running_ = false;
  int64_t startNs_ = 0;
  int64_t accumulatedNs_ = 0;
};

}  // namespace eng
