#pragma once
// Waiting for a clip-based animation component, and posing an object at the end of a clip.
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/routine/Routine.h"

namespace vexa::AnimationExtension {

// Yields once, then one frame at a time while the animation plays; ends at the first step that
// finds it stopped. An absent animation raises eng::MissingReference inside the routine.
[[nodiscard]] eng::Routine Wait(eng::Ref<eng::Animation> animation);
// Queues the clip after the current ones, then runs Wait.
[[nodiscard]] eng::Routine WhilePlaying(eng::Ref<eng::Animation> animation, std::string animationName);
// False when the animation has no clip of that name; otherwise stops every clip and leaves the
// object in the clip's last pose, with no clip playing.
bool SampleEnd(const eng::Ref<eng::Animation>& animation, std::string_view animationName);

}  // namespace vexa::AnimationExtension
