/*
 * Drives one world's routines, invokes and tasks from its frame phases, giving the schedulers
 * their time through Clock. The constructor registers the hooks and a component listener; the
 * destructor removes them because they capture this.
 */
#include "engine/routine/Continuations.h"

#include "engine/scene/World.h"

namespace eng {

int64_t Continuations::Clock::FrameCount() const { return world_.clocks().frameCount; }
double Continuations::Clock::ScaledTime() const { return world_.clocks().time; }
double Continuations::Clock::UnscaledTime() const { return world_.clocks().unscaledTime; }

// clock_ must stay declared before routines_ and tasks_, which are constructed from it.
Continuations::Continuations(World& world) : world_(world), clock_(world), routines_(clock_), tasks_(clock_) {
  hooks_[0] = world.AddHook(Phase::AfterPhysicsStep, [this] { routines_.RunPhysicsStep(); });
  hooks_[1] = world.AddHook(Phase::Continuations, [this] {
    const Clocks& c = world_.clocks();
    routines_.RunUpdate();
    invokes_.Run(c.time, c.timeScale);
    tasks_.RunUpdate();
  });
  hooks_[2] = world.AddHook(Phase::LateContinuations, [this] { tasks_.RunLate(); });
  hooks_[3] = world.AddHook(Phase::EndOfFrame, [this] { routines_.RunEndOfFrame(); });
  listener_ = world.AddComponentListener([this](Component& c, ComponentStop why) {
    if (why == ComponentStop::Disabled) return;
    routines_.StopAll(&c);
    // A deactivated object loses its routines but keeps its pending invokes.
    if (why == ComponentStop::Destroyed) invokes_.Cancel(c);
  });
}

Continuations::~Continuations() {
  for (int id : hooks_) world_.RemoveHook(id);
  world_.RemoveComponentListener(listener_);
}

Continuations& Continuations::Of(World& world) { return world.Service<Continuations>(); }

Continuations* Continuations::Find(World& world) {
  // Service would create a new runner in a world that is ending, so teardown only looks for an
  // existing one.
  if (world.tearingDown()) return world.FindService<Continuations>();
  return &world.Service<Continuations>();
}

}  // namespace eng
