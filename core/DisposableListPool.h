#pragma once
// One shared pool of DisposableList<T> per element type; lists come back empty.
#include <cstdint>
#include <memory>

#include "core/ObjectPool.h"

namespace vexa {

template <typename T>
class DisposableList;

template <typename T>
class DisposableListPool {
 public:
  DisposableListPool() = delete;

  static std::shared_ptr<DisposableList<T>> Get() { return s_ListPool().Get(); }
  // A null list is ignored.
  static void Release(const std::shared_ptr<DisposableList<T>>& toRelease) {
    if (toRelease) s_ListPool().Release(toRelease);
  }
  static int32_t ActiveCount() { return s_ListPool().countActive(); }
  static int32_t InactiveCount() { return s_ListPool().countInactive(); }
  static int32_t Count() { return s_ListPool().countAll(); }
  static void Clear() { s_ListPool().Clear(); }

 private:
  static ObjectPool<DisposableList<T>>& s_ListPool() {
    static ObjectPool<DisposableList<T>> pool(nullptr, [](DisposableList<T>& list) { list.clear(); });
    return pool;
  }
};

}  // namespace vexa

#include "core/DisposableList.h"
