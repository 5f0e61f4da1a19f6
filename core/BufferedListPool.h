#pragma once
// One shared pool of BufferedList<T> per element type; lists come back cleared with their
// capacity kept.
#include <cstdint>
#include <memory>

#include "core/BufferedList.h"
#include "core/ObjectPool.h"

namespace vexa {

template <typename T>
class BufferedListPool {
 public:
  BufferedListPool() = delete;

  // A list with Length 0 (a new one has no buffer; a reused one keeps its capacity).
  static std::shared_ptr<BufferedList<T>> Get() { return s_BufferedListPool().Get(); }
  // The same, grown to hold at least `minLength` elements; Length stays 0.
  static std::shared_ptr<BufferedList<T>> Get(int32_t minLength) {
    auto list = Get();
    list->MakeLargerThan(minLength);
    return list;
  }
  // A null list is ignored.
  static void Release(const std::shared_ptr<BufferedList<T>>& toRelease) {
    if (toRelease) s_BufferedListPool().Release(toRelease);
  }

 private:
  static ObjectPool<BufferedList<T>>& s_BufferedListPool() {
    static ObjectPool<BufferedList<T>> pool(nullptr, [](BufferedList<T>& list) { list.Clear(); });
    return pool;
  }
};

}  // namespace vexa
