#pragma once
// Shared storage of eng::Dictionary and eng::HashSet: an array of slots plus hash buckets.
//
// Enumeration order is slot order, and slots are handed out exactly as the game's runtime
// does it: a new entry takes the most recently freed slot when there is one, otherwise the
// next never-used slot. Growing keeps every entry in its slot, so the order depends only
// on the sequence of adds and removes, never on hash values or capacity.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"

namespace eng::detail {

// Message of the runtime's enumerator when its collection changed under it.
inline constexpr const char* kCollectionModified =
    "Collection was modified; enumeration operation may not execute.";

template <class Value, class Key, class KeyOf, class Hash, class Eq>
class SlotTable {
 public:
  SlotTable() = default;
  SlotTable(Hash hash, Eq eq) : hash_(std::move(hash)), eq_(std::move(eq)) {}
  SlotTable(const SlotTable& other) : hash_(other.hash_), eq_(other.eq_) {
    // A copy is compact: the entries in enumeration order, no freed slots.
    Reserve(other.Count());
    for (int32_t i = 0; i < other.used_; ++i)
      if (other.IsUsed(i)) EmplaceNew(other.slots_[i].hash, other.slots_[i].value());
  }
  SlotTable(SlotTable&& other) noexcept : hash_(std::move(other.hash_)), eq_(std::move(other.eq_)) {
    StealFrom(other);
  }
  SlotTable& operator=(const SlotTable& other) {
    if (this != &other) {
      SlotTable copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  SlotTable& operator=(SlotTable&& other) noexcept {
    if (this != &other) {
      DestroyAll();
      hash_ = std::move(other.hash_);
      eq_ = std::move(other.eq_);
      StealFrom(other);
      ++version_;
    }
    return *this;
  }
  ~SlotTable() { DestroyAll(); }

  [[nodiscard]] int32_t Count() const noexcept { return used_ - freeCount_; }
  // Slots 0..SlotCount()-1 hold every entry (some of them freed); used by reflection.
  [[nodiscard]] int32_t SlotCount() const noexcept { return used_; }
  [[nodiscard]] bool IsUsed(int32_t i) const noexcept { return slots_[i].next >= -1; }
  [[nodiscard]] Value& At(int32_t i) noexcept { return slots_[i].value(); }
  [[nodiscard]] const Value& At(int32_t i) const noexcept { return slots_[i].value(); }
  [[nodiscard]] uint32_t Version() const noexcept { return version_; }
  [[nodiscard]] const Hash& Hasher() const noexcept { return hash_; }
  [[nodiscard]] const Eq& Equality() const noexcept { return eq_; }

  // Index of the entry with this key, or -1.
  [[nodiscard]] int32_t Find(const Key& key) const {
    if (buckets_ == nullptr) return -1;
    const size_t h = hash_(key);
    for (int32_t i = buckets_[Bucket(h)] - 1; i >= 0; i = slots_[i].next) {
      if (slots_[i].hash == h && eq_(KeyOf::Get(slots_[i].value()), key)) return i;
    }
    return -1;
  }

  // Inserts a new entry (the key must be absent: callers Find first). Returns its slot.
  template <class... Args>
  int32_t InsertNew(const Key& key, Args&&... args) {
    return EmplaceNew(hash_(key), std::forward<Args>(args)...);
  }

  // Finds the key and inserts a new entry when absent; `inserted` tells which.
  template <class... Args>
  int32_t FindOrInsert(const Key& key, bool& inserted, Args&&... args) {
    const size_t h = hash_(key);
    if (buckets_ != nullptr) {
      for (int32_t i = buckets_[Bucket(h)] - 1; i >= 0; i = slots_[i].next) {
        if (slots_[i].hash == h && eq_(KeyOf::Get(slots_[i].value()), key)) {
          inserted = false;
          return i;
        }
      }
    }
    inserted = true;
    return EmplaceNew(h, std::forward<Args>(args)...);
  }

  // Removes the entry with this key; when `out` is given the value is moved there first.
  template <class Out = std::nullptr_t>
  bool Remove(const Key& key, Out out = nullptr) {
    if (buckets_ == nullptr) return false;
    const size_t h = hash_(key);
    int32_t& head = buckets_[Bucket(h)];
    int32_t prev = -1;
    for (int32_t i = head - 1; i >= 0; prev = i, i = slots_[i].next) {
      Slot& s = slots_[i];
      if (s.hash != h || !eq_(KeyOf::Get(s.value()), key)) continue;
      if constexpr (!std::is_same_v<Out, std::nullptr_t>) *out = std::move(KeyOf::Mapped(s.value()));
      if (prev < 0)
        head = s.next + 1;
      else
        slots_[prev].next = s.next;
      s.value().~Value();
      s.next = kStartOfFreeList - freeList_;
      freeList_ = i;
      ++freeCount_;
      ++version_;
      return true;
    }
    return false;
  }

  void Clear() noexcept {
    if (used_ == 0) return;
    DestroyAll(false);
    for (size_t i = 0, n = BucketCount(); i < n; ++i) buckets_[i] = 0;
    used_ = 0;
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
  }

  void Reserve(int32_t count) {
    if (count > capacity_) Grow(count);
  }

  // Counts a change that enumerators must notice (an overwrite through the indexer).
  void Touch() noexcept { ++version_; }

 private:
  static constexpr int32_t kStartOfFreeList = -3;

  struct Slot {
    size_t hash;
    // >= -1: used, next entry of the bucket chain (-1 ends it). <= -2: freed, encodes the
    // next free slot as kStartOfFreeList - next.
    int32_t next;
    alignas(Value) unsigned char storage[sizeof(Value)];
    Value& value() noexcept { return *std::launder(reinterpret_cast<Value*>(storage)); }
    const Value& value() const noexcept { return *std::launder(reinterpret_cast<const Value*>(storage)); }
  };

  [[nodiscard]] size_t BucketCount() const noexcept { return size_t{1} << (64 - shift_); }
  [[nodiscard]] size_t Bucket(size_t h) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  template <class... Args>
  int32_t EmplaceNew(size_t h, Args&&... args) {
    int32_t index;
    if (freeCount_ > 0) {
      index = freeList_;
      ::new (static_cast<void*>(slots_[index].storage)) Value(std::forward<Args>(args)...);
      freeList_ = kStartOfFreeList - slots_[index].next;
      --freeCount_;
    } else {
      if (used_ == capacity_) Grow(capacity_ == 0 ? 4 : capacity_ * 2);
      index = used_;
      ::new (static_cast<void*>(slots_[index].storage)) Value(std::forward<Args>(args)...);
      ++used_;
    }
    Slot& s = slots_[index];
    s.hash = h;
    int32_t& head = buckets_[Bucket(h)];
    s.next = head - 1;
    head = index + 1;
    ++version_;
    return index;
  }

  void Grow(int32_t minCapacity) {
    int32_t cap = 4;
    while (cap < minCapacity) cap *= 2;
    auto slots = std::make_unique<Slot[]>(static_cast<size_t>(cap));
    for (int32_t i = 0; i < used_; ++i) {
      Slot& from = slots_[i];
      slots[i].hash = from.hash;
      slots[i].next = from.next;
      if (from.next >= -1) {
        ::new (static_cast<void*>(slots[i].storage)) Value(std::move_if_noexcept(from.value()));
        from.value().~Value();
      }
    }
    // Buckets as many as slots, a power of two.
    int shift = 64;
    while ((size_t{1} << (64 - shift)) < static_cast<size_t>(cap)) --shift;
    auto buckets = std::make_unique<int32_t[]>(size_t{1} << (64 - shift));
    slots_ = std::move(slots);
    buckets_ = std::move(buckets);
    capacity_ = cap;
    shift_ = shift;
    for (int32_t i = 0; i < used_; ++i) {
      Slot& s = slots_[i];
      if (s.next < -1) continue;
      int32_t& head = buckets_[Bucket(s.hash)];
      s.next = head - 1;
      head = i + 1;
    }
  }

  void DestroyAll(bool release = true) noexcept {
    if constexpr (!std::is_trivially_destructible_v<Value>) {
      for (int32_t i = 0; i < used_; ++i)
        if (IsUsed(i)) slots_[i].value().~Value();
    }
    if (release) {
      slots_.reset();
      buckets_.reset();
      capacity_ = used_ = freeCount_ = 0;
      freeList_ = -1;
      shift_ = 64;
    }
  }

  void StealFrom(SlotTable& other) noexcept {
    slots_ = std::move(other.slots_);
    buckets_ = std::move(other.buckets_);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    freeList_ = std::exchange(other.freeList_, -1);
    freeCount_ = std::exchange(other.freeCount_, 0);
    shift_ = std::exchange(other.shift_, 64);
    ++other.version_;
  }

  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<int32_t[]> buckets_;
  int32_t capacity_ = 0;
  int32_t used_ = 0;  // slots ever handed out since the last Clear
  int32_t freeList_ = -1;
  int32_t freeCount_ = 0;
  int shift_ = 64;  // 64 - log2(bucket count)
  uint32_t version_ = 0;
  [[no_unique_address]] Hash hash_{};
  [[no_unique_address]] Eq eq_{};
};

// Iterates the used slots in slot order; throws when the table changed since it was made,
// as the runtime's enumerator does.
template <class Table, class Ref>
class SlotIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = std::remove_cvref_t<Ref>;
  using pointer = std::remove_reference_t<Ref>*;
  using reference = Ref;

  SlotIterator() = default;
  SlotIterator(Table* table, int32_t index) : table_(table), index_(index) {
    if (table_ != nullptr) {
      version_ = table_->Version();
      Skip();
    }
  }
  reference operator*() const { return table_->At(index_); }
  pointer operator->() const { return &table_->At(index_); }
  SlotIterator& operator++() {
    if (table_->Version() != version_) throw InvalidOperation(kCollectionModified);
    ++index_;
    Skip();
    return *this;
  }
  SlotIterator operator++(int) {
    SlotIterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const SlotIterator& a, const SlotIterator& b) { return a.index_ == b.index_; }

 private:
  void Skip() {
    while (index_ < table_->SlotCount() && !table_->IsUsed(index_)) ++index_;
  }
  Table* table_ = nullptr;
  int32_t index_ = 0;
  uint32_t version_ = 0;
};

// Text of a key for the duplicate-key error, as the runtime's ToString() would give it.
std::string KeyText(const std::string& key);
std::string KeyText(bool key);
std::string KeyText(char16_t key);
std::string KeyText(int64_t key);
std::string KeyText(uint64_t key);
std::string KeyText(double key);
std::string KeyText(float key);

template <class K>
std::string AnyKeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string> || std::is_same_v<K, bool> || std::is_same_v<K, char16_t> ||
                std::is_floating_point_v<K>) {
    return KeyText(key);
  } else if constexpr (requires { EngKeyText(key); }) {
    return EngKeyText(key);  // enums described for reflection give their names
  } else if constexpr (std::is_enum_v<K>) {
    return AnyKeyText(static_cast<std::underlying_type_t<K>>(key));
  } else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
    return KeyText(static_cast<int64_t>(key));
  } else if constexpr (std::is_integral_v<K>) {
    return KeyText(static_cast<uint64_t>(key));
  } else if constexpr (requires { key.ToString(); }) {
    return std::string(key.ToString());
  } else {
    return {};
  }
}

}  // namespace eng::detail
