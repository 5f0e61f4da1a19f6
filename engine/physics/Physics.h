#pragma once
// eng::Physics: settings of the 3D physics. Process-wide (not per world): gravity, default
// (0, -9.81, 0), and a 32 × 32 layer collision matrix in which every pair collides until
// switched off. Non-finite gravity and layers outside 0..31 raise eng::ArgumentError on set; reading an
// out-of-range pair gives false, as in 2D.
#include <cstdint>

#include "engine/math/Vector3.h"

namespace eng {

// The result of a 3D ray cast: where and how far along the ray it hit.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
};

struct Physics {
  static constexpr int32_t kIgnoreRaycastLayer = 2;
  static constexpr int32_t DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int32_t AllLayers = -1;

  [[nodiscard]] static Vector3 gravity();
  static void SetGravity(Vector3 gravity);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Back to the defaults above (tests).
  static void ResetSettings();
};

}  // namespace eng
