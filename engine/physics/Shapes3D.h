#pragma once
// Geometry of the 3D layer (engine/physics only): every 3D collider is a convex core (a point, a
// segment or an oriented box) swept by a radius, in world space. One convex-distance routine
// serves every pair of them (contacts, overlap queries, explosion distances); rays are cast
// analytically.
#include "engine/math/Vector3.h"
#include "engine/physics/detail/Shapes2D.h"

namespace eng::detail {

struct Shape3D {
  enum class Kind { Sphere, Capsule, Box } kind = Kind::Sphere;
  Vector3 a{};      // sphere centre, capsule segment start, box centre
  Vector3 b{};      // capsule segment end (a for a sphere)
  Vector3 axes[3];  // box axes (unit, world)
  Vector3 half{};   // box half sizes along its axes
  float radius = 0.f;

  // World axis-aligned box around the shape.
  void Bounds(Vector3& min, Vector3& max) const;
  // The core's farthest point along `d` (radius not included).
  [[nodiscard]] Vector3 Support(Vector3 d) const;
};

// Closest points of two shapes' cores and the gap between the shapes (the core distance minus
// both radii; <= 0 when they touch). `overlapping` is set when the cores themselves intersect:
// the points then coincide and say nothing about a direction.
struct Distance3D {
  Vector3 pointA{}, pointB{};
  float coreDistance = 0.f;
  float gap = 0.f;
  bool overlapping = false;
};
[[nodiscard]] Distance3D ConvexDistance(const Shape3D& a, const Shape3D& b);

// Whether two shapes' bounds overlap (a cheap first cut before ConvexDistance).
[[nodiscard]] bool BoundsOverlap(const Shape3D& a, const Shape3D& b);

// A shape that is only a point (radius 0), for distance queries from a position.
[[nodiscard]] Shape3D PointShape(Vector3 p, float radius = 0.f);

// The nearest entry of a ray (unit direction) into the shape within [0, maxDistance]: distance
// and outward normal. A ray starting inside gives distance 0 and `inside`.
struct RayHit3D {
  float distance = 0.f;
  Vector3 normal{};
  bool inside = false;
};
[[nodiscard]] bool RayCast(const Shape3D& s, Vector3 origin, Vector3 direction, float maxDistance,
                           RayHit3D& out);

[[nodiscard]] inline bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
[[nodiscard]] inline bool InRange(Vector3 v, float limit = kMaxCoordinate) {
  return InRange(v.x, limit) && InRange(v.y, limit) && InRange(v.z, limit);
}
void RequireInRange(Vector3 v, const char* name, float limit = kMaxCoordinate);

}  // namespace eng::detail
