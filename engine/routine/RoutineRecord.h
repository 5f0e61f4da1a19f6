#pragma once
// One started routine, as the scheduler keeps it (private to the routine concept).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {
class Object;
class RoutineScheduler;
}  // namespace eng

namespace eng::routine_detail {

struct Record {
  // Handles, queue entries, waiter entries and the scheduler (while live) hold references.
  int refs = 0;
  RoutineScheduler* scheduler = nullptr;
  const Object* host = nullptr;  // stop-all key and log context; null for routines a task runs
  std::string name;
  // Outermost first; the back is the step that runs.
  std::vector<std::coroutine_handle<Promise>> stack;
  // Routines and tasks to resume when this one ends.
  struct Waiter {
    Record* routine = nullptr;
    std::coroutine_handle<> task;
  };
  std::vector<Waiter> waiters;
  // Per-host list of live routines.
  Record* hostPrev = nullptr;
  Record* hostNext = nullptr;
  // A failure kept for the task that started this routine (instead of being logged).
  std::exception_ptr error;
  bool live = false;
  bool executing = false;
  bool stopRequested = false;
  bool failureToAwaiter = false;
  bool abandoned = false;  // ended because the scheduler went away

  [[nodiscard]] Promise& Top() const { return stack.back().promise(); }
};

}  // namespace eng::routine_detail
