#pragma once
// The per-world runner of routines, invoke-by-name calls and frame-waiting tasks (a world
// service, made on first use). It hooks into the frame loop:
//   phase 5  after each physics step's contact steps: routines waiting for a physics step
//   phase 7  routines (in suspension order), due invoke-by-name calls, tasks on frames / delays
//   phase 9  after LateTick: tasks waiting on the late phase
//   phase 11 end-of-frame waits, before the deferred destroys
// and stops a component's routines when its object is deactivated or it is destroyed (not when
// it is only disabled), and its pending invoke-by-name calls when it is destroyed.
#include "engine/routine/InvokeScheduler.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/task/FrameClock.h"
#include "engine/task/TaskScheduler.h"

namespace eng {

class World;

class Continuations {
 public:
  explicit Continuations(World& world);
  ~Continuations();
  Continuations(const Continuations&) = delete;
  Continuations& operator=(const Continuations&) = delete;

  // The world's runner (made on first use).
  [[nodiscard]] static Continuations& Of(World& world);
  // As Of, but null while the world is being torn down and the runner is gone.
  [[nodiscard]] static Continuations* Find(World& world);

  [[nodiscard]] RoutineScheduler& routines() { return routines_; }
  [[nodiscard]] InvokeScheduler& invokes() { return invokes_; }
  [[nodiscard]] TaskScheduler& tasks() { return tasks_; }
  [[nodiscard]] World& world() const { return world_; }

 private:
  class Clock final : public FrameClock {
   public:
    explicit Clock(const World& world) : world_(world) {}
    [[nodiscard]] int64_t FrameCount() const override;
    [[nodiscard]] double ScaledTime() const override;
    [[nodiscard]] double UnscaledTime() const override;

   private:
    const World& world_;
  };

  World& world_;
  Clock clock_;
  // Destroyed in reverse: tasks awaiting routines end before the routines go.
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  TaskScheduler tasks_;
  int hooks_[4] = {};
  int listener_ = 0;
};

}  // namespace eng
