#pragma once
// A std::vector<T> that returns itself to DisposableListPool<T> when disposed, for scoped use.
#include <memory>
#include <vector>

#include "core/DisposableListPool.h"
#include "engine/core/Exceptions.h"

namespace vexa {

template <typename T>
class DisposableList : public std::vector<T>, public std::enable_shared_from_this<DisposableList<T>> {
 public:
  DisposableList() = default;

  // Back to the pool, emptied. Only a list held by shared ownership (as the pool hands them
  // out) can be pooled.
  void Dispose() {
    auto self = this->weak_from_this().lock();
    if (!self) throw eng::InvalidOperation("A DisposableList must be held by a shared_ptr to be pooled.");
    DisposableListPool<T>::Release(self);
  }
};

}  // namespace vexa
