#pragma once
// A BufferedList that hands its storage to a callback, for code that passes whole arrays on
// (the mesh builder's vertex data), and its closed lists of fixed element types.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/BufferedList.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vexa {

template <typename T>
class VaryingList : public BufferedList<T> {
 public:
  // The callback type of the hand-over operations.
  using ArrayAction = std::function<void(std::vector<T>&)>;

  VaryingList() = default;

  // Calls `action` with the buffer itself (not a copy; its size may exceed Length) when
  // `length` >= 1 and the action is set.
  template <typename Action>
  void AsArrayOfLength(int32_t length, Action&& action) {
    if (length < 1 || detail::IsAbsentCallable(action)) return;
    if (!this->Buffer) throw eng::NullReference();
    action(*this->Buffer);
  }

  // Calls `action` with a new array of exactly Length elements copied from the buffer.
  template <typename Action>
  void TrimBuffer(Action&& action) {
    if (!this->Buffer) throw eng::NullReference();
    std::vector<T> trimmed(this->Buffer->begin(), this->Buffer->begin() + this->Length);
    if (detail::IsAbsentCallable(action)) throw eng::NullReference();
    action(trimmed);
  }
};

class VaryingIntList final : public VaryingList<int32_t> {
 public:
  VaryingIntList() = default;
};

class VaryingUInt16List final : public VaryingList<uint16_t> {
 public:
  VaryingUInt16List() = default;
};

class VaryingVector2List final : public VaryingList<eng::Vector2> {
 public:
  VaryingVector2List() = default;
};

class VaryingVector3List final : public VaryingList<eng::Vector3> {
 public:
  VaryingVector3List() = default;
};

class VaryingVector4List final : public VaryingList<eng::Vector4> {
 public:
  VaryingVector4List() = default;
};

class VaryingColor32List final : public VaryingList<eng::Color32> {
 public:
  VaryingColor32List() = default;
};

class VaryingColorList final : public VaryingList<eng::Color> {
 public:
  VaryingColorList() = default;
};

class VaryingByteList final : public VaryingList<uint8_t> {
 public:
  VaryingByteList() = default;
};

}  // namespace vexa
