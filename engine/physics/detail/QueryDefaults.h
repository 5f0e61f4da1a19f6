#pragma once

#include <cstdint>

namespace eng::detail {

// Layer masks and distances that the 2D and 3D queries share.
struct QueryDefaults {
  static constexpr int32_t kIgnoreRaycastLayer = 2;
  static constexpr int32_t DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int32_t AllLayers = -1;
  // What an "unlimited" distance means.
  static constexpr float kUnlimited = 100000.f;
};

}  // namespace eng::detail
