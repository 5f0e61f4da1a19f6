#pragma once
// The source of calendar time behind DateTime::Now / UtcNow. The system clock is installed by
// default; tests install a ManualDateClock so that no result depends on the wall clock or on the
// machine's time zone.
#include <cstdint>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace eng {

class DateClock {
 public:
  virtual ~DateClock() = default;
  // Current UTC time in date ticks.
  [[nodiscard]] virtual int64_t UtcTicks() const = 0;
  // Local time minus UTC; one fixed offset is used for every conversion.
  [[nodiscard]] virtual TimeSpan LocalOffset() const = 0;

  // The installed clock (the system clock unless one was installed).
  [[nodiscard]] static const DateClock& Current() noexcept;
  // Installs a clock (not owned; it must outlive its installation); nullptr restores the system
  // clock. Returns the previously installed clock (nullptr for the system clock).
  static const DateClock* Install(const DateClock* clock) noexcept;
};

// The machine's clock; the local offset is the system time zone's offset at the time of the call.
class SystemDateClock final : public DateClock {
 public:
  [[nodiscard]] int64_t UtcTicks() const override;
  [[nodiscard]] TimeSpan LocalOffset() const override;
};

// A clock that stands still until told otherwise. It installs itself for its lifetime and puts
// back the clock it replaced. Local offset 0 unless set.
class ManualDateClock final : public DateClock {
 public:
  explicit ManualDateClock(DateTime utcNow = DateTime(2000, 1, 1, DateTimeKind::Utc),
                           TimeSpan localOffset = {});
  ~ManualDateClock() override;
  ManualDateClock(const ManualDateClock&) = delete;
  ManualDateClock& operator=(const ManualDateClock&) = delete;

  // Sets "now"; a local-kind value is taken as local time, others as UTC.
  void Set(DateTime now);
  void Advance(TimeSpan by) { ticks_ += by.Ticks(); }
  void SetLocalOffset(TimeSpan offset) { offset_ = offset; }

  [[nodiscard]] int64_t UtcTicks() const override { return ticks_; }
  [[nodiscard]] TimeSpan LocalOffset() const override { return offset_; }

 private:
  int64_t ticks_ = 0;
  TimeSpan offset_;
  const DateClock* previous_ = nullptr;
};

}  // namespace eng
