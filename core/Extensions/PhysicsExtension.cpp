/*
 * Tests spheres, boxes and rectangles for overlap, evaluates closed-form projectile motion in a
 * vertical plane, and ranks ray hits by distance. Where a velocity vector is taken, only its
 * length is used, so its direction has no effect on the result. Overloads without a gravity read
 * the current physics gravity at the time of the call, then pass it on to the form that does the
 * maths. Batch forms check their length first and then run the single-value form per element. The
 * rectangle test keeps its corners in one shared global buffer, so calls to it must not overlap
 * across threads.
 */
#include "core/Extensions/PhysicsExtension.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

namespace vexa::PhysicsExtension {
namespace {

// Library functions in double, results back in float.
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

float Speed(eng::Vector3 v) { return Sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// Positive magnitude and signed vertical acceleration of the 3D gravity.
float G() { return -eng::Physics::gravity().y; }
// YAtTimeDelta adds ½·g·t² and needs this signed value; formulas that subtract or divide by
// gravity are written for the positive magnitude from G().
float Gy() { return eng::Physics::gravity().y; }

// Leaves out the square root because callers compare against a squared radius. Squaring also drops
// the radius's sign, so -2 acts like 2.
float SqrDistance(eng::Vector3 a, eng::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Called before the batch loops write anything, so a rejected length leaves the output untouched.
// Zero passes and the loop then does nothing.
void CheckLength(int length, size_t in, size_t out) {
  if (length < 0 || static_cast<size_t>(length) > in || static_cast<size_t>(length) > out)
    throw eng::ArgumentError("length must lie between 0 and the size of both buffers.", "length");
}

}  // namespace

bool InsideCircle(eng::Vector3 sphereOrigin, float sphereRadius, eng::Vector3 testPosition) {
  return SqrDistance(sphereOrigin, testPosition) < sphereRadius * sphereRadius;
}

// With radius 0, two identical points hit here, while InsideCircle reports false for them.
bool Hit(eng::Vector3 start, eng::Vector3 end, float radius) {
  return SqrDistance(start, end) <= radius * radius;
}

bool AABBCircleIntersection(eng::Vector3 aabbMin, eng::Vector3 aabbMax, eng::Vector3 sphereCenter,
                            float sphereRadius) {
  auto clamp = [](float c, float lo, float hi) {
    if (c < lo) c = lo;
    if (c > hi) c = hi;
    return c;
  };
  // Clamping each axis on its own yields the nearest box point; a centre inside the box is its own
  // nearest point, at distance 0. For a box from 0 to 2 on each axis and a centre at (3, 1, 1),
  // the nearest point is (2, 1, 1) and the squared distance 1, so radius 1 misses and radius 1.5
  // overlaps.
  const eng::Vector3 nearest{clamp(sphereCenter.x, aabbMin.x, aabbMax.x),
                             clamp(sphereCenter.y, aabbMin.y, aabbMax.y),
                             clamp(sphereCenter.z, aabbMin.z, aabbMax.z)};
  return SqrDistance(nearest, sphereCenter) < sphereRadius * sphereRadius;
}

bool RectCircleIntersection(eng::Vector3 boxCenter, eng::Vector3 bPoint1, eng::Vector3 bPoint2,
                            eng::Vector3 bPoint3, eng::Vector3 bPoint4, eng::Vector3 circleCenter,
                            float radius) {
  auto& corners = RectCircleIntersectionBuffer;
  corners = {bPoint1, bPoint2, bPoint3, bPoint4};
  const eng::Vector3 d = circleCenter - boxCenter;
  const float dist = Speed(d);
  // Dividing by a zero distance would give NaN. With the zero direction every projection is 0, so
  // the test reduces to dist <= radius.
  const eng::Vector3 n = dist > 1e-5f ? d / dist : eng::Vector3{};
  // Starts below every finite value so that the first corner's projection is taken even when it is
  // negative.
  float extent = -std::numeric_limits<float>::infinity();
  for (const auto& c : corners) {
    const float e = eng::Vector3::Dot(n, c - boxCenter);
    if (e > extent) extent = e;
  }
  // The gap left on the centre line after taking off both extents. Corners (±1, ±1, 0) around the
  // origin and a circle at (3, 0, 0) give extent 1, so radius 2 just touches and radius 1.9 leaves
  // a gap of 0.1.
  return dist - extent - radius <= 0.f;
}

std::string AngleResult::ToString() const {
  return eng::text::Format(
      "Has Result: {0}, which lower component is: {1} / {2} , higher component is: {3} / {4}", HasResult,
      AngleLower, AngleLowerRadian, AngleHigher, AngleHigherRadian);
}

AngleResult AngleToHitCoordinate(eng::Vector3 velocity, float x, float y) {
  return AngleToHitCoordinate(Speed(velocity), x, y, G());
}
AngleResult AngleToHitCoordinate(float velocity, float x, float y) {
  return AngleToHitCoordinate(velocity, x, y, G());
}
AngleResult AngleToHitCoordinate(float velocity, float x, float y, float g) {
  const float s = velocity * velocity;
  // Putting the launch angle's tangent t into the path equation gives g·x²·t² - 2·v²·x·t + (g·x² +
  // 2·v²·y) = 0; this is its discriminant with common factors removed. Negative means no angle
  // reaches the point, and zero means both angles coincide.
  const float disc = s * s - g * (g * x * x + 2.f * y * s);
  AngleResult r;
  if (disc < 0.f) return r;
  const float root = Sqrt(disc);
  r.HasResult = true;
  // For v = 10, g = 10 and target (8, 0), s is 100, disc 3600 and root 60. The tangents are 160/80
  // = 2 and 40/80 = 0.5, or about 63.4 and 26.6 degrees.
  r.AngleHigherRadian = Atan((s + root) / (g * x));
  r.AngleLowerRadian = Atan((s - root) / (g * x));
  r.AngleHigher = r.AngleHigherRadian * eng::Mathf::Rad2Deg;
  r.AngleLower = r.AngleLowerRadian * eng::Mathf::Rad2Deg;
  return r;
}

float DistanceTraveled(eng::Vector3 velocity, float initialHeight, float angle) {
  return DistanceTraveled(Speed(velocity), initialHeight, angle, G());
}
float DistanceTraveled(float velocity, float initialHeight, float angle) {
  return DistanceTraveled(velocity, initialHeight, angle, G());
}
// Horizontal speed times the flight time of TimeOfFlight, so a change to one formula must be
// matched in the other. A level launch at speed 10 from height 5 under gravity 10 flies for 1
// second and lands at 10.
float DistanceTraveled(float velocity, float initialHeight, float angle, float gravity) {
  const float vs = velocity * Sin(angle);
  return (velocity * Cos(angle) / gravity) * (vs + Sqrt(vs * vs + 2.f * gravity * initialHeight));
}

float TimeOfFlight(eng::Vector3 velocity, float initialHeight, float angle) {
  return TimeOfFlight(Speed(velocity), initialHeight, angle, G());
}
float TimeOfFlight(eng::Vector3 velocity, float initialHeight, float angle, float gravity) {
  return TimeOfFlight(Speed(velocity), initialHeight, angle, gravity);
}
float TimeOfFlight(float velocity, float initialHeight, float angle) {
  return TimeOfFlight(velocity, initialHeight, angle, G());
}
// The later root of h + vs·t - ½·g·t² = 0, the moment the path comes down to height 0. Gravity is
// the positive magnitude here. A negative initial height works only if the peak reaches 0;
// otherwise the root is NaN.
float TimeOfFlight(float velocity, float initialHeight, float angle, float gravity) {
  const float vs = velocity * Sin(angle);
  return (vs + Sqrt(vs * vs + 2.f * gravity * initialHeight)) / gravity;
}

float AngleOfReach(eng::Vector3 velocity, float distance) { return AngleOfReach(Speed(velocity), distance); }
// Returns the flatter of the two solutions on level ground: v = 10, g = 10, distance 5 gives
// ½·asin(0.5) = 15 degrees, while 75 degrees lands at the same spot. Once g·distance exceeds v²,
// asin leaves its domain and the result is NaN.
float AngleOfReach(float velocity, float distance) {
  return 0.5f * Asin(G() * distance / (velocity * velocity));
}

float DistanceTraveledFromGround(eng::Vector3 velocity, float angleRadian) {
  return DistanceTraveledFromGround(velocity, angleRadian, G());
}
// Agrees with DistanceTraveled at initial height 0. It peaks at π/4, and angles equally far on
// either side of that give the same distance.
float DistanceTraveledFromGround(eng::Vector3 velocity, float angleRadian, float gravity) {
  const float v = Speed(velocity);
  return Sin(2.f * angleRadian) * v * v / gravity;
}

float XAtTimeDelta(eng::Vector3 velocity, float angle, float deltaT) {
  return XAtTimeDelta(Speed(velocity), angle, deltaT, 0.f);
}
float XAtTimeDelta(eng::Vector3 velocity, float angle, float deltaT, float initialWidth) {
  return XAtTimeDelta(Speed(velocity), angle, deltaT, initialWidth);
}
// Gravity acts only vertically and there is no drag term, so horizontal speed stays constant.
float XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth) {
  return initialWidth + velocity * Cos(angle) * deltaT;
}
float XAtTimeDelta(float velocity, float angle, float deltaT) {
  return XAtTimeDelta(velocity, angle, deltaT, 0.f);
}

float YAtTimeDelta(eng::Vector3 velocity, float initialHeight, float angle, float deltaT) {
  return YAtTimeDelta(Speed(velocity), initialHeight, angle, deltaT, Gy());
}
float YAtTimeDelta(eng::Vector3 velocity, float initialHeight, float angle, float deltaT, float gravity) {
  return YAtTimeDelta(Speed(velocity), initialHeight, angle, deltaT, gravity);
}
// Gravity is added, so a caller must pass a negative value for a downward pull, the opposite of
// HeightAtX and TimeOfFlight. Straight up at 10 from height 0 with gravity -10 gives 10 - 5 = 5
// after one second; +10 would give 15.
float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT, float gravity) {
  return initialHeight + velocity * Sin(angle) * deltaT + 0.5f * gravity * deltaT * deltaT;
}
float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT) {
  return YAtTimeDelta(velocity, initialHeight, angle, deltaT, Gy());
}

eng::Vector2 PositionAtTimeDelta(eng::Vector3 velocity, eng::Vector2 initialPosition, float angle,
                                 float deltaT) {
  return PositionAtTimeDelta(Speed(velocity), initialPosition, angle, deltaT, Gy());
}
eng::Vector2 PositionAtTimeDelta(eng::Vector3 velocity, eng::Vector2 initialPosition, float angle,
                                 float deltaT, float gravity) {
  return PositionAtTimeDelta(Speed(velocity), initialPosition, angle, deltaT, gravity);
}
eng::Vector2 PositionAtTimeDelta(float velocity, eng::Vector2 initialPosition, float angle, float deltaT) {
  return PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, Gy());
}
eng::Vector2 PositionAtTimeDelta(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                 float gravity) {
  eng::Vector2 r;
  PositionAtTimeDeltaNonAlloc(velocity, initialPosition, angle, deltaT, gravity, r);
  return r;
}
// The other position forms, 3D and batch included, end up here, so the x and y formulas are paired
// in one place.
void PositionAtTimeDeltaNonAlloc(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                 float gravity, eng::Vector2& result) {
  result.x = XAtTimeDelta(velocity, angle, deltaT, initialPosition.x);
  result.y = YAtTimeDelta(velocity, initialPosition.y, angle, deltaT, gravity);
}
eng::Vector3 PositionAtTimeDelta3D(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                   float gravity) {
  return PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
}
void PositionAtTimeDelta3DNonAlloc(float velocity, eng::Vector2 initialPosition, float angle, float deltaT,
                                   float gravity, eng::Vector3& result) {
  result = PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
}
void PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                 eng::Vector2 initialPosition, float angle, float gravity,
                                 std::span<eng::Vector3> outPositions, int length) {
  CheckLength(length, inDeltas.size(), outPositions.size());
  // Entries of outPositions from length onwards keep their old values.
  for (int i = 0; i < length; ++i)
    PositionAtTimeDelta3DNonAlloc(velocity, initialPosition, angle, inDeltas[i], gravity, outPositions[i]);
}

float HeightAtX(eng::Vector3 velocity, float initialHeight, float atX, float angle) {
  return HeightAtX(Speed(velocity), initialHeight, atX, angle, G());
}
float HeightAtX(eng::Vector3 velocity, float initialHeight, float atX, float angle, float gravity) {
  return HeightAtX(Speed(velocity), initialHeight, atX, angle, gravity);
}
// YAtTimeDelta with time replaced by atX / (v·cos θ), hence the squared horizontal speed in the
// divisor; gravity is a positive magnitude. At 45 degrees with v = 10 and g = 10, x = 5 gives 5 -
// 250/100 = 2.5.
float HeightAtX(float velocity, float initialHeight, float atX, float angle, float gravity) {
  const float vc = velocity * Cos(angle);
  return initialHeight + atX * Tan(angle) - gravity * atX * atX / (2.f * vc * vc);
}
void HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight, float angle,
               float gravity, std::span<float> outHeights, int length) {
  CheckLength(length, inHeights.size(), outHeights.size());
  for (int i = 0; i < length; ++i)
    outHeights[i] = HeightAtX(velocity, initialHeight, inHeights[i], angle, gravity);
}

float VelocityAtX(eng::Vector3 velocity, float atX, float angle) {
  return VelocityAtX(velocity, atX, angle, G());
}
// Equals the length of the DirectionAtX vector, with the squares multiplied out. The launch height
// does not enter, since x alone fixes the elapsed time.
float VelocityAtX(eng::Vector3 velocity, float atX, float angle, float gravity) {
  const float v = Speed(velocity);
  // The vertical speed gravity has taken away by the time the body reaches atX.
  const float a = gravity * atX / (v * Cos(angle));
  return Sqrt(a * a + v * v - 2.f * gravity * atX * Tan(angle));
}

eng::Vector2 DirectionAtX(eng::Vector3 velocity, float atX, float angle) {
  return DirectionAtX(Speed(velocity), atX, angle, G());
}
eng::Vector2 DirectionAtX(eng::Vector3 velocity, float atX, float angle, float gravity) {
  return DirectionAtX(Speed(velocity), atX, angle, gravity);
}
eng::Vector2 DirectionAtX(float velocity, float atX, float angle, float gravity) {
  eng::Vector2 r;
  DirectionAtXNonAlloc(velocity, atX, angle, gravity, r);
  return r;
}
// atX / vc is the elapsed time. The y part falls to 0 at the peak and is negative beyond it; the
// vector carries the full speed and is not normalised.
void DirectionAtXNonAlloc(float velocity, float atX, float angle, float gravity, eng::Vector2& result) {
  const float vc = velocity * Cos(angle);
  result.x = vc;
  result.y = velocity * Sin(angle) - gravity * atX / vc;
}
void DirectionAtXNonAlloc(std::span<const eng::Vector3> inPositions, float velocity, float angle,
                          float gravity, std::span<eng::Vector2> outPositions, int length) {
  CheckLength(length, inPositions.size(), outPositions.size());
  for (int i = 0; i < length; ++i)
    DirectionAtXNonAlloc(velocity, inPositions[i].x, angle, gravity, outPositions[i]);
}

// NaN fails all three comparisons, so it is handled last. Treating it as equal to every number
// would break the consistent ordering std::sort relies on. Compare(NaN, 3) gives -1, Compare(3,
// NaN) gives 1, and two NaNs give 0.
int RaycastHitComparer::Compare(const eng::RaycastHit& x, const eng::RaycastHit& y) const {
  const float a = x.distance, b = y.distance;
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
  // Here a is a number and no comparison held, so b must be NaN and sorts first.
  return 1;
}

const RaycastHitComparer& RaycastHitComparer::Default() {
  // Built on the first call and shared afterwards; the comparer has no data members, so sharing it
  // carries no state between users.
  static const RaycastHitComparer comparer;
  return comparer;
}

}  // namespace vexa::PhysicsExtension
