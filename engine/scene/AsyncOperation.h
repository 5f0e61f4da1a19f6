#pragma once
// Progress of an asynchronous scene load or unload. The world advances it at phase 3 of each
// frame; a load finishes once its frame count (World::SetAsyncLoadFrames) has passed.
#include "engine/scene/CallbackList.h"

namespace eng {

class AsyncOperation {
 public:
  // 0..1; 1 once done.
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return done_; }
  // Raised once, right after the operation took effect.
  CallbackList<AsyncOperation&> completed;

 private:
  friend class World;
  float progress_ = 0.f;
  bool done_ = false;
};

}  // namespace eng
