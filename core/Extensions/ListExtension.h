#pragma once
// Stateless helpers over growable lists (std::vector). The list must be present unless a
// pointer overload says what an absent one gives; counts are read once when an operation
// starts, and callbacks must not add or remove elements of the list being walked. An index
// outside the list is the list's argument-out-of-range error. Random draws use the engine's
// shared source; an integer draw (min, max) excludes max.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Extensions/ExtensionSupport.h"
#include "engine/containers/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace vexa::ListExtension {

// --- searching and testing ---

template <typename T, typename Pred>
[[nodiscard]] bool Any(const std::vector<T>& list, Pred&& match) {
  for (const T& e : list) {
    if (match(e)) return true;
  }
  return false;
}

template <typename T, typename Pred>
[[nodiscard]] bool All(const std::vector<T>& list, Pred&& match) {
  for (const T& e : list) {
    if (!match(e)) return false;
  }
  return true;
}

// Whether an element at `index` or after matches.
template <typename T, typename Pred>
[[nodiscard]] bool Contains(const std::vector<T>& list, Pred&& match, int32_t index = 0) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = index; i < count; ++i) {
    if (match(detail::ListAt(list, i))) return true;
  }
  return false;
}

template <typename T, typename Pred>
[[nodiscard]] int32_t Count(const std::vector<T>& list, Pred&& match) {
  int32_t count = 0;
  for (const T& e : list) {
    if (match(e)) ++count;
  }
  return count;
}

// The first match at `index` or after; the default value when none.
template <typename T, typename Pred>
[[nodiscard]] T Find(const std::vector<T>& list, Pred&& match, int32_t index = 0) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = index; i < count; ++i) {
    const T& e = detail::ListAt(list, i);
    if (match(e)) return e;
  }
  return T{};
}

template <typename T, typename Pred>
[[nodiscard]] T FindOr(const std::vector<T>& list, Pred&& match, T defaultValue) {
  for (const T& e : list) {
    if (match(e)) return e;
  }
  return defaultValue;
}

// The first match; raises "No element!" when none.
template <typename T, typename Pred>
[[nodiscard]] T First(const std::vector<T>& list, Pred&& match) {
  for (const T& e : list) {
    if (match(e)) return e;
  }
  throw eng::Exception("No element!");
}

template <typename T, typename Pred>
bool TryGetValue(const std::vector<T>& list, Pred&& predicate, T& value) {
  value = T{};
  for (const T& e : list) {
    if (predicate(e)) {
      value = e;
      return true;
    }
  }
  return false;
}

// `returnIfNotFound` (0 by default, like a match at 0) when nothing matches.
template <typename T, typename Pred>
[[nodiscard]] int32_t FindIndexOr(const std::vector<T>& list, Pred&& match, int32_t returnIfNotFound = 0) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = 0; i < count; ++i) {
    if (match(list[static_cast<size_t>(i)])) return i;
  }
  return returnIfNotFound;
}

template <typename T, typename Pred>
[[nodiscard]] std::vector<int32_t> FindAllIndex(const std::vector<T>& list, Pred&& match) {
  std::vector<int32_t> indexes;
  const int32_t count = detail::Count32(list);
  for (int32_t i = 0; i < count; ++i) {
    if (match(list[static_cast<size_t>(i)])) indexes.push_back(i);
  }
  return indexes;
}

// `match(invoker, element)`: the caller's context travels as an argument, not in a capture.
template <typename T, typename W, typename Pred>
[[nodiscard]] int32_t FindIndexNonAlloc(const std::vector<T>& list, Pred&& match, const W& invoker) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = 0; i < count; ++i) {
    if (match(invoker, list[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

template <typename T, typename W, typename Pred>
[[nodiscard]] bool ExistsNonAlloc(const std::vector<T>& list, Pred&& match, const W& invoker) {
  return FindIndexNonAlloc(list, match, invoker) != -1;
}

// --- looking from the back ---

template <typename T>
[[nodiscard]] T LastOrDefault(const std::vector<T>& list) {
  return list.empty() ? T{} : list.back();
}

template <typename T, typename Pred>
[[nodiscard]] T LastOrDefault(const std::vector<T>& list, Pred&& predicate) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (predicate(*it)) return *it;
  }
  return T{};
}

template <typename T>
[[nodiscard]] T LastOr(const std::vector<T>& list, T def) {
  return list.empty() ? def : list.back();
}

// Scanning from the last element down, the first that does NOT match.
template <typename T, typename Pred>
[[nodiscard]] T LastExcept(const std::vector<T>& list, Pred&& match) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!match(*it)) return *it;
  }
  return T{};
}

// --- acting on elements ---

template <typename T, typename Pred, typename Action>
void InvokeAll(std::vector<T>& list, Pred&& predicate, Action&& action) {
  const int32_t count = detail::Count32(list);
  for (int32_t i = 0; i < count; ++i) {
    if (predicate(detail::ListAt(list, i))) action(detail::ListAt(list, i));
  }
}

// InvokeAll, then removes every element the predicate accepts (asking it a second time).
template <typename T, typename Pred, typename Action>
void InvokeAndRemoveAll(std::vector<T>& list, Pred&& predicate, Action&& action) {
  InvokeAll(list, predicate, action);
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!predicate(list[i])) {
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

// --- projections ---

template <typename T, typename Converter,
          typename W = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] std::vector<W> Select(const std::vector<T>& list, Converter&& converter) {
  std::vector<W> result;
  result.reserve(list.size());
  for (const T& e : list) result.push_back(converter(e));
  return result;
}

// Fills `buffer` (cleared first) with the converted values that are not null, and returns it.
template <typename T, typename Converter, typename W>
std::vector<W>& SelectNotNull(const std::vector<T>& list, Converter&& converter, std::vector<W>& buffer) {
  buffer.clear();
  for (const T& e : list) {
    W value = converter(e);
    if (!detail::IsNull(value)) buffer.push_back(std::move(value));
  }
  return buffer;
}
template <typename T, typename Converter,
          typename W = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] std::vector<W> SelectNotNull(const std::vector<T>& list, Converter&& converter) {
  std::vector<W> result;
  SelectNotNull(list, converter, result);
  return result;
}

// Converted values in first-seen order, each once (== on the converted type).
template <typename T, typename Converter,
          typename W = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] std::vector<W> SelectDistinct(const std::vector<T>& list, Converter&& converter) {
  std::vector<W> result;
  for (const T& e : list) {
    W value = converter(e);
    if (std::find(result.begin(), result.end(), value) == result.end()) result.push_back(std::move(value));
  }
  return result;
}

// The first element of each distinct converted value, in order.
template <typename T, typename Converter,
          typename W = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] std::vector<T> SelectDistinctValues(const std::vector<T>& list, Converter&& converter) {
  std::vector<W> seen;
  std::vector<T> result;
  for (const T& e : list) {
    W value = converter(e);
    if (std::find(seen.begin(), seen.end(), value) == seen.end()) {
      seen.push_back(std::move(value));
      result.push_back(e);
    }
  }
  return result;
}

// --- maxima, sums and averages ---

// The greatest converted value (int, long or float converter); -1 for an absent or empty list.
template <typename T, typename Converter,
          typename R = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] R Max(const std::vector<T>* list, Converter&& converter) {
  if (!list || list->empty()) return R(-1);
  R best = converter(list->front());
  for (size_t i = 1; i < list->size(); ++i) {
    const R value = converter((*list)[i]);
    if (value > best) best = value;
  }
  return best;
}
template <typename T, typename Converter,
          typename R = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] R Max(const std::vector<T>& list, Converter&& converter) { return Max(&list, converter); }

// The element with the greatest converted value, the first of equal ones; a one-element list
// gives its element without calling the converter; the default value for an absent or empty list.
template <typename T, typename Converter,
          typename R = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] T MaxValue(const std::vector<T>* list, Converter&& converter) {
  if (!list || list->empty()) return T{};
  if (list->size() == 1) return list->front();
  size_t best = 0;
  R bestValue = converter(list->front());
  for (size_t i = 1; i < list->size(); ++i) {
    const R value = converter((*list)[i]);
    if (value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  return (*list)[best];
}
template <typename T, typename Converter,
          typename R = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] T MaxValue(const std::vector<T>& list, Converter&& converter) {
  return MaxValue(&list, converter);
}

[[nodiscard]] inline int32_t Sum(const std::vector<int32_t>& list) {
  int32_t sum = 0;
  for (int32_t v : list) sum = detail::AddWrapping(sum, v);
  return sum;
}

// The sum of the converted values (int, long, float or a time span), from zero.
template <typename T, typename Converter,
          typename R = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] R Sum(const std::vector<T>& list, Converter&& converter) {
  R sum{};
  for (const T& e : list) sum = detail::AddWrapping<R>(sum, converter(e));
  return sum;
}

// -1 for an absent or empty list; one element gives its value; else the float sum / count.
template <typename T, typename Converter>
[[nodiscard]] float Average(const std::vector<T>* list, Converter&& converter) {
  if (!list || list->empty()) return -1.f;
  if (list->size() == 1) return static_cast<float>(converter(list->front()));
  float sum = 0.f;
  for (const T& e : *list) sum += static_cast<float>(converter(e));
  return sum / static_cast<float>(list->size());
}
template <typename T, typename Converter>
[[nodiscard]] float Average(const std::vector<T>& list, Converter&& converter) {
  return Average(&list, converter);
}

// --- random picks ---

// Over any indexable sequence: the element at a uniformly drawn index; the default value for
// an absent or empty one, drawing nothing.
template <typename Sequence, typename T = std::decay_t<decltype(std::declval<const Sequence&>()[0])>>
[[nodiscard]] T Random(const Sequence* list) {
  if (!list || list->size() == 0) return T{};
  return (*list)[static_cast<size_t>(eng::Random::Shared().Range(0, detail::Count32(*list)))];
}
template <typename Sequence, typename T = std::decay_t<decltype(std::declval<const Sequence&>()[0])>>
requires(!std::is_pointer_v<Sequence>) [[nodiscard]] T Random(const Sequence& list) { return Random(&list); }

// -1 for an absent or empty list; otherwise draw(startIndex, count).
template <typename T>
[[nodiscard]] int32_t RandomIndex(const std::vector<T>* list, int32_t startIndex = 0) {
  if (!list || list->empty()) return -1;
  return eng::Random::Shared().Range(startIndex, detail::Count32(*list));
}
template <typename T>
[[nodiscard]] int32_t RandomIndex(const std::vector<T>& list, int32_t startIndex = 0) {
  return RandomIndex(&list, startIndex);
}

// Draws elements until one is not rejected by `predicate`. The predicate is taken as a
// function of the element: once every index has been drawn and rejected the draws stop and
// the result is the default value (as for an empty list, which draws nothing).
template <typename T, typename Pred>
[[nodiscard]] T RandomExcept(const std::vector<T>& list, Pred&& predicate) {
  const int32_t count = detail::Count32(list);
  if (count == 0) return T{};
  constexpr int32_t kInlineBits = 1024;
  std::array<uint64_t, kInlineBits / 64> inlineRejected{};
  std::vector<uint64_t> heapRejected;  // only for long lists, and only once a draw was rejected
  uint64_t* rejected = inlineRejected.data();
  int32_t rejectedCount = 0;
  eng::Random& random = eng::Random::Shared();
  while (true) {
    const int32_t index = random.Range(0, count);
    const T& element = list[static_cast<size_t>(index)];
    if (!predicate(element)) return element;
    if (count > kInlineBits && heapRejected.empty()) {
      heapRejected.resize(static_cast<size_t>(count + 63) / 64);
      rejected = heapRejected.data();
    }
    uint64_t& word = rejected[index / 64];
    const uint64_t bit = uint64_t{1} << (index % 64);
    if ((word & bit) == 0) {
      word |= bit;
      if (++rejectedCount == count) return T{};
    }
  }
}

// The weighted walk over the list (see ArrayUtilityVexa::RandomIndexByWeight): the default
// value, or -1, when it finds nothing (all weights 0).
template <typename T, typename WeightSelector>
[[nodiscard]] int32_t RandomIndexByWeight(const std::vector<T>& list, WeightSelector&& weightSelector) {
  return detail::WeightedWalk(list, weightSelector, Sum(list, weightSelector));
}
[[nodiscard]] inline int32_t RandomIndexByWeight(const std::vector<int32_t>& sequence) {
  return detail::WeightedWalk(
      sequence, [](int32_t w) { return w; }, Sum(sequence));
}
template <typename T, typename WeightSelector>
[[nodiscard]] T RandomElementByWeight(const std::vector<T>& list, WeightSelector&& weightSelector) {
  const int32_t index = RandomIndexByWeight(list, weightSelector);
  return index == -1 ? T{} : list[static_cast<size_t>(index)];
}

// One of the elements of highest priority, uniformly (one draw over their count); the default
// value for an empty list. Allocates nothing: the candidates are counted, then the drawn one
// is found by a second walk.
template <typename T, typename PrioritySelector>
[[nodiscard]] T RandomByMaxPriority(const std::vector<T>& sequence, PrioritySelector&& prioritySelector) {
  const int32_t best = Max(sequence, [&](const T& e) { return static_cast<int32_t>(prioritySelector(e)); });
  int32_t candidates = 0;
  for (const T& e : sequence) {
    if (static_cast<int32_t>(prioritySelector(e)) == best) ++candidates;
  }
  if (candidates == 0) return T{};
  int32_t pick = eng::Random::Shared().Range(0, candidates);
  for (const T& e : sequence) {
    if (static_cast<int32_t>(prioritySelector(e)) == best && pick-- == 0) return e;
  }
  return T{};
}

// --- changing the list ---

// Removes the last `removeCount` elements; clears the list when that is all of them.
template <typename T>
void RemoveLast(std::vector<T>& list, int32_t removeCount = 1) {
  const int32_t count = detail::Count32(list);
  if (removeCount >= count) {
    list.clear();
  } else if (removeCount == 1) {
    list.pop_back();
  } else {
    if (removeCount < 0) throw eng::ArgumentOutOfRange("count", "Non-negative number required.");
    list.erase(list.end() - removeCount, list.end());
  }
}

// A copy without the last `skipCount` elements; empty when nothing would be left.
template <typename T>
[[nodiscard]] std::vector<T> WithoutLast(const std::vector<T>& list, int32_t skipCount = 1) {
  const int32_t count = detail::Count32(list);
  if (count <= skipCount) return {};
  if (skipCount < 0)
    throw eng::ArgumentError(
        "Offset and length were out of bounds for the array or count is greater than the number of elements "
        "from index to the end of the source collection.");
  return std::vector<T>(list.begin(), list.end() - skipCount);
}

template <typename T>
void Swap(std::vector<T>& list, int32_t first, int32_t second) {
  detail::ListAt(list, first);
  detail::ListAt(list, second);
  std::swap(list[static_cast<size_t>(first)], list[static_cast<size_t>(second)]);
}

// `swapcount` random exchanges over [startIndex, count); below 1 (the default) nothing moves.
template <typename T>
void Randomize(std::vector<T>& list, int32_t swapcount = 0, int32_t startIndex = 0) {
  const int32_t count = detail::Count32(list);
  eng::Random& random = eng::Random::Shared();
  for (int32_t n = 0; n < swapcount; ++n) {
    const int32_t i = random.Range(startIndex, count);
    const int32_t j = random.Range(startIndex, count);
    Swap(list, i, j);
  }
}

// False, and no change, when an equal element is present; else appends the item.
template <typename T>
bool TryAdd(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}

template <typename T, typename Pred>
bool TryAdd(std::vector<T>& list, const T& item, Pred&& match) {
  for (const T& e : list) {
    if (match(e)) return false;
  }
  list.push_back(item);
  return true;
}

// A stable insertion sort of `keys` that moves the elements of `values` along, so pairs stay
// aligned. The comparer is an object with Compare(a, b) or a function; `values` must hold at
// least as many elements as `keys`.
template <typename K, typename V, typename Comparer>
void Sort(std::vector<K>& keys, std::vector<V>& values, const Comparer& comparer) {
  const int32_t n = detail::Count32(keys);
  if (n < 2) return;
  for (int32_t i = 1; i < n; ++i) {
    K k = keys[static_cast<size_t>(i)];
    V v = detail::ListAt(values, i);
    int32_t j = i;
    while (j > 0 && detail::CompareWith(comparer, keys[static_cast<size_t>(j - 1)], k) > 0) {
      keys[static_cast<size_t>(j)] = std::move(keys[static_cast<size_t>(j - 1)]);
      values[static_cast<size_t>(j)] = std::move(values[static_cast<size_t>(j - 1)]);
      --j;
    }
    keys[static_cast<size_t>(j)] = std::move(k);
    values[static_cast<size_t>(j)] = std::move(v);
  }
}

// --- conversions ---

template <typename T>
[[nodiscard]] std::vector<T> ToArray(const std::vector<T>& list) {
  return std::vector<T>(list.begin(), list.end());
}

// Every element under the key `keyConverter(e)`, in order; a key produced twice is the
// dictionary's duplicate-key error.
template <typename T, typename Converter,
          typename W = std::decay_t<std::invoke_result_t<Converter&, const T&>>>
[[nodiscard]] eng::Dictionary<W, T> ToDictionary(const std::vector<T>& list, Converter&& keyConverter) {
  eng::Dictionary<W, T> dictionary;
  for (const T& e : list) dictionary.Add(keyConverter(e), e);
  return dictionary;
}

// "null" for an absent list, "[]" for an empty one, else the elements' texts joined by
// `separator` with nothing around them.
template <typename T>
[[nodiscard]] std::string ToStringFull(const std::vector<T>* list, std::string_view separator = ", ") {
  if (!list) return "null";
  if (list->empty()) return "[]";
  std::string text;
  for (size_t i = 0; i < list->size(); ++i) {
    if (i > 0) text += separator;
    text += detail::ElementText((*list)[i]);
  }
  return text;
}
template <typename T>
[[nodiscard]] std::string ToStringFull(const std::vector<T>& list, std::string_view separator = ", ") {
  return ToStringFull(&list, separator);
}

}  // namespace vexa::ListExtension
