#pragma once
// The world service that advances the animators and clip animations at phase 8, in the order
// they became active. Used only by the animation components.
#include <vector>

#include "engine/anim/fwd.h"

namespace eng {

class World;

class AnimationSystem {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(Animation* animation);
  void Remove(Animation* animation);

 private:
  void Advance();
  template <class T>
  static void Drop(std::vector<T*>& list, T* item, bool advancing);
  template <class T>
  static void AdvanceAll(std::vector<T*>& list, float dt);
  template <class T>
  static void Compact(std::vector<T*>& list);

  World& world_;
  int hook_ = 0;
  bool advancing_ = false;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
};

}  // namespace eng
