target_sources(eng PRIVATE
  anim/AnimatorController.cpp
  anim/Animator.cpp
  anim/Animation.cpp
  anim/AnimationSystem.cpp
)
