/*
 * Walks, searches and prunes transform hierarchies, builds name paths and runs a shake as a
 * coroutine. The walk keeps its own stack of raw transform pointers with child indices and
 * advances one transform per MoveNext, reading the live hierarchy as it goes. Both destroying
 * loops count down from the last child, and the shake checks its target again after each yield.
 */
#include "core/Extensions/TransformExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"

namespace vexa::TransformExtension {

// ---------------------------------------------------------------- iteration

std::shared_ptr<TransformRecursion> TransformRecursion::GetEnumerator() {
  // Once the walk was handed out or begun, callers get a new one, so two loops never share a
  // stack.
  if (!handedOut_ && !started_) {
    handedOut_ = true;
    return shared_from_this();
  }
  return std::make_shared<TransformRecursion>(root_);
}

bool TransformRecursion::MoveNext() {
  if (!started_) {
    started_ = true;
    handedOut_ = true;
    // A bad root is reported on the first step, not on construction. started_ is already set, so a
    // further call finds an empty stack and returns false.
    if (!root_ || !root_->IsAlive()) throw eng::NullReference();
    stack_.emplace_back(root_, 0);
    current_ = root_;
    return true;
  }
  while (!stack_.empty()) {
    // These references point into stack_, so next must be advanced before emplace_back, which may
    // reallocate and leave them dangling. Transforms on the stack must stay alive until popped.
    auto& [t, next] = stack_.back();
    if (next < t->childCount()) {
      eng::Transform* child = t->GetChild(next++);
      stack_.emplace_back(child, 0);
      current_ = child;
      return true;
    }
    stack_.pop_back();
  }
  current_ = nullptr;
  return false;
}

void TransformRecursion::Reset() { throw eng::NotSupported(); }

std::shared_ptr<TransformRecursion> IterateTransformRecursive(eng::Transform* transform) {
  // GetEnumerator calls shared_from_this, which needs a shared owner.
  return std::make_shared<TransformRecursion>(transform);
}

// ---------------------------------------------------------------- children

bool TryGetChild(eng::Transform* transform, std::string_view childName, eng::Transform*& childTransform) {
  if (!transform || !transform->IsAlive()) throw eng::NullReference();
  // The output is overwritten on a miss too, with null.
  childTransform = transform->Find(childName);
  return childTransform != nullptr;
}

void DestroyAllChildren(eng::Transform* transform, bool allowDestroyingAssets) {
  (void)allowDestroyingAssets;
  DestroyAllChildrenWhere(transform, [](eng::Transform*) { return true; });
}

void DestroyAllChildrenWhere(eng::Transform* transform,
                             const std::function<bool(eng::Transform*)>& predicate) {
  if (!transform || !transform->IsAlive()) throw eng::NullReference();
  for (int i = transform->childCount() - 1; i >= 0; --i) {
    eng::Transform* child = transform->GetChild(i);
    if (predicate(child)) eng::Object::Destroy(child->sceneObject());
  }
}

void DestroyAllChildrenOnValidate(eng::Transform* transform) {
  if (!transform || !transform->IsAlive()) throw eng::NullReference();
  // Counting up would skip children, because each immediate removal shifts the later ones down.
  for (int i = transform->childCount() - 1; i >= 0; --i)
    eng::Object::DestroyImmediate(transform->GetChild(i)->sceneObject());
}

// ---------------------------------------------------------------- paths

std::string GetRelativePath(const eng::Transform* aParent, const eng::Transform* aChild) {
  if (!aChild) throw eng::NullReference();
  std::string path = aChild->name();
  // The loop starts at the child's parent, so aChild's name is always included and aParent's is
  // not. If aParent is no ancestor, the path runs to the top.
  for (const eng::Transform* t = aChild->parent(); t && t != aParent; t = t->parent())
    path = t->name() + "/" + path;
  return path;
}

std::string GetHierarchyPath(const eng::Transform* aChild) { return GetRelativePath(nullptr, aChild); }

// ---------------------------------------------------------------- shake

eng::Routine Shake(eng::Transform* trans, float time, float ampx, float ampy, float ampDuration,
                   std::function<void()> OnComplete) {
  // The reference can tell after a yield that the transform was destroyed; a raw pointer could
  // not.
  eng::Ref<eng::Transform> t(trans);
  if (!t) throw eng::NullReference();
  float elapsed = 0.f;
  const eng::Vector3 scale = t->lossyScale();
  ampx *= scale.x;
  ampy *= scale.y;
  const eng::Vector3 p0 = t->position();
  const eng::Vector2 start{p0.x, p0.y};
  while (elapsed < time) {
    float k = 0.f;
    const double joltStart = eng::Time::realtimeSinceStartupAsDouble();
    const float rx = eng::Random::Shared().Range(-ampx, ampx);
    const float ry = eng::Random::Shared().Range(-ampy, ampy);
    const float remaining = time - elapsed;
    // With time 2 and amplitude 0.5 the first jolt reaches at most 1 unit per axis; at elapsed 1.5
    // it is 0.25.
    const eng::Vector3 target{start.x + rx * remaining, start.y + ry * remaining, 0.f};
    const float duration = eng::Vector2::Distance(start, eng::Vector2(target.x, target.y)) * ampDuration;
    while (k < 1.f) {
      if (!t) co_return;
      // The total is only tested between jolts, so the last one may run past time.
      elapsed += eng::Time::unscaledDeltaTime();
      // A jolt of zero length is done at once rather than dividing 0 by 0.
      const float p = duration > 0.f
                          ? eng::Mathf::Clamp01(static_cast<float>(
                                (eng::Time::realtimeSinceStartupAsDouble() - joltStart) / duration))
                          : 1.f;
      // The 1.01 lets k reach 1 slightly before p does.
      k = duration > 0.f ? 1.01f * (3.f * p * p - 2.f * p * p * p) : 1.f;
      const eng::Vector3 position = t->position();
      // Each step covers a share of the distance still left, and Min prevents overshooting.
      t->SetPosition(position + (target - position) * eng::Mathf::Min(k, 1.f));
      co_yield nullptr;
    }
  }
  if (!t) co_return;
  t->SetPosition({start.x, start.y, 0.f});
  if (OnComplete) OnComplete();
}

}  // namespace vexa::TransformExtension
