#pragma once
// Recursive iteration of a subtree, child look-ups by name, destroying children, hierarchy
// paths, and the Shake routine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vexa::TransformExtension {

// A lazy pre-order walk of the live hierarchy: the transform, then each child's whole walk in
// child order. It is its own first enumerator (GetEnumerator hands the sequence itself out
// once, then fresh ones); Reset raises eng::NotSupported.
class TransformRecursion : public std::enable_shared_from_this<TransformRecursion> {
 public:
  explicit TransformRecursion(eng::Transform* root) : root_(root) {}

  [[nodiscard]] std::shared_ptr<TransformRecursion> GetEnumerator();
  bool MoveNext();
  [[nodiscard]] eng::Transform* Current() const { return current_; }
  [[noreturn]] void Reset();

  // Range-for over a fresh enumerator.
  class iterator {
   public:
    iterator() = default;
    explicit iterator(std::shared_ptr<TransformRecursion> e) : e_(std::move(e)) {
      if (!e_->MoveNext()) e_.reset();
    }
    eng::Transform* operator*() const { return e_->Current(); }
    iterator& operator++() {
      if (!e_->MoveNext()) e_.reset();
      return *this;
    }
    bool operator==(const iterator& o) const { return e_ == o.e_; }
    bool operator!=(const iterator& o) const { return e_ != o.e_; }

   private:
    std::shared_ptr<TransformRecursion> e_;
  };
  iterator begin() { return iterator(GetEnumerator()); }
  iterator end() { return {}; }

 private:
  eng::Transform* root_;
  eng::Transform* current_ = nullptr;
  std::vector<std::pair<eng::Transform*, int>> stack_;  // transform, next child index
  bool started_ = false;
  bool handedOut_ = false;
};

[[nodiscard]] std::shared_ptr<TransformRecursion> IterateTransformRecursive(eng::Transform* transform);

// The engine's find-child result (a name or a slash path); whether there is one.
bool TryGetChild(eng::Transform* transform, std::string_view childName, eng::Transform*& childTransform);
// The found child's T; whether there is one.
template <class T>
bool TryGetChild(eng::Transform* transform, std::string_view childName, eng::Ref<T>& child) {
  child = {};
  eng::Transform* found = nullptr;
  if (TryGetChild(transform, childName, found)) child = found->sceneObject()->GetComponent<T>();
  return static_cast<bool>(child);
}
// TryGetChild on `transform`, then the same search on each child in order, depth-first.
template <class T>
bool TryGetChildRecursive(eng::Transform* transform, std::string_view childName, eng::Ref<T>& child) {
  if (TryGetChild<T>(transform, childName, child)) return true;
  for (size_t i = 0; i < transform->children().size(); ++i) {
    if (TryGetChildRecursive<T>(transform->children()[i], childName, child)) return true;
  }
  return false;
}

// Destroys every child object (at the end of the frame), last child first.
// `allowDestroyingAssets` has no effect.
void DestroyAllChildren(eng::Transform* transform, bool allowDestroyingAssets = false);
// The same for the children `predicate` accepts.
void DestroyAllChildrenWhere(eng::Transform* transform,
                             const std::function<bool(eng::Transform*)>& predicate);
template <class Predicate>
requires std::is_invocable_r_v<bool, Predicate, eng::Transform*>
void DestroyAllChildren(eng::Transform* transform, Predicate&& predicate) {
  DestroyAllChildrenWhere(transform,
                          std::function<bool(eng::Transform*)>(std::forward<Predicate>(predicate)));
}
// Destroys every child at once, last first (for editor validation).
void DestroyAllChildrenOnValidate(eng::Transform* transform);

// "B/C" for a grandchild C of `aParent` under B: names up to below `aParent` (or the top).
[[nodiscard]] std::string GetRelativePath(const eng::Transform* aParent, const eng::Transform* aChild);
// The names from the topmost ancestor down to `aChild`, joined by "/".
[[nodiscard]] std::string GetHierarchyPath(const eng::Transform* aChild);

// A routine (not started) that shakes the transform on real time (it runs at time scale 0
// too): jolts towards random targets that shrink as the shake nears its end, each eased out
// over its distance × ampDuration seconds, then back to (start x, start y, 0) and OnComplete.
// A jolt of zero length (amplitudes or ampDuration 0) snaps to its target in its first step;
// `time` <= 0 ends at once.
[[nodiscard]] eng::Routine Shake(eng::Transform* trans, float time, float ampx, float ampy, float ampDuration,
                                 std::function<void()> OnComplete = {});

}  // namespace vexa::TransformExtension
