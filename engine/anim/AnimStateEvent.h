#pragma once
// eng::AnimStateEvent: what a state behaviour's OnAnimStateBegin / OnAnimStateEnd receives.
// Valid only during the call; keep the animator handle, not the event.
#include <string_view>

#include "engine/scene/Ref.h"

namespace eng {

class Animator;

struct AnimStateEvent {
  Ref<Animator> animator;
  int layer = 0;
  std::string_view state;  // full path, "Moving Layer.death_generic"
  std::string_view tag;
  float length = 0.f;  // seconds
};

}  // namespace eng
