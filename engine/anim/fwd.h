#pragma once
// Forward declarations of the animation concept.
namespace eng {
class Animator;
class AnimatorController;
class Animation;
struct AnimationClip;
struct AnimStateEvent;
}  // namespace eng
