#pragma once
// eng::Dictionary<K, V>: a hash map that enumerates like the game's runtime dictionary.
//
// Order: entries are enumerated in slot order. A new key takes the most recently freed
// slot (removals free slots, most recent first), otherwise the next unused one; so with no
// removals the order is insertion order, and `Remove(a); Add(b)` puts b where a was.
// Use it wherever output (files, logs, UI lists) depends on enumeration order.
//
// Errors as the runtime raises them: Add of a present key throws eng::DuplicateKey with the
// key's text; reading a missing key through operator[] or At throws eng::KeyNotFound;
// changing the dictionary while iterating it throws eng::InvalidOperation at the next step.
//
//   eng::Dictionary<std::string, int> d;
//   d.Add("a", 1);            // throws DuplicateKey when "a" is present
//   d["b"] = 2;               // insert or set
//   int a = d["a"];           // throws KeyNotFound when absent
//   d["a"] += 5;              // read-modify-write of a present key
//   if (int v; d.TryGetValue("c", v)) ...
//   for (auto& [key, value] : d) ...
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/containers/SlotTable.h"
#include "engine/containers/fwd.h"
#include "engine/core/Exceptions.h"

namespace eng {

template <class K, class V, class Hash, class Eq>
class Dictionary {
  struct KeyOf {
    static const K& Get(const std::pair<const K, V>& kv) noexcept { return kv.first; }
    static V& Mapped(std::pair<const K, V>& kv) noexcept { return kv.second; }
  };
  using Table = detail::SlotTable<std::pair<const K, V>, K, KeyOf, Hash, Eq>;

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using iterator = detail::SlotIterator<Table, value_type&>;
  using const_iterator = detail::SlotIterator<const Table, const value_type&>;

  Dictionary() = default;
  // A custom key comparer (hash and equality must agree).
  explicit Dictionary(Hash hash, Eq eq = Eq()) : table_(std::move(hash), std::move(eq)) {}
  // Adds the pairs in order; a repeated key throws DuplicateKey.
  Dictionary(std::initializer_list<value_type> pairs) {
    table_.Reserve(static_cast<int32_t>(pairs.size()));
    for (const auto& kv : pairs) Add(kv.first, kv.second);
  }

  [[nodiscard]] int32_t Count() const noexcept { return table_.Count(); }
  [[nodiscard]] bool Empty() const noexcept { return table_.Count() == 0; }

  // Adds a new pair; throws DuplicateKey("... Key: <key text>") when the key is present.
  template <class KK = K, class VV = V>
  void Add(KK&& key, VV&& value) {
    bool inserted;
    table_.FindOrInsert(key, inserted, std::forward<KK>(key), std::forward<VV>(value));
    if (!inserted) throw DuplicateKey(detail::AnyKeyText<K>(key));
  }
  // Adds when absent; false (and no change) when present.
  template <class KK = K, class VV = V>
  bool TryAdd(KK&& key, VV&& value) {
    bool inserted;
    table_.FindOrInsert(key, inserted, std::forward<KK>(key), std::forward<VV>(value));
    return inserted;
  }
  // Insert or set (the indexer's write).
  template <class VV = V>
  V& Set(const K& key, VV&& value) {
    bool inserted;
    const int32_t i = table_.FindOrInsert(key, inserted, key, std::forward<VV>(value));
    if (!inserted) {
      table_.At(i).second = std::forward<VV>(value);
      table_.Touch();
    }
    return table_.At(i).second;
  }
  // Inserts a value-initialised entry when absent; returns the value either way.
  V& GetOrAdd(const K& key) {
    bool inserted;
    const int32_t i = table_.FindOrInsert(key, inserted, std::piecewise_construct, std::forward_as_tuple(key),
                                          std::forward_as_tuple());
    return table_.At(i).second;
  }

  // The value of a present key; throws KeyNotFound otherwise.
  [[nodiscard]] V& At(const K& key) {
    const int32_t i = table_.Find(key);
    if (i < 0) throw KeyNotFound();
    return table_.At(i).second;
  }
  [[nodiscard]] const V& At(const K& key) const {
    const int32_t i = table_.Find(key);
    if (i < 0) throw KeyNotFound();
    return table_.At(i).second;
  }

  // The indexer: `d[k] = v` inserts or sets; reading `d[k]` (conversion, `->`, built-in
  // compound operators such as += or ++) needs the key present and throws KeyNotFound.
  // The result is a temporary tied to `key`: use it in the same expression, do not keep it.
  class Indexer {
   public:
    Indexer(const Indexer&) = delete;
    V& operator=(const V& value) && { return dict_.Set(key_, value); }
    V& operator=(V&& value) && { return dict_.Set(key_, std::move(value)); }
    template <class VV>
    requires(std::is_assignable_v<V&, VV&&> && !std::is_same_v<std::remove_cvref_t<VV>, V> &&
             !std::is_same_v<std::remove_cvref_t<VV>, Indexer>) V&
    operator=(VV&& value) && {
      return dict_.Set(key_, std::forward<VV>(value));
    }
    // d[a] = d[b]: the value is copied first, since the write may move the entries.
    V& operator=(Indexer&& other) && { return dict_.Set(key_, V(std::move(other).Get())); }
    operator V&() && { return dict_.At(key_); }
    V* operator->() && { return &dict_.At(key_); }
    [[nodiscard]] V& Get() && { return dict_.At(key_); }
    template <class U>
    friend bool operator==(Indexer&& a, const U& b) {
      return a.dict_.At(a.key_) == b;
    }

   private:
    friend class Dictionary;
    Indexer(Dictionary& dict, const K& key) : dict_(dict), key_(key) {}
    Dictionary& dict_;
    const K& key_;
  };
  [[nodiscard]] Indexer operator[](const K& key) { return Indexer(*this, key); }
  [[nodiscard]] const V& operator[](const K& key) const { return At(key); }

  // The runtime's TryGetValue: copies the value into `value` when present.
  bool TryGetValue(const K& key, V& value) const {
    const int32_t i = table_.Find(key);
    if (i < 0) {
      value = V();
      return false;
    }
    value = table_.At(i).second;
    return true;
  }
  // Pointer to the value, or nullptr when absent (no copy).
  [[nodiscard]] V* Find(const K& key) {
    const int32_t i = table_.Find(key);
    return i < 0 ? nullptr : &table_.At(i).second;
  }
  [[nodiscard]] const V* Find(const K& key) const {
    const int32_t i = table_.Find(key);
    return i < 0 ? nullptr : &table_.At(i).second;
  }
  [[nodiscard]] bool ContainsKey(const K& key) const { return table_.Find(key) >= 0; }
  // Linear search in enumeration order.
  [[nodiscard]] bool ContainsValue(const V& value) const {
    for (const auto& kv : *this)
      if (kv.second == value) return true;
    return false;
  }

  bool Remove(const K& key) { return table_.Remove(key); }
  // Removes and moves the value out.
  bool Remove(const K& key, V& value) { return table_.Remove(key, &value); }
  void Clear() noexcept { table_.Clear(); }
  void EnsureCapacity(int32_t capacity) { table_.Reserve(capacity); }

  [[nodiscard]] iterator begin() { return iterator(&table_, 0); }
  [[nodiscard]] iterator end() { return iterator(nullptr, table_.SlotCount()); }
  [[nodiscard]] const_iterator begin() const { return const_iterator(&table_, 0); }
  [[nodiscard]] const_iterator end() const { return const_iterator(nullptr, table_.SlotCount()); }

  // Views over the keys and the values, in enumeration order (no copies).
  template <class Ref, bool IsKey>
  class View {
   public:
    class It {
     public:
      using It0 = std::conditional_t<std::is_const_v<std::remove_reference_t<Ref>> || IsKey, const_iterator,
                                     iterator>;
      explicit It(It0 it) : it_(it) {}
      Ref operator*() const {
        if constexpr (IsKey)
          return it_->first;
        else
          return it_->second;
      }
      It& operator++() {
        ++it_;
        return *this;
      }
      friend bool operator==(const It& a, const It& b) { return a.it_ == b.it_; }

     private:
      It0 it_;
    };
    using DictRef =
        std::conditional_t<std::is_same_v<typename It::It0, iterator>, Dictionary&, const Dictionary&>;
    explicit View(DictRef d) : d_(d) {}
    [[nodiscard]] It begin() const { return It(d_.begin()); }
    [[nodiscard]] It end() const { return It(d_.end()); }
    [[nodiscard]] int32_t Count() const { return d_.Count(); }

   private:
    DictRef d_;
  };
  [[nodiscard]] View<const K&, true> Keys() const { return View<const K&, true>(*this); }
  [[nodiscard]] View<V&, false> Values() { return View<V&, false>(*this); }
  [[nodiscard]] View<const V&, false> Values() const { return View<const V&, false>(*this); }

  // Raw slot access for reflection: slots 0..SlotCount()-1, nullptr for a freed slot.
  [[nodiscard]] int32_t SlotCount() const noexcept { return table_.SlotCount(); }
  [[nodiscard]] value_type* SlotAt(int32_t i) noexcept { return table_.IsUsed(i) ? &table_.At(i) : nullptr; }
  [[nodiscard]] const value_type* SlotAt(int32_t i) const noexcept {
    return table_.IsUsed(i) ? &table_.At(i) : nullptr;
  }

 private:
  Table table_;
};

}  // namespace eng
