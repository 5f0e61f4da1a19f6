#pragma once
// A position on a ring of Capacity slots, with the unwrapped counter beside it. Wrapping is
// one addition or subtraction of Capacity, not a remainder: steps are meant to be smaller
// than the ring.
#include <cstdint>
#include <string>

namespace vexa {

class LoopingIndex {
 public:
  LoopingIndex() = default;
  explicit LoopingIndex(int32_t capacity) : Capacity(capacity) {}

  // The unwrapped position; current wraps once when index >= Capacity.
  void Set(int32_t index) {
    currentUnclampedIndex = index;
    current = index >= Capacity ? index - Capacity : index;
  }

  [[nodiscard]] int32_t NextIndex(int32_t i = 1) const {
    const int32_t sum = current + i;
    return sum >= Capacity ? sum - Capacity : sum;
  }
  [[nodiscard]] int32_t PreviousIndex(int32_t i = 1) const {
    const int32_t difference = current - i;
    return difference < 0 ? difference + Capacity : difference;
  }

  void Next(int32_t i = 1) {
    current = NextIndex(i);
    currentUnclampedIndex += i;
  }
  void Previous() {
    current = current <= 0 ? Capacity - 1 : current - 1;
    currentUnclampedIndex -= 1;
  }

  // New indices on the same ring, one step on or back; their unclamped index is their position.
  [[nodiscard]] LoopingIndex next() const {
    LoopingIndex result(Capacity);
    result.Set(NextIndex(1));
    return result;
  }
  [[nodiscard]] LoopingIndex previous() const {
    LoopingIndex result(Capacity);
    result.Set(PreviousIndex(1));
    return result;
  }

  operator int32_t() const { return current; }  // NOLINT(google-explicit-constructor)

  friend int32_t operator+(const LoopingIndex& index, int32_t i) {
    return i > 0 ? index.NextIndex(i) : index.PreviousIndex(-i);
  }
  friend int32_t operator-(const LoopingIndex& index, int32_t i) {
    return i >= 0 ? index.PreviousIndex(i) : index.NextIndex(-i);
  }

  // "[2, (5)]" for position 2 on a ring of 5.
  [[nodiscard]] std::string ToString() const {
    return "[" + std::to_string(current) + ", (" + std::to_string(Capacity) + ")]";
  }

 private:
  int32_t current = 0;

 public:
  int32_t Capacity = 0;
  // The position before wrapping: what Set was given, moved by Next and Previous.
  int32_t currentUnclampedIndex = 0;
};

}  // namespace vexa
