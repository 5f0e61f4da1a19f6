/*
 * Once per frame, from a world hook, moves on the animators and then the clip animations by the
 * frame's delta time. The lists hold plain pointers that are not owned, so components must add and
 * remove themselves. Removal during a pass only blanks the slot, and the blanks are squeezed out
 * after both lists are done.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace eng {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(Phase::Animators, [this] { Advance(); });
  animators_.reserve(64);
  animations_.reserve(64);
}

// The hook's callback captures this object, so it must not outlive it.
AnimationSystem::~AnimationSystem() { world_.RemoveHook(hook_); }

template <class T>
void AnimationSystem::Drop(std::vector<T*>& list, T* item, bool advancing) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  // While advancing, keep the indices stable: the slot is cleared and compacted afterwards.
  if (advancing)
    *it = nullptr;
  else
    list.erase(it);
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

template <class T>
void AnimationSystem::AdvanceAll(std::vector<T*>& list, float dt) {
  // Goes by index and rereads the size, since an Advance may add components and reallocate the
  // vector.
  for (size_t i = 0; i < list.size(); ++i) {
    T* item = list[i];
    if (item == nullptr) continue;
    // An exception from one component is logged and the rest still advance.
    try {
      item->Advance(dt);
    } catch (const std::exception& e) {
      Log::Exception(e, item);
    }
  }
}

void AnimationSystem::Add(Animator* animator) { animators_.push_back(animator); }
void AnimationSystem::Remove(Animator* animator) { Drop(animators_, animator, advancing_); }
void AnimationSystem::Add(Animation* animation) { animations_.push_back(animation); }
void AnimationSystem::Remove(Animation* animation) { Drop(animations_, animation, advancing_); }

void AnimationSystem::Advance() {
  const float dt = world_.clocks().deltaTime;
  advancing_ = true;
  // Components activated while advancing join at the end and advance in this pass too.
  AdvanceAll(animators_, dt);
  AdvanceAll(animations_, dt);
  advancing_ = false;
  Compact(animators_);
  Compact(animations_);
}

}  // namespace eng
