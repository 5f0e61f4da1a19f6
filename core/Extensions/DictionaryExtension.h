#pragma once
// Helpers over eng::Dictionary: add only when absent, add or replace, chain callbacks under
// one key, merge with a collision policy, search values or entries, and the element with the
// largest key of any sequence. Walks go in the dictionary's own enumeration order. Where an
// absent source is the argument-null error naming "source", a pointer overload raises it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/Box.h"
#include "engine/text/Culture.h"

namespace vexa::DictionaryExtension {

// What a merge does with a pair whose key is already present.
enum class OnKeyCollision : int32_t {
  Ignore = 0,     // skipped; the earlier value stays
  Overwrite = 1,  // replaces the stored value
};

// --- adding and setting ---

template <typename K, typename V, typename KK, typename VV>
void AddOrSkip(eng::Dictionary<K, V>& dictionary, KK&& key, VV&& value) {
  dictionary.TryAdd(std::forward<KK>(key), std::forward<VV>(value));
}

template <typename K, typename V, typename VV>
void Set(eng::Dictionary<K, V>& dictionary, const K& key, VV&& value) {
  dictionary.Set(key, std::forward<VV>(value));
}

// On a dictionary of callbacks: a present key's callback becomes the chain of the stored one
// followed by `value`. Callbacks that combine themselves (eng::MulticastDelegate) do so;
// std::function callbacks are chained in a new function.
template <typename K, typename D>
void AddOrCombine(eng::Dictionary<K, D>& dictionary, const K& key, D value) {
  D* stored = dictionary.Find(key);
  if (!stored) {
    dictionary.Add(key, std::move(value));
    return;
  }
  if constexpr (requires { *stored = *stored + value; }) {
    *stored = *stored + value;
  } else {
    if (!*stored) {
      *stored = std::move(value);
    } else if (value) {
      *stored = [first = std::move(*stored), second = std::move(value)] {
        first();
        second();
      };
    }
  }
}

template <typename K, typename V>
void Deconstruct(const std::pair<K, V>& tuple, K& key, V& value) {
  key = tuple.first;
  value = tuple.second;
}

// --- merging ---

namespace detail {
template <typename K, typename V>
[[nodiscard]] eng::Dictionary<K, V> CopyInOrder(const eng::Dictionary<K, V>& dictionary) {
  eng::Dictionary<K, V> result;
  result.EnsureCapacity(dictionary.Count());
  for (const auto& [key, value] : dictionary) result.Add(key, value);
  return result;
}

template <typename K, typename V, typename Pairs>
void Merge(eng::Dictionary<K, V>& result, const Pairs& pairs, OnKeyCollision onCollision) {
  for (const auto& pair : pairs) {
    if (!result.ContainsKey(pair.first)) {
      result.Add(pair.first, pair.second);
    } else if (onCollision == OnKeyCollision::Overwrite) {
      result.Set(pair.first, pair.second);
    }
  }
}
}  // namespace detail

// A new dictionary: `dictionary`'s entries in enumeration order, then each pair in order,
// colliding keys (with the dictionary or with each other) handled by `onCollision`.
template <typename K, typename V>
[[nodiscard]] eng::Dictionary<K, V> Append(const eng::Dictionary<K, V>& dictionary,
                                           OnKeyCollision onCollision,
                                           std::initializer_list<std::pair<K, V>> pairs) {
  eng::Dictionary<K, V> result = detail::CopyInOrder(dictionary);
  detail::Merge(result, pairs, onCollision);
  return result;
}
template <typename K, typename V>
[[nodiscard]] eng::Dictionary<K, V> Append(const eng::Dictionary<K, V>& dictionary,
                                           OnKeyCollision onCollision,
                                           const std::vector<std::pair<K, V>>& pairs) {
  eng::Dictionary<K, V> result = detail::CopyInOrder(dictionary);
  detail::Merge(result, pairs, onCollision);
  return result;
}
template <typename K, typename V>
[[nodiscard]] eng::Dictionary<K, V> Append(const eng::Dictionary<K, V>& dictionary,
                                           std::initializer_list<std::pair<K, V>> pairs) {
  return Append(dictionary, OnKeyCollision::Ignore, pairs);
}

// The same with the entries of `addDict`, in its enumeration order, as the pairs.
template <typename K, typename V, typename H, typename E>
[[nodiscard]] eng::Dictionary<K, V> Append(const eng::Dictionary<K, V>& dictionary,
                                           const eng::Dictionary<K, V, H, E>& addDict,
                                           OnKeyCollision onCollision = OnKeyCollision::Ignore) {
  eng::Dictionary<K, V> result = detail::CopyInOrder(dictionary);
  detail::Merge(result, addDict, onCollision);
  return result;
}

// --- searching values ---

template <typename K, typename V, typename Pred>
requires std::is_invocable_r_v<bool, Pred&, const V&>
[[nodiscard]] bool AnyValue(const eng::Dictionary<K, V>& dictionary, Pred&& match) {
  for (const auto& entry : dictionary) {
    if (match(entry.second)) return true;
  }
  return false;
}

// The first value that matches; the default value when none.
template <typename K, typename V, typename Pred>
requires std::is_invocable_r_v<bool, Pred&, const V&>
[[nodiscard]] V FindValue(const eng::Dictionary<K, V>& dictionary, Pred&& match) {
  for (const auto& entry : dictionary) {
    if (match(entry.second)) return entry.second;
  }
  return V{};
}

// Every value that matches, in enumeration order. `match` takes a value; the overload whose
// predicate takes the whole entry (key and value) is picked when it does not.
template <typename K, typename V, typename Pred>
[[nodiscard]] std::vector<V> FindAllValue(const eng::Dictionary<K, V>& dictionary, Pred&& match) {
  std::vector<V> values;
  for (const auto& entry : dictionary) {
    bool matches;
    if constexpr (std::is_invocable_r_v<bool, Pred&, const V&>) {
      matches = match(entry.second);
    } else {
      matches = match(entry);
    }
    if (matches) values.push_back(entry.second);
  }
  return values;
}
template <typename K, typename V, typename Pred>
[[nodiscard]] std::vector<V> FindAllValue(const eng::Dictionary<K, V>* dict, Pred&& condition) {
  if (!dict) throw eng::ArgumentNull("source");
  return FindAllValue(*dict, condition);
}

// A new dictionary of the entries that satisfy `condition` (a predicate on the entry).
template <typename K, typename V, typename Pred>
[[nodiscard]] eng::Dictionary<K, V> FindAll(const eng::Dictionary<K, V>& dict, Pred&& condition) {
  eng::Dictionary<K, V> result;
  for (const auto& entry : dict) {
    if (condition(entry)) result.Set(entry.first, entry.second);
  }
  return result;
}
template <typename K, typename V, typename Pred>
[[nodiscard]] eng::Dictionary<K, V> FindAll(const eng::Dictionary<K, V>* dict, Pred&& condition) {
  if (!dict) throw eng::ArgumentNull("source");
  return FindAll(*dict, condition);
}

// --- the element with the largest key ---

namespace detail {
template <typename U>
[[nodiscard]] bool KeyGreater(const U& candidate, const U& best) {
  if constexpr (requires { candidate.CompareTo(best); }) {
    return candidate.CompareTo(best) >= 1;
  } else {
    return best < candidate;
  }
}
}  // namespace detail

// The first element whose selected key is the greatest (the selector runs once per element);
// the default value for an empty sequence.
template <typename Sequence, typename Selector>
[[nodiscard]] auto Max(const Sequence& source, Selector&& selector) {
  using T = std::remove_cvref_t<decltype(*std::begin(source))>;
  using U = std::decay_t<std::invoke_result_t<Selector&, const T&>>;
  auto it = std::begin(source);
  const auto end = std::end(source);
  if (it == end) return T{};
  T best = *it;
  U bestKey = selector(best);
  for (++it; it != end; ++it) {
    U key = selector(*it);
    if (detail::KeyGreater(key, bestKey)) {
      best = *it;
      bestKey = std::move(key);
    }
  }
  return best;
}
template <typename Sequence, typename Selector>
[[nodiscard]] auto Max(const Sequence* source, Selector&& selector) {
  if (!source) throw eng::ArgumentNull("source");
  return Max(*source, selector);
}

// --- options ---

// Options: text keys to untyped values (any value, or none).
using Options = eng::Dictionary<std::string, eng::Box>;

namespace detail {
// The stored value, or nullptr for "null" (a key absent from `options` without defaults).
[[nodiscard]] const eng::Box* FindBaseObject(const Options& options, const std::string& key,
                                             const Options* defaultOptions);
}  // namespace detail

// The value under `key` in `options` when present there (even none); else none without
// `defaultOptions`; else the value under `key` there, a missing key being KeyNotFound.
[[nodiscard]] eng::Box GetBaseObject(const Options& options, const std::string& key,
                                     const Options* defaultOptions = nullptr);

// GetBaseObject unboxed to T: none gives T's default value; a value of another type is the
// invalid-cast error.
template <typename T>
[[nodiscard]] T GetTypeArg(const Options& options, const std::string& key,
                           const Options* defaultOptions = nullptr) {
  const eng::Box* value = detail::FindBaseObject(options, key, defaultOptions);
  if (!value || !value->HasValue()) return T{};
  return value->As<T>();
}

// One log line per entry, in enumeration order: the key, a blank, the value's text (nothing
// for none).
void PrintDictionary(const Options& dict);

// The text form of a boxed value: numbers, booleans, texts and enum names as the runtime
// prints them, "" for none, else the value's type name. Floats and doubles in the invariant
// form (the compact JSON's), or in `culture`'s with the second form, as runtime texts are.
[[nodiscard]] std::string BoxText(const eng::Box& value);
[[nodiscard]] std::string BoxText(const eng::Box& value, const eng::Culture& culture);

}  // namespace vexa::DictionaryExtension
