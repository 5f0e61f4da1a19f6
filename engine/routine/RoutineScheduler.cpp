/*
 * Steps coroutines and parks each one where its yielded wait belongs. Start makes a
 * reference-counted record and steps it at once; Step resumes the innermost frame until it has to
 * wait, and Enqueue files it; the Run calls empty a queue and step the entries that are ready;
 * End, reached by finishing, failing or stopping, destroys the frames and wakes the waiters. Queue
 * entries, handles and routine waiters each hold a reference, as does the scheduler while the
 * record is live. The passes share running_, so one must finish before another begins.
 */
#include "engine/routine/RoutineScheduler.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/routine/Continuations.h"
#include "engine/routine/TimedWait.h"
#include "engine/routine/detail/RoutineRecord.h"
#include "engine/scene/World.h"
#include "engine/task/Task.h"

namespace eng {

namespace routine_detail {

void AddRef(Record* record) noexcept { ++record->refs; }
void Release(Record* record) noexcept {
  if (--record->refs == 0) delete record;
}
bool IsLive(const Record* record) noexcept { return record->live; }

std::suspend_always Promise::yield_value(const RoutineHandle& other) noexcept {
  if (!other) return Set(YieldedWait::Kind::NextFrame);
  Set(YieldedWait::Kind::Other);
  wait.other = other.record();
  return {};
}

bool HandleAwaiter::await_suspend(std::coroutine_handle<> task) {
  Record* record = handle.record();
  return record->scheduler != nullptr && record->scheduler->AddTaskWaiter(record, task);
}

void HandleAwaiter::await_resume() const {
  Record* record = handle.record();
  if (record == nullptr) return;
  // Tested before ownsFailure, so a task that merely awaits a handle also ends when the scheduler
  // goes away. A failure or a stop, in contrast, reaches only the task that started the routine.
  if (record->abandoned) throw task_detail::HostGone{};
  if (!ownsFailure) return;
  if (record->error) std::rethrow_exception(record->error);
  if (record->stopped) throw task_detail::HostGone{};
}

bool OwnedAwaiter::await_ready() {
  if (!routine) return true;  // an empty routine is over at once
  // The first step runs in here, so a routine that never has to wait is over before the task would
  // suspend, and await_ready then returns true.
  started = HandleAwaiter{StartAwaitedRoutine(host, std::move(routine)), true};
  refused = !started.handle;
  return refused || started.await_ready();
}

void OwnedAwaiter::await_resume() const {
  if (refused) throw task_detail::HostGone{};
  started.await_resume();
}

}  // namespace routine_detail

using routine_detail::Record;
using routine_detail::YieldedWait;

namespace {

RoutineScheduler* g_current = nullptr;

void LogFailure(const std::exception_ptr& failure, const Object* host) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Log::Exception(e, host);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown failure in a routine", host);
  }
}

}  // namespace

routine_detail::HandleAwaiter operator co_await(const RoutineHandle& handle) {
  return routine_detail::HandleAwaiter{handle, false};
}

routine_detail::OwnedAwaiter operator co_await(Routine&& routine) {
  routine_detail::OwnedAwaiter awaiter;
  awaiter.routine = std::move(routine);
  return awaiter;
}

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
  // From here Create refuses new routines, so locals destroyed below cannot add any, and End marks
  // records as abandoned, which awaiting tasks see as HostGone.
  closing_ = true;
  if (g_current == this) g_current = nullptr;
  while (!hosts_.empty()) StopAll(hosts_.begin()->first);
  for (auto* queue : {&update_, &physics_, &endOfFrame_}) {
    for (const Entry& e : *queue) routine_detail::Release(e.record);
    queue->clear();
  }
}

RoutineScheduler* RoutineScheduler::Current() {
  if (g_current != nullptr) return g_current;
  World* world = World::Current();
  Continuations* runner = world ? Continuations::Find(*world) : nullptr;
  return runner ? &runner->routines() : nullptr;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) noexcept { g_current = scheduler; }

Record* RoutineScheduler::Create(const Object* host, Routine routine, std::string_view name) {
  if (closing_) return nullptr;
  // From here the record owns the coroutine; on the closing_ exit above, the Routine still does
  // and destroys it.
  auto handle = routine.Release();
  if (!handle) return nullptr;
  auto* record = new Record();
  record->refs = 1;  // the scheduler's, while live
  record->scheduler = this;
  record->host = host;
  record->name = std::string(name);
  record->stack.push_back(handle);
  record->live = true;
  ++live_;
  LinkHost(record);
  return record;
}

RoutineHandle RoutineScheduler::Start(const Object* host, Routine routine, std::string_view name) {
  Record* record = Create(host, std::move(routine), name);
  if (record == nullptr) return {};
  // The handle's reference is taken before the step, which may end the routine and drop the
  // scheduler's.
  routine_detail::AddRef(record);
  RoutineHandle handle = RoutineHandle::Adopt(record);
  Step(record);
  return handle;
}

RoutineHandle RoutineScheduler::StartAwaited(const Object* host, Routine routine) {
  Record* record = Create(host, std::move(routine), {});
  if (record == nullptr) return {};
  record->failureToAwaiter = true;
  routine_detail::AddRef(record);
  RoutineHandle handle = RoutineHandle::Adopt(record);
  Step(record);
  return handle;
}

void RoutineScheduler::Step(Record* record) {
  // Holds the record through the loop, because End may drop the last other reference.
  routine_detail::AddRef(record);
  // While this is set, StopRecord only leaves a request, since the frames of a running coroutine
  // must not be destroyed.
  record->executing = true;
  for (;;) {
    auto top = record->stack.back();
    top.resume();
    // Checked first, so a stop made inside the step wins over an exception, a finish or a new wait
    // of that same step.
    if (record->stopRequested) {
      record->executing = false;
      record->stopped = true;
      End(record, nullptr);
      break;
    }
    routine_detail::Promise& promise = top.promise();
    if (top.done()) {
      if (promise.error) {
        record->executing = false;
        // A child's failure also ends its parents: their frames are destroyed, not resumed with
        // the exception. The by-value parameter copies the error before End destroys the frame
        // that holds it.
        End(record, promise.error);
        break;
      }
      record->stack.pop_back();
      top.destroy();
      if (record->stack.empty()) {
        record->executing = false;
        End(record, nullptr);
        break;
      }
      continue;  // the parent resumes at once
    }
    YieldedWait& wait = promise.wait;
    if (wait.kind == YieldedWait::Kind::Nested) {
      // The wait stores the child's handle without its type; the address brings the typed one
      // back, and the stack owns the child from now on.
      record->stack.push_back(
          std::coroutine_handle<routine_detail::Promise>::from_address(wait.nested.address()));
      wait.nested = {};
      continue;  // the child's first step runs inside the parent's yield
    }
    if (wait.kind == YieldedWait::Kind::Other && wait.other != record) {
      Record* other = std::exchange(wait.other, nullptr);
      if (!other->live) continue;  // already over: go on at once
      record->executing = false;
      // This reference belongs to the waiter entry, and End releases it after the wake-up. No
      // queue entry is made, so the end of the other routine is what resumes this one.
      routine_detail::AddRef(record);
      other->waiters.push_back({record, {}});
      break;
    }
    // A routine waiting for itself just waits a frame.
    record->executing = false;
    Enqueue(record);
    break;
  }
  routine_detail::Release(record);
}

void RoutineScheduler::Enqueue(Record* record) {
  std::vector<Entry>* queue = &update_;
  YieldedWait& wait = record->Top().wait;
  switch (wait.kind) {
    case YieldedWait::Kind::Seconds:
      // The end is computed once, when the wait starts; RunUpdate only compares the clock with it.
      wait.end = WaitEnd(clock_.ScaledTime(), wait.seconds);
      break;
    case YieldedWait::Kind::RealSeconds:
      wait.end = WaitEnd(clock_.UnscaledTime(), wait.seconds);
      break;
    case YieldedWait::Kind::EndOfFrame:
      queue = &endOfFrame_;
      break;
    case YieldedWait::Kind::PhysicsStep:
      queue = &physics_;
      break;
    default:
      break;
  }
  routine_detail::AddRef(record);
  // An entry made in frame 10 is first checked by RunUpdate in frame 11; RunSnapshot ignores the
  // number.
  queue->push_back({record, clock_.FrameCount()});
}

void RoutineScheduler::RunUpdate() {
  if (update_.empty()) return;
  const int64_t frame = clock_.FrameCount();
  const double scaled = clock_.ScaledTime();
  const double unscaled = clock_.UnscaledTime();
  // Steps may suspend again during the pass, so new entries land in the emptied update_ while
  // running_ stays fixed.
  running_.swap(update_);
  kept_.clear();
  for (size_t i = 0; i < running_.size(); ++i) {
    const Entry entry = running_[i];
    Record* record = entry.record;
    if (!record->live) {
      // Ending a routine does not search the queues; its entry is dropped when a pass reaches it.
      routine_detail::Release(record);
      continue;
    }
    if (entry.frame >= frame) {  // suspended in this frame: first check is next frame
      kept_.push_back(entry);
      continue;
    }
    YieldedWait& wait = record->Top().wait;
    bool ready = true;
    switch (wait.kind) {
      case YieldedWait::Kind::Seconds:
        ready = WaitOver(scaled, wait.end);
        break;
      case YieldedWait::Kind::RealSeconds:
        ready = WaitOver(unscaled, wait.end);
        break;
      case YieldedWait::Kind::Poll:
        // An exception from a predicate ends the routine as if its own step had thrown.
        try {
          ready = wait.poll(wait.target);
        } catch (...) {
          End(record, std::current_exception());
          routine_detail::Release(record);
          continue;
        }
        break;
      default:
        break;
    }
    // live is read again, because code run by a poll can end routines.
    if (ready && record->live) {
      Step(record);
      routine_detail::Release(record);
    } else if (record->live) {
      kept_.push_back(entry);
    } else {
      routine_detail::Release(record);
    }
  }
  // Entries still waiting come first, then those that suspended during this pass. If A and C are
  // not ready and B steps and yields a frame, the new order is A, C, B.
  kept_.insert(kept_.end(), update_.begin(), update_.end());
  update_.swap(kept_);
  kept_.clear();
  running_.clear();
}

// Steps each entry at most once. An entry added by a step goes to the emptied queue for the next
// pass, so a routine that yields the same wait in a loop does not spin here.
void RoutineScheduler::RunSnapshot(std::vector<Entry>& queue) {
  if (queue.empty()) return;
  running_.swap(queue);
  for (const Entry& entry : running_) {
    if (entry.record->live) Step(entry.record);
    routine_detail::Release(entry.record);
  }
  running_.clear();
}

void RoutineScheduler::RunPhysicsStep() { RunSnapshot(physics_); }
void RoutineScheduler::RunEndOfFrame() { RunSnapshot(endOfFrame_); }

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  Record* record = handle.record();
  if (record != nullptr && record->scheduler == this) StopRecord(record);
}

void RoutineScheduler::Stop(const Object* host, std::string_view name) {
  auto it = hosts_.find(host);
  if (it == hosts_.end()) return;
  // Matches are collected first, with references, because stopping destroys locals that may start
  // or stop other routines and so change the list being walked.
  std::vector<RoutineHandle> matches;
  for (Record* r = it->second; r != nullptr; r = r->hostNext) {
    if (r->name == name) {
      routine_detail::AddRef(r);
      matches.push_back(RoutineHandle::Adopt(r));
    }
  }
  for (auto& h : matches) StopRecord(h.record());
}

void RoutineScheduler::StopAll(const Object* host) {
  auto it = hosts_.find(host);
  if (it == hosts_.end()) return;
  std::vector<RoutineHandle> all;
  for (Record* r = it->second; r != nullptr; r = r->hostNext) {
    routine_detail::AddRef(r);
    all.push_back(RoutineHandle::Adopt(r));
  }
  for (auto& h : all) StopRecord(h.record());
}

size_t RoutineScheduler::RunningCount(const Object* host) const {
  auto it = hosts_.find(host);
  size_t n = 0;
  if (it != hosts_.end())
    for (Record* r = it->second; r != nullptr; r = r->hostNext) ++n;
  return n;
}

bool RoutineScheduler::AddTaskWaiter(Record* record, std::coroutine_handle<> task) {
  if (!record->live) return false;
  record->waiters.push_back({nullptr, task});
  return true;
}

void RoutineScheduler::StopRecord(Record* record) {
  if (!record->live) return;
  if (record->executing) {
    record->stopRequested = true;  // ends when its current step returns
    return;
  }
  // Lets await_resume tell a stop from a normal end for the task that started the routine.
  record->stopped = true;
  End(record, nullptr);
}

void RoutineScheduler::End(Record* record, std::exception_ptr failure) {
  if (!record->live) return;
  // Cleared before the frames are destroyed: if a local's destructor stops this same record,
  // StopRecord returns at once and the teardown does not run twice.
  record->live = false;
  record->abandoned = closing_;
  --live_;
  UnlinkHost(record);
  DestroyFrames(record);
  if (failure) {
    if (record->failureToAwaiter)
      record->error = failure;
    else
      LogFailure(failure, record->host);
  }
  std::vector<Record::Waiter> waiters;
  // Taken out first, so code resumed below cannot change the list being walked. The error is
  // already stored by now, as a resumed task reads it straight away.
  waiters.swap(record->waiters);
  for (const Record::Waiter& waiter : waiters) {
    if (waiter.routine != nullptr) {
      // The waiting routine resumes in the same frame, right away.
      if (waiter.routine->live && !waiter.routine->executing) Step(waiter.routine);
      routine_detail::Release(waiter.routine);
    } else {
      waiter.task.resume();
    }
  }
  routine_detail::Release(record);  // the scheduler's reference
}

void RoutineScheduler::DestroyFrames(Record* record) noexcept {
  // Innermost first; destructors of locals may start or stop other routines.
  while (!record->stack.empty()) {
    auto frame = record->stack.back();
    record->stack.pop_back();
    frame.destroy();
  }
}

void RoutineScheduler::LinkHost(Record* record) {
  // A new routine becomes the head, so StopAll goes from newest to oldest. A null host is a key
  // like any other.
  Record*& head = hosts_[record->host];
  record->hostNext = head;
  record->hostPrev = nullptr;
  if (head != nullptr) head->hostPrev = record;
  head = record;
}

void RoutineScheduler::UnlinkHost(Record* record) {
  if (record->hostPrev != nullptr) {
    record->hostPrev->hostNext = record->hostNext;
  } else {
    // Without a predecessor the record is the head. An emptied list is erased, so that
    // hosts_.empty() tells the destructor that no routine is left.
    auto it = hosts_.find(record->host);
    if (it != hosts_.end()) {
      if (record->hostNext != nullptr)
        it->second = record->hostNext;
      else
        hosts_.erase(it);
    }
  }
  if (record->hostNext != nullptr) record->hostNext->hostPrev = record->hostPrev;
  record->hostPrev = record->hostNext = nullptr;
}

}  // namespace eng
