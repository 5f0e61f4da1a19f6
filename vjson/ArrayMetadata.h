#pragma once
#include "engine/meta/TypeInfo.h"

namespace vexa {

// How the JSON mapper reads an array into one type.
class ArrayMetadata {
 public:
  static constexpr int None = 0;
  static constexpr int Array = 1;
  static constexpr int List = 2;
  static constexpr int HashSet = 3;

  // The element type; the JsonData type when nothing was recorded.
  [[nodiscard]] const eng::meta::TypeInfo& ElementType() const;
  void SetElementType(const eng::meta::TypeInfo* type) noexcept { element_type = type; }
  int ArrayType = None;

 private:
  const eng::meta::TypeInfo* element_type = nullptr;
};

}  // namespace vexa
