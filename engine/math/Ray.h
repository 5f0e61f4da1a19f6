#pragma once
// A ray (origin and unit direction) and a plane (unit normal and distance from the origin),
// with the ray-plane intersection the UI mappings and cameras use.
#include "engine/math/Vector3.h"

namespace eng {

struct Ray {
  Vector3 origin{};
  Vector3 direction{0.f, 0.f, 1.f};

  constexpr Ray() = default;
  // The direction is normalised.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  [[nodiscard]] constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vector3 normal{0.f, 0.f, 1.f};
  float distance = 0.f;

  constexpr Plane() = default;
  // Through `point`, facing `normal` (normalised).
  Plane(Vector3 normal_, Vector3 point)
      : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}

  [[nodiscard]] constexpr float GetDistanceToPoint(Vector3 p) const {
    return Vector3::Dot(normal, p) + distance;
  }

  // The distance along the ray to the plane in `enter`. False when the ray runs parallel to
  // the plane (enter = 0) or meets it behind its origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float from = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Abs(along) < 1e-6f) {
      enter = 0.f;
      return false;
    }
    enter = from / along;
    return enter > 0.f;
  }
};

}  // namespace eng
