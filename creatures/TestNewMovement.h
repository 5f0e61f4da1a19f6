#pragma once
// The generic creatures' path mover. For now the fields a creature writes and its path
// requests, recorded. Its enabled flag is the mover on or off; its periodic path request is an
// invoke by name ("UpdatePath", every 0.5 s from the start) that CancelInvoke ends.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class TestNewMovement : public eng::Behaviour {
 public:
  // Where the path should lead.
  eng::Vector3 target{};
  // Centre of continuous patrols.
  eng::Vector3 basePos{};
  // At the path's end the creature asks for the next patrol point.
  bool continuousMove = false;
  // Force factor.
  float speed = 400.f;
  // Moving and path requests are allowed.
  bool allowMove = false;
  ENG_STORED(TestNewMovement, eng::Behaviour, target, basePos, continuousMove, speed, allowMove)
  ENG_INVOKABLE(TestNewMovement, eng::Behaviour, UpdatePath)

  // Asks for a path to `target` (counted for now).
  void UpdatePath() { ++updatePathCalls; }

  int32_t updatePathCalls = 0;

 protected:
  void OnStarted() override { InvokeRepeating("UpdatePath", 0.f, 0.5f); }
};

}  // namespace game
