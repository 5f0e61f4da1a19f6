#pragma once
// Point, sphere, box and rectangle overlap tests; projectile formulas (launch angle θ above the
// horizontal, radians); the angle-to-hit solver's result; and a distance order of 3D ray hits.
//
// Overloads without a gravity argument read the 3D physics gravity: the positive magnitude
// g = −Physics::gravity().y where a formula takes g, the signed gy = Physics::gravity().y where it
// takes a vertical acceleration (YAtTimeDelta, PositionAtTimeDelta*). Everything is float maths
// with the library functions evaluated in double; out-of-range arguments give NaN (no error).
// The NonAlloc and batch forms write into the caller's results; a batch length outside
// 0..the smaller buffer raises eng::ArgumentError.
#include <array>
#include <span>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace vexa::PhysicsExtension {

// --- overlap tests ---
// Strict: a point exactly at the radius is outside.
[[nodiscard]] bool InsideCircle(eng::Vector3 sphereOrigin, float sphereRadius, eng::Vector3 testPosition);
// Inclusive: points exactly the radius apart hit.
[[nodiscard]] bool Hit(eng::Vector3 start, eng::Vector3 end, float radius);
// The box point nearest the centre (clamped to the minimum, then to the maximum) is strictly
// inside the sphere.
[[nodiscard]] bool AABBCircleIntersection(eng::Vector3 aabbMin, eng::Vector3 aabbMax,
                                          eng::Vector3 sphereCenter, float sphereRadius);
// Corners of the last RectCircleIntersection call, reused by every call.
inline std::array<eng::Vector3, 4> RectCircleIntersectionBuffer{};
// A test along the line between the centres, not an exact rectangle test: true when the circle
// reaches the rectangle's farthest corner extent towards it; coincident centres always touch.
[[nodiscard]] bool RectCircleIntersection(eng::Vector3 boxCenter, eng::Vector3 bPoint1, eng::Vector3 bPoint2,
                                          eng::Vector3 bPoint3, eng::Vector3 bPoint4,
                                          eng::Vector3 circleCenter, float radius);

// --- the angle-to-hit solver ---
struct AngleResult {
  bool HasResult = false;
  float AngleLower = 0.f;  // degrees
  float AngleHigher = 0.f;
  float AngleLowerRadian = 0.f;
  float AngleHigherRadian = 0.f;

  [[nodiscard]] std::string ToString() const;
};

// The two launch angles that reach (x, y) at speed v; none (all zero) when out of reach.
[[nodiscard]] AngleResult AngleToHitCoordinate(eng::Vector3 velocity, float x, float y);
[[nodiscard]] AngleResult AngleToHitCoordinate(float velocity, float x, float y);
[[nodiscard]] AngleResult AngleToHitCoordinate(float velocity, float x, float y, float g);

// --- ballistic formulas (h = initial height) ---
// (v cos θ / g) (v sin θ + √(v² sin² θ + 2 g h))
[[nodiscard]] float DistanceTraveled(eng::Vector3 velocity, float initialHeight, float angle);
[[nodiscard]] float DistanceTraveled(float velocity, float initialHeight, float angle);
[[nodiscard]] float DistanceTraveled(float velocity, float initialHeight, float angle, float gravity);
// (v sin θ + √(v² sin² θ + 2 g h)) / g
[[nodiscard]] float TimeOfFlight(eng::Vector3 velocity, float initialHeight, float angle);
[[nodiscard]] float TimeOfFlight(eng::Vector3 velocity, float initialHeight, float angle, float gravity);
[[nodiscard]] float TimeOfFlight(float velocity, float initialHeight, float angle);
[[nodiscard]] float TimeOfFlight(float velocity, float initialHeight, float angle, float gravity);
// ½ asin(g d / v²)
[[nodiscard]] float AngleOfReach(eng::Vector3 velocity, float distance);
[[nodiscard]] float AngleOfReach(float velocity, float distance);
// sin(2θ) v² / g
[[nodiscard]] float DistanceTraveledFromGround(eng::Vector3 velocity, float angleRadian);
[[nodiscard]] float DistanceTraveledFromGround(eng::Vector3 velocity, float angleRadian, float gravity);
// initialWidth + v cos θ t
[[nodiscard]] float XAtTimeDelta(eng::Vector3 velocity, float angle, float deltaT);
[[nodiscard]] float XAtTimeDelta(eng::Vector3 velocity, float angle, float deltaT, float initialWidth);
[[nodiscard]] float XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth);
[[nodiscard]] float XAtTimeDelta(float velocity, float angle, float deltaT);
// h + v sin θ t + ½ gy t² (gy signed)
[[nodiscard]] float YAtTimeDelta(eng::Vector3 velocity, float initialHeight, float angle, float deltaT);
[[nodiscard]] float YAtTimeDelta(eng::Vector3 velocity, float initialHeight, float angle, float deltaT,
                                 float gravity);
[[nodiscard]] float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT,
                                 float gravity);
[[nodiscard]] float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT);
// (X, Y) above from initialPosition (x = initial width, y = initial height); gravity signed.
[[nodiscard]] eng::Vector2 PositionAtTimeDelta(eng::Vector3 velocity, eng::Vector2 initialPosition,
                                               float angle, float deltaT);
[[nodiscard]] eng::Vector2 PositionAtTimeDelta(eng::Vector3 velocity, eng::Vector2 initialPosition,
                                               float angle, float deltaT, float gravity);
[[nodiscard]] eng::Vector2 PositionAtTimeDelta(float velocity, eng::Vector2 initialPosition, float angle,
                                               float deltaT);
[[nodiscard]] eng::Vector2 PositionAtTimeDelta(float velocity, eng::Vector2 initialPosition, float angle,
                                               float deltaT, float gravity);
void PositionAtTimeDeltaNonAlloc(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                 float gravity, eng::Vector2& result);
// The same with z = 0.
[[nodiscard]] eng::Vector3 PositionAtTimeDelta3D(float velocity, eng::Vector2 initialPosition, float angle,
                                                 float deltaT, float gravity);
void PositionAtTimeDelta3DNonAlloc(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                   float gravity, eng::Vector3& result);
// outPositions[i] = the position at inDeltas[i] (z = 0) for i below length.
void PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                 eng::Vector2 initialPosition, float angle, float gravity,
                                 std::span<eng::Vector3> outPositions, int length);
// h + x tan θ − g x² / (2 (v cos θ)²)
[[nodiscard]] float HeightAtX(eng::Vector3 velocity, float initialHeight, float atX, float angle);
[[nodiscard]] float HeightAtX(eng::Vector3 velocity, float initialHeight, float atX, float angle,
                              float gravity);
[[nodiscard]] float HeightAtX(float velocity, float initialHeight, float atX, float angle, float gravity);
// outHeights[i] = the height at x = inHeights[i] (x positions) for i below length.
void HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight, float angle,
               float gravity, std::span<float> outHeights, int length);
// The speed at x: √((g x / (v cos θ))² + v² − 2 g x tan θ)
[[nodiscard]] float VelocityAtX(eng::Vector3 velocity, float atX, float angle);
[[nodiscard]] float VelocityAtX(eng::Vector3 velocity, float atX, float angle, float gravity);
// The velocity at x: (v cos θ, v sin θ − g x / (v cos θ))
[[nodiscard]] eng::Vector2 DirectionAtX(eng::Vector3 velocity, float atX, float angle);
[[nodiscard]] eng::Vector2 DirectionAtX(eng::Vector3 velocity, float atX, float angle, float gravity);
[[nodiscard]] eng::Vector2 DirectionAtX(float velocity, float atX, float angle, float gravity);
void DirectionAtXNonAlloc(float velocity, float atX, float angle, float gravity, eng::Vector2& result);
// x = inPositions[i].x for i below length.
void DirectionAtXNonAlloc(std::span<const eng::Vector3> inPositions, float velocity, float angle,
                          float gravity, std::span<eng::Vector2> outPositions, int length);

// Orders 3D ray hits by distance, nearest first (NaN before every number, as a total order).
class RaycastHitComparer {
 public:
  virtual ~RaycastHitComparer() = default;
  // Negative, zero or positive as x is nearer, as near or farther than y.
  [[nodiscard]] virtual int Compare(const eng::RaycastHit& x, const eng::RaycastHit& y) const;
  // For std::sort.
  bool operator()(const eng::RaycastHit& x, const eng::RaycastHit& y) const { return Compare(x, y) < 0; }

  static const RaycastHitComparer& Default();
};

}  // namespace vexa::PhysicsExtension
