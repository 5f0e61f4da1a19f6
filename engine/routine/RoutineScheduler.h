#pragma once
// Runs routines for the world: first step inside Start, then one step whenever the yielded
// wait is over. The world drives it at phase 5 (after each physics step's contact steps),
// phase 7 (frame, time and polled waits, in the order the routines suspended) and phase 11
// (end-of-frame waits, before deferred destroys).
//
// A routine's failure ends it (and the routines it is nested in) and is logged with its host as
// context; the frame goes on. Stopping a routine from inside its own step is safe: it ends when
// that step returns.
#include <coroutine>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/task/FrameClock.h"

namespace eng {

class Object;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock);
  ~RoutineScheduler();  // stops every routine
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step now. `host` (may be null) is the key of StopAll and the log context.
  RoutineHandle Start(const Object* host, Routine routine, std::string_view name = {});
  // As Start, for a task that awaits the routine: its failure goes to the task, unlogged.
  RoutineHandle StartAwaited(const Object* host, Routine routine);

  void Stop(const RoutineHandle& handle);
  // Every running routine started on `host` under `name`.
  void Stop(const Object* host, std::string_view name);
  void StopAll(const Object* host);

  // Phase 7: frame, scaled and real time (against the clock, see TimedWait.h), and polled waits.
  void RunUpdate();
  // Phase 5: after each physics step's contact steps.
  void RunPhysicsStep();
  // Phase 11: end-of-frame waits.
  void RunEndOfFrame();

  [[nodiscard]] size_t RunningCount() const { return live_; }
  [[nodiscard]] size_t RunningCount(const Object* host) const;

  // The scheduler tasks use to run the routines they await: the running world's.
  // An explicitly set one (tests), else the current world's.
  [[nodiscard]] static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* scheduler) noexcept;

  // Adds a task to resume when the routine ends (false when it already has).
  bool AddTaskWaiter(routine_detail::Record* record, std::coroutine_handle<> task);

 private:
  struct Entry {
    routine_detail::Record* record;
    int64_t frame;
  };

  routine_detail::Record* Create(const Object* host, Routine routine, std::string_view name);
  void Step(routine_detail::Record* record);
  void Enqueue(routine_detail::Record* record);
  void RunSnapshot(std::vector<Entry>& queue);
  void StopRecord(routine_detail::Record* record);
  void End(routine_detail::Record* record, std::exception_ptr failure);
  void DestroyFrames(routine_detail::Record* record) noexcept;
  void LinkHost(routine_detail::Record* record);
  void UnlinkHost(routine_detail::Record* record);

  const FrameClock& clock_;
  std::vector<Entry> update_;
  std::vector<Entry> physics_;
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> running_;
  std::vector<Entry> kept_;
  std::unordered_map<const Object*, routine_detail::Record*> hosts_;
  size_t live_ = 0;
  bool closing_ = false;
};

}  // namespace eng
