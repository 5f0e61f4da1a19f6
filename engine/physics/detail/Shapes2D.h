#pragma once
// Shape checks and cuts used before anything reaches the simulation (engine/physics only).
#include <vector>

#include "engine/math/Vector2.h"

namespace eng::detail {

// Points closer than this are one point (a little above the simulation's own weld distance).
inline constexpr float kWeldDistance = 0.00375f;
// Convex pieces smaller than this (m²) are dropped.
inline constexpr float kMinPieceArea = 1e-6f;
inline constexpr float kMinRadius = 1e-4f;
inline constexpr float kMinEdgeLength = 0.0051f;
inline constexpr int kMaxPieceVertices = 8;

// The convex hull of `n` points, counter-clockwise, welded, into `out` (room for n points);
// false when it has fewer than three corners, more than eight, or an area below kMinPieceArea.
[[nodiscard]] bool SafeConvex(const Vector2* points, int n, Vector2* out, int& outCount);

// Cuts a closed path (either winding) into convex pieces of at most eight corners; false when
// the path has fewer than three distinct corners, no area, or cannot be cut (it crosses itself).
[[nodiscard]] bool ConvexPieces(const std::vector<Vector2>& path, std::vector<std::vector<Vector2>>& pieces);

// Coordinates (metres) the simulation accepts: beyond them its sums lose every digit and can
// overflow into NaN, so larger poses and shapes are refused like non-finite ones.
inline constexpr float kMaxCoordinate = 1e6f;

[[nodiscard]] inline bool Finite(float v) { return v - v == 0.f; }
[[nodiscard]] inline bool Finite(Vector2 v) { return Finite(v.x) && Finite(v.y); }
[[nodiscard]] inline bool InRange(float v, float limit = kMaxCoordinate) { return v >= -limit && v <= limit; }
[[nodiscard]] inline bool InRange(Vector2 v, float limit = kMaxCoordinate) {
  return InRange(v.x, limit) && InRange(v.y, limit);
}
// Raises eng::ArgumentError naming `name` unless the value is finite and within ±limit.
void RequireInRange(float v, const char* name, float limit = kMaxCoordinate);
void RequireInRange(Vector2 v, const char* name, float limit = kMaxCoordinate);

[[nodiscard]] inline float Clamped(float v, float lo, float hi, float fallback) {
  return Finite(v) ? (v < lo ? lo : v > hi ? hi : v) : fallback;
}

}  // namespace eng::detail
