#pragma once
// One shared pool of BufferedList<T> per element type, kept in ascending order of capacity,
// that gives out the best-fitting free list for a requested length. While a list is in the
// pool its Length holds its capacity and serves as the sort key.
#include <cstdint>
#include <memory>

#include "core/BufferedList.h"
#include "engine/core/Exceptions.h"

namespace vexa {

template <typename T>
class BufferedListPool2 {
 public:
  using ListPtr = std::shared_ptr<BufferedList<T>>;

  BufferedListPool2() = delete;

  // The largest free list, emptied; a new list without buffer when none is free.
  static ListPtr Get() {
    auto& pool = s_BufferedListPool();
    if (pool.Length == 0) return std::make_shared<BufferedList<T>>();
    ListPtr list = pool.Pop();
    list->Length = 0;
    return list;
  }

  // The smallest free list that holds `minLength` elements, else the largest one grown; a
  // new list when none is free. Its Length is `minLength`: the first slots hold default
  // values and can be written through the indexer.
  static ListPtr Get(int32_t minLength) {
    if (minLength < 0) throw eng::ArgumentOutOfRange("minLength", "Non-negative number required.");
    auto& pool = s_BufferedListPool();
    ListPtr list;
    if (pool.Length == 0) {
      list = std::make_shared<BufferedList<T>>();
      list->MakeLargerThan(minLength);
    } else if (pool[0]->Length >= minLength) {
      list = Take(pool, 0);
    } else if (pool.Last()->Length <= minLength) {
      list = Take(pool, pool.Length - 1);
      list->MakeLargerThan(minLength);
    } else {
      for (int32_t i = 1; i < pool.Length; ++i) {
        if (pool[i]->Length >= minLength) {
          list = Take(pool, i);
          break;
        }
      }
    }
    list->Length = minLength;
    return list;
  }

  // Resets every slot and files the list before the first free list of larger capacity, so
  // lists of equal capacity keep the order they came back in. A null list, or one without
  // a buffer, is a null-reference error and pools nothing.
  static void Release(const ListPtr& toRelease) {
    if (!toRelease || !toRelease->Buffer) throw eng::NullReference();
    toRelease->Clear();
    toRelease->Length = static_cast<int32_t>(toRelease->Buffer->size());
    auto& pool = s_BufferedListPool();
    for (int32_t i = 0; i < pool.Length; ++i) {
      if (pool[i]->Length > toRelease->Length) {
        pool.Insert(i, toRelease);
        return;
      }
    }
    pool.Add(toRelease);
  }

 private:
  static ListPtr Take(BufferedList<ListPtr>& pool, int32_t index) {
    ListPtr list = pool[index];
    pool.RemoveAt(index);
    return list;
  }

  static BufferedList<ListPtr>& s_BufferedListPool() {
    static BufferedList<ListPtr> pool;
    return pool;
  }
};

}  // namespace vexa
