/*
 * Waits for an animation by checking it once per step, and poses an object at a clip's end by
 * playing, sampling and disabling that clip's state.
 */
#include "core/Extensions/AnimationExtension.h"

#include <utility>

namespace vexa::AnimationExtension {

eng::Routine Wait(eng::Ref<eng::Animation> animation) {
  co_yield nullptr;
  while (animation->isPlaying()) co_yield nullptr;
}

eng::Routine WhilePlaying(eng::Ref<eng::Animation> animation, std::string animationName) {
  animation->PlayQueued(animationName);
  co_yield Wait(std::move(animation));
}

bool SampleEnd(const eng::Ref<eng::Animation>& animation, std::string_view animationName) {
  eng::AnimationState* state = (*animation)[animationName];
  // Checked before Stop, so an unknown name leaves the current playback untouched.
  if (state == nullptr) return false;
  animation->Stop();
  animation->Play(animationName);
  state->enabled = true;
  state->SetNormalizedTime(1.f);
  animation->Sample();
  state->enabled = false;
  return true;
}

}  // namespace vexa::AnimationExtension
