/*
 * Box arithmetic on a centre and extents: corners are worked out on each call, and SetMinMax turns
 * a pair of corners back into the stored form for the methods that move single faces or grow the
 * box to a point. Corner order is not checked, so callers must keep the extents non-negative; with
 * a negative one, min exceeds max and Contains is false for every point.
 */
#pragma once
// Axis-aligned box stored as centre and extents (half the size). Note the constructor takes
// the full size.
#include "engine/math/Vector3.h"

namespace eng {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  [[nodiscard]] constexpr Vector3 size() const { return extents * 2.f; }
  constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
  [[nodiscard]] constexpr Vector3 min() const { return center - extents; }
  [[nodiscard]] constexpr Vector3 max() const { return center + extents; }
  // The opposite face stays put, so the centre moves: on an axis from 0 to 4, a new min of 2 gives
  // centre 3 and extent 1.
  constexpr void SetMin(Vector3 v) { SetMinMax(v, max()); }
  constexpr void SetMax(Vector3 v) { SetMinMax(min(), v); }
  constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
    // Must come first, as the centre is derived from it: corners 2 and 6 give extent 2, then
    // centre 4.
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }

  // Faces inclusive.
  [[nodiscard]] constexpr bool Contains(Vector3 p) const {
    const Vector3 mn = min();
    const Vector3 mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  constexpr void Encapsulate(const Bounds& b) {
    // Two opposite corners are enough, because the boxes share their axes.
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
  }
  // The amount is added to the full size, so each face moves by half: Expand(2) makes a width of 4
  // into 6. A negative amount shrinks the box.
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
  // Touching faces count.
  [[nodiscard]] constexpr bool Intersects(const Bounds& b) const {
    const Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
  }
  // The point of the box nearest to p (p itself when inside).
  [[nodiscard]] constexpr Vector3 ClosestPoint(Vector3 p) const {
    const Vector3 mn = min(), mx = max();
    return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
  }
  // Zero for a point inside or on a face, since ClosestPoint then returns the point itself.
  [[nodiscard]] constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

}  // namespace eng
