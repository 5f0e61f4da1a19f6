#pragma once
// One shared pool of std::vector<T> per element type; lists come back empty (capacity kept).
#include <memory>
#include <vector>

#include "core/ObjectPool.h"

namespace vexa {

template <typename T>
class ListPool {
 public:
  ListPool() = delete;

  // An empty list.
  static std::shared_ptr<std::vector<T>> Get() { return s_ListPool().Get(); }
  // Empties the list and keeps it for reuse; a null list is ignored.
  static void Release(const std::shared_ptr<std::vector<T>>& toRelease) {
    if (toRelease) s_ListPool().Release(toRelease);
  }

 private:
  static ObjectPool<std::vector<T>>& s_ListPool() {
    static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& list) { list.clear(); });
    return pool;
  }
};

}  // namespace vexa
