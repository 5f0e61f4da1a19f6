#pragma once
// Makes the list types the mapper needs exist (nothing calls these).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vexa {

struct JsonDummyClass {
  static std::vector<bool> GetBoolDummy() { return {}; }
  static std::vector<int32_t> GetIntDummy() { return {}; }
  static std::vector<std::string> GetStringDummy() { return {}; }
  static std::vector<float> GetFloatDummy() { return {}; }
  static std::vector<eng::Vector3> GetVector3Dummy() { return {}; }
  static std::vector<eng::Vector2> GetVector2Dummy() { return {}; }
  static inline std::optional<int32_t> int__;
};

}  // namespace vexa
