/*
 * Coroutines that co_await a frame or a delay are held here until the frame loop resumes them.
 * NextFrame and Delay only fill in an awaiter; its await_suspend finds the current scheduler, and
 * Add queues a pointer to the Wait inside it. RunUpdate and RunLate then check their queues, and
 * await_resume turns the flags left on the Wait into exceptions. Both passes share running_ and
 * kept_, so one must end before another starts.
 */
#include "engine/task/TaskScheduler.h"

#include "engine/core/Exceptions.h"
#include "engine/routine/Continuations.h"
#include "engine/routine/TimedWait.h"
#include "engine/scene/World.h"
#include "engine/task/Task.h"

namespace eng {
namespace {
TaskScheduler* g_current = nullptr;
}

TaskScheduler::TaskScheduler(const FrameClock& clock) : clock_(clock) {}

TaskScheduler::~TaskScheduler() {
  closing_ = true;
  if (g_current == this) g_current = nullptr;
  // Resumed waits end their tasks quietly; tasks resumed in turn cannot wait here again.
  while (!update_.empty() || !late_.empty()) {
    running_.clear();
    running_.swap(update_);
    running_.insert(running_.end(), late_.begin(), late_.end());
    late_.clear();
    for (Wait* wait : running_) {
      // Has to be set before resume(), since await_resume reads it to throw HostGone.
      wait->abandoned = true;
      wait->handle.resume();
    }
  }
}

TaskScheduler* TaskScheduler::Current() {
  if (g_current != nullptr) return g_current;
  World* world = World::Current();
  Continuations* runner = world ? Continuations::Find(*world) : nullptr;
  return runner ? &runner->tasks() : nullptr;
}
void TaskScheduler::SetCurrent(TaskScheduler* scheduler) noexcept { g_current = scheduler; }

// Delays go to update_ whatever their timing; only Frame waits with late timing go to late_. The
// end of a delay is fixed from the clock reading now, not at the first check.
bool TaskScheduler::Add(Wait& wait) {
  if (closing_) {
    wait.abandoned = true;
    return false;
  }
  wait.frame = clock_.FrameCount();
  if (wait.kind == Wait::Kind::ScaledDelay) wait.end = WaitEnd(clock_.ScaledTime(), wait.seconds);
  if (wait.kind == Wait::Kind::RealDelay) wait.end = WaitEnd(clock_.UnscaledTime(), wait.seconds);
  (wait.kind == Wait::Kind::Frame && wait.timing == TaskTiming::LateUpdate ? late_ : update_)
      .push_back(&wait);
  return true;
}

void TaskScheduler::RunUpdate() { Run(update_); }
void TaskScheduler::RunLate() { Run(late_); }

void TaskScheduler::Run(std::vector<Wait*>& queue) {
  if (queue.empty()) return;
  const int64_t frame = clock_.FrameCount();
  // Waits added while this pass runs go to `queue` and are kept after the older ones.
  running_.swap(queue);
  kept_.clear();
  for (Wait* wait : running_) {
    bool resume = false;
    // A wait begun in frame 10 stays queued through that frame's passes and is first examined in
    // frame 11, even with a cancelled token or a zero delay.
    if (wait->frame >= frame) {
      resume = false;
    } else if (wait->token.IsCancellationRequested()) {
      wait->canceled = true;
      resume = true;
    } else if (wait->kind == Wait::Kind::Frame) {
      resume = true;
    } else {
      resume = WaitOver(wait->kind == Wait::Kind::ScaledDelay ? clock_.ScaledTime() : clock_.UnscaledTime(),
                        wait->end);
    }
    if (resume) {
      // The Wait lives in the coroutine's frame, which may be destroyed during this call, so the
      // pointer is not used afterwards.
      wait->handle.resume();
    } else {
      kept_.push_back(wait);
    }
  }
  kept_.insert(kept_.end(), queue.begin(), queue.end());
  queue.swap(kept_);
  kept_.clear();
  running_.clear();
}

namespace task_detail {

bool SchedulerAwaiter::await_suspend(std::coroutine_handle<> handle) {
  TaskScheduler* scheduler = TaskScheduler::Current();
  if (scheduler == nullptr)
    throw InvalidOperation("No frame loop is running: a frame or delay wait cannot be scheduled.");
  wait.handle = handle;
  // Returning false lets the coroutine go on without suspending, and await_resume then throws
  // HostGone for the refused wait.
  return scheduler->Add(wait);
}

void SchedulerAwaiter::await_resume() const {
  if (wait.abandoned) throw HostGone{};
  if (wait.canceled) throw OperationCanceled();
}

}  // namespace task_detail

task_detail::SchedulerAwaiter NextFrame(TaskTiming timing, CancellationToken token) {
  task_detail::SchedulerAwaiter awaiter;
  awaiter.wait.kind = TaskScheduler::Wait::Kind::Frame;
  awaiter.wait.timing = timing;
  awaiter.wait.token = std::move(token);
  return awaiter;
}

task_detail::SchedulerAwaiter NextFrame(CancellationToken token) {
  return NextFrame(TaskTiming::Update, std::move(token));
}

task_detail::SchedulerAwaiter Delay(int milliseconds, bool ignoreTimeScale, CancellationToken token) {
  task_detail::SchedulerAwaiter awaiter;
  awaiter.wait.kind =
      ignoreTimeScale ? TaskScheduler::Wait::Kind::RealDelay : TaskScheduler::Wait::Kind::ScaledDelay;
  // 500 becomes 0.5 s; zero and negative values become 0, which still ends no sooner than the next
  // frame.
  awaiter.wait.seconds = milliseconds > 0 ? static_cast<float>(milliseconds) / 1000.f : 0.f;
  awaiter.wait.token = std::move(token);
  return awaiter;
}

}  // namespace eng
