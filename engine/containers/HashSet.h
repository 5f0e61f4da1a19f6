#pragma once
// eng::HashSet<T>: a hash set that enumerates like the game's runtime set: members in slot
// order, removals free their slot, a new member takes the most recently freed slot first
// (see eng::Dictionary). Changing the set while iterating it throws eng::InvalidOperation.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/containers/SlotTable.h"
#include "engine/containers/fwd.h"

namespace eng {

template <class T, class Hash, class Eq>
class HashSet {
  struct KeyOf {
    static const T& Get(const T& v) noexcept { return v; }
    static const T& Mapped(const T& v) noexcept { return v; }
  };
  using Table = detail::SlotTable<T, T, KeyOf, Hash, Eq>;

 public:
  using value_type = T;
  using iterator = detail::SlotIterator<const Table, const T&>;
  using const_iterator = iterator;

  HashSet() = default;
  explicit HashSet(Hash hash, Eq eq = Eq()) : table_(std::move(hash), std::move(eq)) {}
  // Adds in order; repeated members are dropped.
  HashSet(std::initializer_list<T> items) {
    for (const T& v : items) Add(v);
  }

  [[nodiscard]] int32_t Count() const noexcept { return table_.Count(); }
  [[nodiscard]] bool Empty() const noexcept { return table_.Count() == 0; }

  // True when added, false when already present (no change).
  template <class U = T>
  bool Add(U&& value) {
    bool inserted;
    table_.FindOrInsert(value, inserted, std::forward<U>(value));
    return inserted;
  }
  [[nodiscard]] bool Contains(const T& value) const { return table_.Find(value) >= 0; }
  bool Remove(const T& value) { return table_.Remove(value); }
  void Clear() noexcept { table_.Clear(); }

  [[nodiscard]] iterator begin() const { return iterator(&table_, 0); }
  [[nodiscard]] iterator end() const { return iterator(nullptr, table_.SlotCount()); }

  // Raw slot access for reflection: slots 0..SlotCount()-1, nullptr for a freed slot.
  [[nodiscard]] int32_t SlotCount() const noexcept { return table_.SlotCount(); }
  [[nodiscard]] const T* SlotAt(int32_t i) const noexcept {
    return table_.IsUsed(i) ? &table_.At(i) : nullptr;
  }

 private:
  Table table_;
};

}  // namespace eng
