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
  // Stop-all key and log context: the component it runs for (a routine awaited by a member task
  // runs for the task's component); null for routines of no component.
  const Object* host = nullptr;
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
  bool stopped = false;    // ended by a stop (by handle, by name, or with its host)
  bool abandoned = false;  // ended because the scheduler went away

  [[nodiscard]] Promise& Top() const { return stack.back().promise(); }
};

}  // namespace eng::routine_detail
