#pragma once
// A growable array whose storage and element count are public, so hot code reads and writes
// elements in place. Capacity grows by doubling from 4 and only shrinks on Trim or Release;
// Clear keeps the storage. Not thread-safe.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Extensions/ExtensionSupport.h"
#include "engine/core/Exceptions.h"

namespace vexa {

namespace detail {
// A comparer object: something with Compare(a, b) giving a signed result.
template <typename C, typename T>
concept ComparerObject = requires(const C& c, const T& a, const T& b) {
  { c.Compare(a, b) } -> std::convertible_to<int>;
};
}  // namespace detail

template <typename T>
class BufferedList {
  // Elements are handed out by reference, which std::vector<bool> cannot do.
  static_assert(!std::is_same_v<T, bool>, "use a BufferedList of uint8_t for flags");

 public:
  static constexpr int32_t MinimumBufferSize = 4;
  static constexpr int32_t ApproximateBufferLevels = 17;

  // The storage; its size is the capacity. Absent until first needed. Slots at and beyond
  // Length hold default values (or older ones after Shift). Callers that write Buffer or
  // Length directly keep 0 <= Length <= Buffer->size(), and Length 0 without a buffer.
  std::optional<std::vector<T>> Buffer;
  int32_t Length = 0;

  BufferedList() = default;
  // A buffer of exactly `capacity` slots (an empty one for 0); a negative capacity leaves it absent.
  explicit BufferedList(int32_t capacity) {
    if (capacity >= 0) Buffer.emplace(static_cast<size_t>(capacity));
  }
  // A sized sequence gives a buffer of exactly its count; any other one is appended element
  // by element into a buffer of 4.
  template <std::ranges::input_range R>
  requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  explicit BufferedList(R&& sequence) {
    if constexpr (std::ranges::sized_range<R>) {
      auto& buffer = Buffer.emplace();
      buffer.reserve(std::ranges::size(sequence));
      for (auto&& item : sequence) buffer.push_back(static_cast<T>(item));
      Length = static_cast<int32_t>(buffer.size());
    } else {
      Buffer.emplace(static_cast<size_t>(MinimumBufferSize));
      for (auto&& item : sequence) Add(static_cast<T>(item));
    }
  }

  BufferedList(const BufferedList&) = delete;
  BufferedList& operator=(const BufferedList&) = delete;
  BufferedList(BufferedList&&) noexcept = default;
  BufferedList& operator=(BufferedList&&) noexcept = default;
  ~BufferedList() = default;

  // --- growth and storage ---

  // No buffer: 4 slots. Otherwise max(4, twice the size), contents kept.
  void Allocate() {
    if (!Buffer) {
      Buffer.emplace(static_cast<size_t>(MinimumBufferSize));
    } else {
      Resize(std::max(MinimumBufferSize, 2 * Size()));
    }
  }

  // Grows to the smallest power of two not below max(numberOfElements, Length, 4).
  void MakeLargerThan(int32_t numberOfElements) {
    const int32_t target = std::max({numberOfElements, Length, MinimumBufferSize});
    if (!Buffer || Size() < target) {
      Resize(static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(target))));
    }
  }

  // Shrinks the buffer to exactly Length; an empty list drops it.
  void Trim() {
    if (Length > 0) {
      Resize(Length);
    } else {
      Buffer.reset();
    }
  }

  // Resets every slot of the buffer (its whole capacity) and empties the list; keeps the buffer.
  void Clear() {
    if (!Buffer) return;
    for (T& slot : *Buffer) slot = T{};
    Length = 0;
  }

  // Drops the buffer; the approximate-array cache stays.
  void Release() {
    Buffer.reset();
    Length = 0;
  }

  // --- element access and insertion ---

  // Checked against the buffer's size only, not against Length.
  T& operator[](int32_t i) { return Slot(i); }
  const T& operator[](int32_t i) const { return const_cast<BufferedList*>(this)->Slot(i); }

  T& Last() { return Slot(Length - 1); }
  const T& Last() const { return const_cast<BufferedList*>(this)->Slot(Length - 1); }

  // The item is taken by value: it may be an element of this list, which growth moves.
  void Add(T item) {
    if (!Buffer || Length == Size()) Allocate();
    (*Buffer)[static_cast<size_t>(Length)] = std::move(item);
    ++Length;
  }
  void Push(T obj) { Add(std::move(obj)); }

  // The default value when empty.
  T Pop() {
    if (!Buffer || Length == 0) return T{};
    --Length;
    T& slot = (*Buffer)[static_cast<size_t>(Length)];
    T result = std::move(slot);
    slot = T{};
    return result;
  }

  void AddRange(const std::vector<T>& items) { AddRange(items, static_cast<int32_t>(items.size())); }

  // Appends the first `length` elements of `items`.
  void AddRange(const std::vector<T>& items, int32_t length) {
    if (length < 0) throw eng::ArgumentOutOfRange("length", "Non-negative number required.");
    if (length > static_cast<int32_t>(items.size())) {
      throw eng::ArgumentError(
          "Source array was not long enough. Check the source index, length, and the array's lower bounds.");
    }
    MakeLargerThan(Length + length);
    // Backwards, so that adding the list's own buffer to itself reads each slot before it is
    // overwritten (growth keeps the same vector object).
    std::copy_backward(items.begin(), items.begin() + length, Buffer->begin() + Length + length);
    Length += length;
  }

  // Before `index` when it is inside the list; appended (index unused) when it is at or past the end.
  void Insert(int32_t index, T item) {
    // Checked before anything moves: a failing insert changes nothing.
    if (index < 0) throw eng::IndexOutOfRange();
    if (!Buffer || Length == Size()) Allocate();
    if (index < Length) {
      auto& buffer = *Buffer;
      for (int32_t i = Length; i > index; --i) {
        buffer[static_cast<size_t>(i)] = std::move(buffer[static_cast<size_t>(i - 1)]);
      }
      buffer[static_cast<size_t>(index)] = std::move(item);
      ++Length;
    } else {
      Add(std::move(item));
    }
  }

  // --- search and removal ---

  [[nodiscard]] int32_t IndexOf(const T& item) const {
    if (!Buffer) return -1;
    for (int32_t i = 0; i < Length; ++i) {
      if ((*Buffer)[static_cast<size_t>(i)] == item) return i;
    }
    return -1;
  }

  [[nodiscard]] bool Contains(const T& item) const { return Buffer && IndexOf(item) != -1; }

  bool Remove(const T& item) {
    const int32_t index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  // A bad index is ignored.
  void RemoveAt(int32_t index) {
    if (!Buffer || index < 0 || index >= Length) return;
    Shift(index, -1);
  }

  // Removes every element that matches, keeping the order of the others; returns the count.
  template <typename Pred>
  int32_t RemoveAll(Pred&& match) {
    if (detail::IsAbsentCallable(match) || !Buffer || Length == 0) return 0;
    auto& buffer = *Buffer;
    int32_t count = 0;
    for (int32_t i = 0; i < Length; ++i) {
      if (match(buffer[static_cast<size_t>(i)])) {
        ++count;
      } else if (count > 0) {
        buffer[static_cast<size_t>(i - count)] = std::move(buffer[static_cast<size_t>(i)]);
      }
    }
    for (int32_t i = Length - count; i < Length; ++i) buffer[static_cast<size_t>(i)] = T{};
    Length -= count;
    return count;
  }

  // Moves the block of elements that begins at `start` (or at start - delta for a negative
  // delta, overwriting what lies between) by `delta` slots and changes Length by `delta`.
  // Never grows: a positive delta needs room made first. The slots opened at `start` keep
  // their previous contents; the slots freed by a negative delta are reset.
  void Shift(int32_t start, int32_t delta) {
    if (!Buffer) throw eng::NullReference();
    // Refused before anything moves when the result would leave the buffer: the list stays
    // as it was instead of holding a Length outside its storage.
    if (start < 0) throw eng::ArgumentOutOfRange("start", "Non-negative number required.");
    if (Length + delta < 0) throw eng::ArgumentOutOfRange("delta");
    if (Length + delta > Size()) {
      throw eng::ArgumentError(
          "Destination array was not long enough. Check the destination index, length, and the array's lower "
          "bounds.");
    }
    auto& buffer = *Buffer;
    const int32_t blockStart = delta < 0 ? start - delta : start;
    if (blockStart < Length) {
      const auto first = buffer.begin() + blockStart;
      const auto last = buffer.begin() + Length;
      if (delta < 0) {
        std::move(first, last, first + delta);
      } else {
        std::move_backward(first, last, last + delta);
      }
    }
    Length += delta;
    if (delta < 0) {
      for (int32_t i = Length; i < Length - delta; ++i) buffer[static_cast<size_t>(i)] = T{};
    }
  }

  // --- ordering ---

  // With a comparer object (Compare(a, b) < 0 for a before b): the general sort, not stable
  // by contract.
  template <typename Comparer>
  requires detail::ComparerObject<Comparer, T>
  void Sort(const Comparer& comparer) {
    if (!Buffer || Length < 2) return;
    // A bottom-up merge sort whose every index is bounded by the run ends, so a comparer whose
    // answers are not consistent gives some order but never reads or writes past the range
    // (the library sorts' insertion steps trust the comparer to stop them).
    auto& buffer = *Buffer;
    const size_t n = static_cast<size_t>(Length);
    std::vector<T> scratch(n);
    for (size_t width = 1; width < n; width *= 2) {
      for (size_t left = 0; left < n; left += 2 * width) {
        const size_t mid = std::min(left + width, n);
        const size_t right = std::min(left + 2 * width, n);
        size_t i = left, j = mid, k = left;
        while (i < mid && j < right) {
          if (comparer.Compare(buffer[j], buffer[i]) < 0) {
            scratch[k++] = std::move(buffer[j++]);
          } else {
            scratch[k++] = std::move(buffer[i++]);
          }
        }
        while (i < mid) scratch[k++] = std::move(buffer[i++]);
        while (j < right) scratch[k++] = std::move(buffer[j++]);
      }
      for (size_t m = 0; m < n; ++m) buffer[m] = std::move(scratch[m]);
    }
  }

  // With a comparison function: a bubble sort in place; equal elements keep their order.
  // A consistent comparison is sorted within Length passes (the last one swapping nothing), so
  // the passes stop there: one whose answers are not consistent would otherwise swap forever.
  template <typename Comparison>
  requires(!detail::ComparerObject<Comparison, T>) &&
      std::is_invocable_r_v<int, Comparison&, const T&, const T&> void Sort(Comparison&& comparison) {
    if (!Buffer) return;
    auto& buffer = *Buffer;
    bool swapped = true;
    for (int32_t pass = 0; swapped && pass < Length; ++pass) {
      swapped = false;
      for (int32_t i = 1; i < Length; ++i) {
        auto& a = buffer[static_cast<size_t>(i - 1)];
        auto& b = buffer[static_cast<size_t>(i)];
        if (comparison(a, b) > 0) {
          std::swap(a, b);
          swapped = true;
        }
      }
    }
  }

  // --- arrays out ---

  // The buffer itself (null when there is none); its size may exceed Length.
  [[nodiscard]] std::vector<T>* ToArray() { return Buffer ? &*Buffer : nullptr; }
  [[nodiscard]] const std::vector<T>* ToArray() const { return Buffer ? &*Buffer : nullptr; }

  [[nodiscard]] std::vector<T> ToArrayExact() const {
    if (Length == 0) return {};
    return std::vector<T>(Buffer->begin(), Buffer->begin() + Length);
  }

  // The contents zero-padded in an array of 2^k elements (k >= 1), one cached array per size
  // and owned by the list: the next call of the same size overwrites it, so use it at once.
  // Null for an empty list; above 65,536 elements the buffer itself.
  [[nodiscard]] std::vector<T>* ToApproximateArray() {
    if (Length <= 0) return nullptr;
    const int k = std::max(1, static_cast<int>(std::bit_width(static_cast<uint32_t>(Length - 1))));
    if (k >= ApproximateBufferLevels) return &*Buffer;
    if (!approximateBuffers)
      approximateBuffers = std::make_unique<std::array<std::vector<T>, ApproximateBufferLevels>>();
    auto& entry = (*approximateBuffers)[static_cast<size_t>(k)];
    if (entry.empty()) entry.resize(size_t{1} << k);
    std::copy(Buffer->begin(), Buffer->begin() + Length, entry.begin());
    std::fill(entry.begin() + Length, entry.end(), T{});
    return &entry;
  }

  // --- iteration ---

  // Walks the first Length elements, reading Length and Buffer afresh at every step (a list
  // that changes during the walk is seen as it is then).
  template <bool Const>
  class Iterator {
   public:
    using Owner = std::conditional_t<Const, const BufferedList, BufferedList>;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(Owner* list, int32_t position) : list_(list), position_(position) {}
    decltype(auto) operator*() const { return (*list_->Buffer)[static_cast<size_t>(position_)]; }
    Iterator& operator++() {
      ++position_;
      return *this;
    }
    void operator++(int) { ++position_; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) {
      return !it.list_->Buffer || it.position_ >= it.list_->Length;
    }

   private:
    Owner* list_ = nullptr;
    int32_t position_ = 0;
  };

  [[nodiscard]] Iterator<false> begin() { return {this, 0}; }
  [[nodiscard]] Iterator<true> begin() const { return {this, 0}; }
  [[nodiscard]] std::default_sentinel_t end() const { return {}; }

 private:
  [[nodiscard]] int32_t Size() const { return Buffer ? static_cast<int32_t>(Buffer->size()) : 0; }

  T& Slot(int32_t i) {
    if (!Buffer) throw eng::NullReference();
    return detail::ArrayAt(*Buffer, i);
  }

  // A new buffer of exactly `size` slots holding the old contents (as far as they fit).
  void Resize(int32_t size) {
    std::vector<T> resized;
    resized.reserve(static_cast<size_t>(size));
    if (Buffer) {
      const int32_t keep = std::min(size, Size());
      std::move(Buffer->begin(), Buffer->begin() + keep, std::back_inserter(resized));
    }
    resized.resize(static_cast<size_t>(size));
    Buffer = std::move(resized);
  }

  // Entry k (1 to 16) holds the array of 2^k elements once it was needed; entry 0 is unused.
  std::unique_ptr<std::array<std::vector<T>, ApproximateBufferLevels>> approximateBuffers;
};

}  // namespace vexa
