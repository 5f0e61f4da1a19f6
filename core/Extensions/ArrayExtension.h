#pragma once
// Stateless helpers over fixed-size arrays (std::vector). Where an absent array has a result
// of its own (LengthSafe, ToStringFull, Max, RandomIndex, ...) a pointer overload takes it;
// every other helper takes the array by reference. Index arguments must not be negative: a
// negative one is the array's index-out-of-range error when the array is read. Random draws
// use the engine's shared source; an integer draw (min, max) excludes max and gives min when
// the two are equal.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Extensions/ExtensionSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

namespace vexa::ArrayUtilityVexa {

// --- searching and testing ---

template <typename T>
[[nodiscard]] T FirstOrDefault(const std::vector<T>* array) {
  return array && !array->empty() ? array->front() : T{};
}
template <typename T>
[[nodiscard]] T FirstOrDefault(const std::vector<T>& array) {
  return FirstOrDefault(&array);
}

// The first match at `startIndex` or after; the default value when none.
template <typename T, typename Pred>
[[nodiscard]] T FirstOrDefault(const std::vector<T>& array, Pred&& predicate, int32_t startIndex = 0) {
  for (int32_t i = startIndex; i < detail::Count32(array); ++i) {
    const T& element = detail::ArrayAt(array, i);
    if (predicate(element)) return element;
  }
  return T{};
}

template <typename T, typename Pred>
[[nodiscard]] T Find(const std::vector<T>& array, Pred&& predicate, int32_t startIndex = 0) {
  return FirstOrDefault(array, predicate, startIndex);
}

// The element right after the first match at `startIndex` or after (the last element has no
// successor and is not tested).
template <typename T, typename Pred>
[[nodiscard]] T FindNext(const std::vector<T>& array, Pred&& predicate, int32_t startIndex = 0) {
  for (int32_t i = startIndex; i < detail::Count32(array) - 1; ++i) {
    if (predicate(detail::ArrayAt(array, i))) return array[static_cast<size_t>(i + 1)];
  }
  return T{};
}

template <typename T, typename Pred>
[[nodiscard]] int32_t FindIndex(const std::vector<T>& array, Pred&& match, int32_t index = 0) {
  for (int32_t i = index; i < detail::Count32(array); ++i) {
    if (match(detail::ArrayAt(array, i))) return i;
  }
  return -1;
}

template <typename T, typename Pred>
[[nodiscard]] std::vector<T> FindAll(const std::vector<T>& array, Pred&& match, int32_t index = 0) {
  std::vector<T> result;
  for (int32_t i = index; i < detail::Count32(array); ++i) {
    const T& element = detail::ArrayAt(array, i);
    if (match(element)) result.push_back(element);
  }
  return result;
}

template <typename T>
[[nodiscard]] T LastOrDefault(const std::vector<T>& array) {
  return array.empty() ? T{} : array.back();
}

// Scanning from the last element down, the first match.
template <typename T, typename Pred>
[[nodiscard]] T LastOrDefault(const std::vector<T>& array, Pred&& predicate) {
  for (auto it = array.rbegin(); it != array.rend(); ++it) {
    if (predicate(*it)) return *it;
  }
  return T{};
}

// Element equality (==): value equality for values, the type's own rule otherwise (callbacks:
// the same target and function). An absent entry simply does not match.
template <typename T, typename E>
[[nodiscard]] bool Contains(const std::vector<T>& array, const E& element) {
  for (const T& e : array) {
    if (e == element) return true;
  }
  return false;
}

template <typename T, typename Pred>
[[nodiscard]] bool Any(const std::vector<T>& array, Pred&& match) {
  for (const T& e : array) {
    if (match(e)) return true;
  }
  return false;
}

template <typename T, typename Pred>
[[nodiscard]] bool All(const std::vector<T>& array, Pred&& predicate) {
  for (const T& e : array) {
    if (!predicate(e)) return false;
  }
  return true;
}

template <typename T, typename Pred>
[[nodiscard]] int32_t Count(const std::vector<T>& array, Pred&& predicate) {
  int32_t count = 0;
  for (const T& e : array) {
    if (predicate(e)) ++count;
  }
  return count;
}

// 0 for an absent array.
template <typename T>
[[nodiscard]] int32_t LengthSafe(const std::vector<T>* sourceArray) {
  return sourceArray ? detail::Count32(*sourceArray) : 0;
}
template <typename T>
[[nodiscard]] int32_t LengthSafe(const std::vector<T>& sourceArray) {
  return detail::Count32(sourceArray);
}

// --- building and changing arrays ---

// A new array: `target`'s elements, then `item`. `target` is not changed.
template <typename T>
[[nodiscard]] std::vector<T> Add(const std::vector<T>& target, T item) {
  std::vector<T> result;
  result.reserve(target.size() + 1);
  result.insert(result.end(), target.begin(), target.end());
  result.push_back(std::move(item));
  return result;
}

template <typename T>
[[nodiscard]] std::vector<T> CreateNewWithDefault(int32_t length, const T& defaultValue) {
  if (length < 0) throw eng::Overflow();
  return std::vector<T>(static_cast<size_t>(length), defaultValue);
}

template <typename T>
void Swap(std::vector<T>& array, int32_t from, int32_t to) {
  // Both indices are checked before either element moves.
  detail::ArrayAt(array, from);
  detail::ArrayAt(array, to);
  std::swap(array[static_cast<size_t>(from)], array[static_cast<size_t>(to)]);
}

// Copies `length` elements from `sourceIndex` on to `destinationIndex` on; nothing for a
// length <= 0. Overlapping ranges of one array copy as if through a temporary. A range that
// does not fit copies nothing and raises.
template <typename T>
void Copy(const std::vector<T>& sourceArray, int32_t sourceIndex, std::vector<T>& destinationArray,
          int32_t destinationIndex, int32_t length) {
  if (length <= 0) return;
  if (sourceIndex < 0 || destinationIndex < 0) throw eng::IndexOutOfRange();
  if (static_cast<int64_t>(sourceIndex) + length > static_cast<int64_t>(sourceArray.size())) {
    throw eng::ArgumentError(
        "Source array was not long enough. Check the source index, length, and the array's lower bounds.");
  }
  if (static_cast<int64_t>(destinationIndex) + length > static_cast<int64_t>(destinationArray.size())) {
    throw eng::ArgumentError(
        "Destination array was not long enough. Check the destination index, length, and the array's lower "
        "bounds.");
  }
  const auto first = sourceArray.begin() + sourceIndex;
  const auto last = first + length;
  const auto out = destinationArray.begin() + destinationIndex;
  if (&sourceArray == &destinationArray && destinationIndex > sourceIndex) {
    std::copy_backward(first, last, out + length);
  } else {
    std::copy(first, last, out);
  }
}

template <typename T>
void Copy(const std::vector<T>& sourceArray, std::vector<T>& destinationArray, int32_t length) {
  Copy(sourceArray, 0, destinationArray, 0, length);
}

// Drops every element that matches (one pass from index 0, kept elements keep their order)
// and shrinks the array to the kept count.
template <typename T, typename Pred>
void RemoveAll(std::vector<T>& array, Pred&& predicate) {
  size_t kept = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    if (!predicate(array[i])) {
      if (kept != i) array[kept] = std::move(array[i]);
      ++kept;
    }
  }
  array.resize(kept);
  array.shrink_to_fit();
}

template <typename T, typename Action>
void ForEach(const std::vector<T>& array, Action&& action) {
  for (const T& e : array) action(e);
}

template <typename T>
[[nodiscard]] std::vector<T> ToList(const std::vector<T>& array) {
  std::vector<T> list;
  list.reserve(array.size());
  list.insert(list.end(), array.begin(), array.end());
  return list;
}

// "null" for an absent array, "[]" for an empty one, else the elements' texts joined by
// `separator` with nothing around them. An absent element is a null-reference error.
template <typename T>
[[nodiscard]] std::string ToStringFull(const std::vector<T>* array, std::string_view separator = ", ") {
  if (!array) return "null";
  if (array->empty()) return "[]";
  std::string text;
  for (size_t i = 0; i < array->size(); ++i) {
    if (i > 0) text += separator;
    text += detail::ElementText((*array)[i]);
  }
  return text;
}
template <typename T>
[[nodiscard]] std::string ToStringFull(const std::vector<T>& array, std::string_view separator = ", ") {
  return ToStringFull(&array, separator);
}

// --- sums and maxima ---

// Wraps around on overflow.
[[nodiscard]] inline int32_t Sum(const std::vector<int32_t>& array) {
  uint32_t sum = 0;
  for (int32_t v : array) sum += static_cast<uint32_t>(v);
  return static_cast<int32_t>(sum);
}

template <typename T, typename Converter>
requires std::is_invocable_r_v<int32_t, Converter&, const T&>
[[nodiscard]] int32_t Sum(const std::vector<T>& array, Converter&& converter) {
  uint32_t sum = 0;
  for (const T& e : array) sum += static_cast<uint32_t>(static_cast<int32_t>(converter(e)));
  return static_cast<int32_t>(sum);
}

// -1 for an absent or empty array. The running maximum is replaced only by a strictly greater
// value, so a NaN never replaces it (and one in the first slot stays the result).
[[nodiscard]] inline int32_t Max(const std::vector<int32_t>* array) {
  if (!array || array->empty()) return -1;
  int32_t best = array->front();
  for (int32_t v : *array) {
    if (v > best) best = v;
  }
  return best;
}
[[nodiscard]] inline int32_t Max(const std::vector<int32_t>& array) { return Max(&array); }

[[nodiscard]] inline float Max(const std::vector<float>* array) {
  if (!array || array->empty()) return -1.f;
  float best = array->front();
  for (float v : *array) {
    if (v > best) best = v;
  }
  return best;
}
[[nodiscard]] inline float Max(const std::vector<float>& array) { return Max(&array); }

// The greatest selected value (an integer or a float selector); -1 for an absent or empty array.
template <typename T, typename Selector, typename R = std::decay_t<std::invoke_result_t<Selector&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] R Max(const std::vector<T>* array, Selector&& selector) {
  if (!array || array->empty()) return R(-1);
  R best = selector(array->front());
  for (size_t i = 1; i < array->size(); ++i) {
    const R value = selector((*array)[i]);
    if (value > best) best = value;
  }
  return best;
}
template <typename T, typename Selector, typename R = std::decay_t<std::invoke_result_t<Selector&, const T&>>>
requires std::is_arithmetic_v<R>
[[nodiscard]] R Max(const std::vector<T>& array, Selector&& selector) { return Max(&array, selector); }

// The index of the first greatest value; -1 for an absent or empty array.
[[nodiscard]] inline int32_t MaxIndex(const std::vector<float>* array) {
  if (!array || array->empty()) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < detail::Count32(*array); ++i) {
    if ((*array)[static_cast<size_t>(i)] > (*array)[static_cast<size_t>(best)]) best = i;
  }
  return best;
}
[[nodiscard]] inline int32_t MaxIndex(const std::vector<float>& array) { return MaxIndex(&array); }

// By selected value; at each step the selector is called for the candidate and for the best.
template <typename T, typename Selector>
requires std::is_invocable_r_v<float, Selector&, const T&>
[[nodiscard]] int32_t MaxIndex(const std::vector<T>* array, Selector&& selector) {
  if (!array || array->empty()) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < detail::Count32(*array); ++i) {
    const float candidate = selector((*array)[static_cast<size_t>(i)]);
    if (candidate > static_cast<float>(selector((*array)[static_cast<size_t>(best)]))) best = i;
  }
  return best;
}
template <typename T, typename Selector>
requires std::is_invocable_r_v<float, Selector&, const T&>
[[nodiscard]] int32_t MaxIndex(const std::vector<T>& array, Selector&& selector) {
  return MaxIndex(&array, selector);
}

// The first element with the greatest selected value; a one-element array gives its element
// without calling the selector; the default value for an absent or empty array.
template <typename T, typename Selector>
requires std::is_invocable_r_v<float, Selector&, const T&>
[[nodiscard]] T MaxValue(const std::vector<T>* array, Selector&& selector) {
  if (!array || array->empty()) return T{};
  if (array->size() == 1) return array->front();
  size_t best = 0;
  float bestValue = selector(array->front());
  for (size_t i = 1; i < array->size(); ++i) {
    const float value = selector((*array)[i]);
    if (value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  return (*array)[best];
}
template <typename T, typename Selector>
requires std::is_invocable_r_v<float, Selector&, const T&>
[[nodiscard]] T MaxValue(const std::vector<T>& array, Selector&& selector) {
  return MaxValue(&array, selector);
}

// --- random picks ---

// The element at a uniformly drawn index; the default value for an absent or empty array,
// drawing nothing (the game picks from possibly empty tables at level start).
template <typename T>
[[nodiscard]] T Random(const std::vector<T>* array) {
  if (!array || array->empty()) return T{};
  return (*array)[static_cast<size_t>(eng::Random::Shared().Range(0, detail::Count32(*array)))];
}
template <typename T>
[[nodiscard]] T Random(const std::vector<T>& array) {
  return Random(&array);
}

// -1 for an absent array; otherwise a draw over its indices (0 for an empty one).
template <typename T>
[[nodiscard]] int32_t RandomIndex(const std::vector<T>* array) {
  if (!array) return -1;
  return eng::Random::Shared().Range(0, detail::Count32(*array));
}
template <typename T>
[[nodiscard]] int32_t RandomIndex(const std::vector<T>& array) {
  return RandomIndex(&array);
}

template <typename T, typename WeightSelector>
[[nodiscard]] int32_t RandomIndexByWeight(const std::vector<T>& array, WeightSelector&& weightSelector) {
  return detail::WeightedWalk(array, weightSelector, Sum(array, weightSelector));
}
[[nodiscard]] inline int32_t RandomIndexByWeight(const std::vector<int32_t>& array) {
  return detail::WeightedWalk(
      array, [](int32_t w) { return w; }, Sum(array));
}
// With `elementsSum` taken as the total instead of the real sum.
[[nodiscard]] inline int32_t RandomIndexByWeight(const std::vector<int32_t>& array, int32_t elementsSum) {
  return detail::WeightedWalk(
      array, [](int32_t w) { return w; }, elementsSum);
}

template <typename T, typename WeightSelector>
[[nodiscard]] T RandomElementByWeight(const std::vector<T>& array, WeightSelector&& weightSelector) {
  const int32_t index = RandomIndexByWeight(array, weightSelector);
  return index == -1 ? T{} : array[static_cast<size_t>(index)];
}

// `swapcount` random swaps (two independent draws over [startIndex, length) each), in place; a
// fixed number of swaps, not a uniform permutation. `length` < 0 means the array's length (it
// is the exclusive end of the range); `swapcount` <= 0 means the array's length.
template <typename T>
std::vector<T>& Randomize(std::vector<T>& array, int32_t swapcount = 0, int32_t startIndex = 0,
                          int32_t length = -1) {
  if (length < 0) length = detail::Count32(array);
  if (swapcount <= 0) swapcount = detail::Count32(array);
  if (swapcount == 0) return array;
  eng::Random& random = eng::Random::Shared();
  for (int32_t i = 0; i < swapcount; ++i) {
    const int32_t a = random.Range(startIndex, length);
    const int32_t b = random.Range(startIndex, length);
    Swap(array, a, b);
  }
  return array;
}

}  // namespace vexa::ArrayUtilityVexa
