#pragma once
#include <cstdint>

#include "core/StrippableAttribute.h"

namespace vexa {

// Marks a method that the game's start-up hook calls once per process.
// LoadType 1 runs before the first scene loads, 0 right after it; smaller Order runs first.
struct RuntimeInitializeMethodAttribute : StrippableAttribute {
  static constexpr int32_t AfterSceneLoad = 0;
  static constexpr int32_t BeforeSceneLoad = 1;

  bool EditorOnly = false;
  int32_t LoadType = AfterSceneLoad;
  int32_t Order = 0;

  RuntimeInitializeMethodAttribute() = default;
  explicit RuntimeInitializeMethodAttribute(int32_t loadType, int32_t order = 0)
      : LoadType(loadType), Order(order) {}
};

}  // namespace vexa
