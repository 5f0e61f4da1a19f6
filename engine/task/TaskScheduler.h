#pragma once
// Resumes tasks that wait for a frame or a delay. The world runs it at phase 7 (update timing and
// delays, after the routines) and phase 9 (late timing, after LateTick).
//
//   co_await eng::NextFrame();                          // next frame's update phase
//   co_await eng::NextFrame(eng::TaskTiming::LateUpdate);
//   co_await eng::Delay(500);                           // 0.5 s of scaled time
//   co_await eng::Delay(500, true, token);              // real time, cancellable
//
// A wait that begins in frame N is first checked in frame N + 1; a delay counts against the world's
// clock by the rule of routine/TimedWait.h. A wait with a cancelled token
// ends with eng::OperationCanceled at that check. When the scheduler goes away, pending waits
// end their tasks quietly as cancelled.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/task/CancellationToken.h"
#include "engine/task/FrameClock.h"

namespace eng {

enum class TaskTiming : uint8_t { Update = 0, LateUpdate = 1 };

class TaskScheduler {
 public:
  // One waiting task; lives in the awaiting coroutine's frame.
  struct Wait {
    enum class Kind : uint8_t { Frame, ScaledDelay, RealDelay };
    std::coroutine_handle<> handle;
    CancellationToken token;
    int64_t frame = 0;  // frame in which the wait began
    float seconds = 0.f;
    double end = 0.0;  // delays: the clock reading that ends the wait (routine/TimedWait.h)
    Kind kind = Kind::Frame;
    TaskTiming timing = TaskTiming::Update;
    bool canceled = false;
    bool abandoned = false;
  };

  explicit TaskScheduler(const FrameClock& clock);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Phase 7: update-timing frame waits and delays, in the order they began.
  void RunUpdate();
  // Phase 9: late-timing frame waits.
  void RunLate();

  [[nodiscard]] size_t PendingCount() const { return update_.size() + late_.size(); }

  // Queues a wait; false (and the wait abandoned) once the scheduler is shutting down.
  bool Add(Wait& wait);

  // The scheduler the frame awaitables use: the running world's.
  // An explicitly set one (tests), else the current world's.
  [[nodiscard]] static TaskScheduler* Current();
  static void SetCurrent(TaskScheduler* scheduler) noexcept;

 private:
  void Run(std::vector<Wait*>& queue);

  const FrameClock& clock_;
  std::vector<Wait*> update_;
  std::vector<Wait*> late_;
  std::vector<Wait*> running_;
  std::vector<Wait*> kept_;
  bool closing_ = false;
};

namespace task_detail {
struct SchedulerAwaiter {
  TaskScheduler::Wait wait;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> handle);
  void await_resume() const;
};
}  // namespace task_detail

// Resumes in the next frame, in the update phase (7) or the late phase (9).
[[nodiscard]] task_detail::SchedulerAwaiter NextFrame(TaskTiming timing = TaskTiming::Update,
                                                      CancellationToken token = {});
[[nodiscard]] task_detail::SchedulerAwaiter NextFrame(CancellationToken token);
// Resumes once `milliseconds` have passed on scaled time (holds at time scale 0) or real time.
[[nodiscard]] task_detail::SchedulerAwaiter Delay(int milliseconds, bool ignoreTimeScale = false,
                                                  CancellationToken token = {});

}  // namespace eng
