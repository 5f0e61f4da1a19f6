/*
 * Supplies the current date clock, either an installed one or the system clock, which stands in
 * while the shared atomic pointer is null.
 */
#include "engine/time/DateClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace eng {
namespace {

std::atomic<const DateClock*> g_installed{nullptr};

const SystemDateClock& SystemClock() {
  static const SystemDateClock clock;
  return clock;
}

}  // namespace

const DateClock& DateClock::Current() noexcept {
  const DateClock* c = g_installed.load(std::memory_order_acquire);
  return c ? *c : SystemClock();
}

const DateClock* DateClock::Install(const DateClock* clock) noexcept {
  return g_installed.exchange(clock, std::memory_order_acq_rel);
}

int64_t SystemDateClock::UtcTicks() const {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds become ticks of 100 ns, so one second is 10,000,000 ticks.
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return ticks + DateTime::UnixEpochTicks;
}

TimeSpan SystemDateClock::LocalOffset() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return TimeSpan();
  return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

ManualDateClock::ManualDateClock(DateTime utcNow, TimeSpan localOffset) : offset_(localOffset) {
  // Set needs offset_ for a local time, so the offset is initialised before it.
  Set(utcNow);
  previous_ = DateClock::Install(this);
}

// Nested clocks must end in reverse order, or a destroyed one could be installed again.
ManualDateClock::~ManualDateClock() { DateClock::Install(previous_); }

void ManualDateClock::Set(DateTime now) {
  // With an offset of +2 hours, local 12:00 is stored as 10:00 UTC.
  ticks_ = now.Kind() == DateTimeKind::Local ? now.Ticks() - offset_.Ticks() : now.Ticks();
}

}  // namespace eng
