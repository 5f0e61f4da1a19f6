#pragma once
// The ship's noise: every collision of the ship (and every hit on a destroyable object) raises
// ProcessCompleted with the point stored in collisionPoint first. Creatures within reach
// subscribe. A plain object owned by the ship.
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace game {

class CollisionListener {
 public:
  using Notify = eng::Delegate<void()>;

  virtual ~CollisionListener() = default;

  // Subscribers in subscription order; removing a callback of the same object and method
  // removes the latest matching subscription.
  eng::Event<void()> ProcessCompleted;
  eng::Vector3 collisionPoint{};

  // Raises the event through OnProcessCompleted.
  void NotifyListener() { OnProcessCompleted(); }

 protected:
  // Calls every subscriber; with none it does nothing.
  virtual void OnProcessCompleted() { ProcessCompleted.Raise(); }
};

}  // namespace game
