#pragma once
// A transform's pose as the 2D simulation sees it (engine/physics only).
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"

namespace eng::detail {

struct Pose2D {
  float x = 0.f;
  float y = 0.f;
  float angle = 0.f;  // degrees about z
};

[[nodiscard]] inline Pose2D PoseOf(const Transform& t) {
  const Vector3 p = t.position();
  return {p.x, p.y, t.rotation().eulerAngles().z};
}

// `child` in the frame of `parent`.
[[nodiscard]] inline Pose2D Relative(const Pose2D& parent, const Pose2D& child) {
  const float a = -parent.angle * Mathf::Deg2Rad;
  const float c = static_cast<float>(std::cos(static_cast<double>(a)));
  const float s = static_cast<float>(std::sin(static_cast<double>(a)));
  const float dx = child.x - parent.x;
  const float dy = child.y - parent.y;
  return {c * dx - s * dy, s * dx + c * dy, child.angle - parent.angle};
}

}  // namespace eng::detail
