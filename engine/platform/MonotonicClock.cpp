/*
 * Supplies nanosecond readings, taken from the steady clock or from a hand-set counter, and builds
 * the stopwatch on top of them. Stopwatch readings go through the clock of the current
 * PlatformServices, so putting that clock in manual mode drives stopwatches too.
 */
#include "engine/platform/MonotonicClock.h"

#include <chrono>

#include "engine/core/Exceptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Stopwatch.h"

namespace eng {

int64_t MonotonicClock::NowNanoseconds() const {
  if (manual_) return manualNow_;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void MonotonicClock::UseManual(int64_t startNanoseconds) {
  manual_ = true;
  manualNow_ = startNanoseconds;
}

void MonotonicClock::Advance(double seconds) { AdvanceNanoseconds(static_cast<int64_t>(seconds * 1e9)); }

void MonotonicClock::AdvanceNanoseconds(int64_t nanoseconds) {
  if (!manual_) throw InvalidOperation("Only a manual clock can be advanced");
  if (nanoseconds < 0) throw ArgumentOutOfRange("nanoseconds");
  manualNow_ += nanoseconds;
}

// ---- Stopwatch ----

namespace {
int64_t Now() { return PlatformServices::Current().clock().NowNanoseconds(); }
}  // namespace

Stopwatch Stopwatch::StartNew() {
  Stopwatch s;
  s.Start();
  return s;
}

int64_t Stopwatch::GetTimestamp() { return Now() / 100; }

void Stopwatch::Start() {
  if (running_) return;
  startNs_ = Now();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  // Adds this run to the earlier ones: runs from 100 to 150 and from 200 to 230 total 80.
  accumulatedNs_ += Now() - startNs_;
  running_ = false;
}

void Stopwatch::Reset() {
  running_ = false;
  accumulatedNs_ = 0;
  startNs_ = 0;
}

// Reset comes first because Start does nothing on a running stopwatch.
void Stopwatch::Restart() {
  Reset();
  Start();
}

int64_t Stopwatch::ElapsedNanoseconds() const {
  int64_t total = accumulatedNs_;
  if (running_) total += Now() - startNs_;
  // The sum can fall below zero if the clock was switched or replaced mid-run by one that reads
  // lower.
  return total < 0 ? 0 : total;
}

}  // namespace eng
