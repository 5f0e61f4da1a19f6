/*
 * Holds the 3D vector helpers for random points, list conversions, interpolation, smoothing and
 * quantising. The SmoothDamp forms, scaled and unscaled, all end in the overload that takes every
 * parameter, which alone calls the engine; they differ in the speed limit and frame step they fill
 * in. The velocity belongs to the caller and has to be carried from one step to the next. The
 * random overloads likewise reduce to the one that takes two corners.
 */
#include "core/Extensions/Vector3Extension.h"

#include <cmath>

#include "engine/core/Convert.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"

namespace vexa::Vector3Extension {

namespace {
// Scales up, rounds to a whole number and scales back: c = 1.2346 with m = 1000 becomes about
// 1234.6, then 1235, then 1.235. m must not be 0, since a finite c would then end as 0 / 0, which
// is NaN.
float Quantise(float c, float m) {
  const double p = static_cast<double>(c * m);
  // nearbyint follows the current rounding mode, by default ties to even: 2.5 becomes 2 and 3.5
  // becomes 4.
  return static_cast<float>(eng::DoubleToInt(std::nearbyint(p))) / m;
}
}  // namespace

eng::Vector3 Abs(eng::Vector3 v) {
  return {eng::Mathf::Abs(v.x), eng::Mathf::Abs(v.y), eng::Mathf::Abs(v.z)};
}

eng::Vector3 Random(eng::Vector3 close, eng::Vector3 far) {
  eng::Random& random = eng::Random::Shared();
  const float x = random.Range(close.x, far.x);
  const float y = random.Range(close.y, far.y);
  const float z = random.Range(close.z, far.z);
  return {x, y, z};
}

// Uses the origin and v as opposite corners of the box.
eng::Vector3 Random(eng::Vector3 v) { return Random(eng::Vector3::zero, v); }

eng::Vector3 Random() { return Random(eng::Vector3::zero, eng::Vector3::one); }

std::vector<eng::Vector2> ToVector2List(const std::vector<eng::Vector3>& vector) {
  std::vector<eng::Vector2> result;
  result.reserve(vector.size());
  for (const eng::Vector3& v : vector) result.emplace_back(v.x, v.y);
  return result;
}

std::vector<eng::Vector2> ToVector2Array(const std::vector<eng::Vector3>& vector) {
  return ToVector2List(vector);
}

// Each z becomes 0, so points that went through ToVector2List do not get their old z back.
std::vector<eng::Vector3> ToVector3List(const std::vector<eng::Vector2>& vector) {
  std::vector<eng::Vector3> result;
  result.reserve(vector.size());
  for (const eng::Vector2& v : vector) result.emplace_back(v.x, v.y, 0.f);
  return result;
}

void Lerp(eng::Vector3& backingField, eng::Vector3 from, eng::Vector3 to, float t) {
  backingField = eng::Vector3::Lerp(from, to, t);
}

void LerpLocal(eng::Vector3& from, const eng::Vector3& to, float t) {
  from = eng::Vector3::Lerp(from, to, t);
}

void LerpLocal(eng::Vector3& from, const eng::Vector2& to, float t) {
  // Clamped by hand because the lines below bypass the engine's Lerp: t = 2 acts as 1 and lands on
  // `to`.
  t = eng::Mathf::Clamp01(t);
  from.x = from.x + (to.x - from.x) * t;
  from.y = from.y + (to.y - from.y) * t;
}

eng::Vector3 SmoothStep(eng::Vector3 fromTarget, eng::Vector3 toTarget, float t) {
  float s = eng::Mathf::Clamp01(t);
  // For s = 0.25 this is 0.1875 - 0.03125 = 0.15625, a slow start compared with a linear blend.
  s = s * (s * 3.f) - s * (s * (s * 2.f));
  // Rounding above could leave s slightly outside 0 to 1; clamping again keeps the blend from
  // overshooting an endpoint.
  s = eng::Mathf::Clamp01(s);
  return {fromTarget.x + (toTarget.x - fromTarget.x) * s, fromTarget.y + (toTarget.y - fromTarget.y) * s,
          fromTarget.z + (toTarget.z - fromTarget.z) * s};
}

eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target, eng::Vector3& currentVelocity,
                        float smoothTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, eng::Mathf::Infinity,
                    eng::Time::deltaTime());
}
eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target, eng::Vector3& currentVelocity,
                        float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, eng::Time::deltaTime());
}
eng::Vector3 SmoothDamp(eng::Vector3 current, eng::Vector3 target, eng::Vector3& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
  return eng::Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime);
}
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime, float maxSpeed) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed);
}
void SmoothDampLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
eng::Vector3 SmoothDampUnscaled(eng::Vector3 current, eng::Vector3 target, eng::Vector3& currentVelocity,
                                float smoothTime) {
  // The step is passed explicitly, because the shorter SmoothDamp overloads would fill in the
  // scaled one.
  return SmoothDamp(current, target, currentVelocity, smoothTime, eng::Mathf::Infinity,
                    eng::Time::unscaledDeltaTime());
}
eng::Vector3 SmoothDampUnscaled(eng::Vector3 current, eng::Vector3 target, eng::Vector3& currentVelocity,
                                float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, eng::Time::unscaledDeltaTime());
}
void SmoothDampUnscaledLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                             float smoothTime) {
  // Goes through SmoothDampUnscaled and not SmoothDampLocal, which would bring the scaled step
  // back.
  current = SmoothDampUnscaled(current, target, currentVelocity, smoothTime);
}
void SmoothDampUnscaledLocal(eng::Vector3& current, eng::Vector3 target, eng::Vector3& currentVelocity,
                             float smoothTime, float maxSpeed) {
  current = SmoothDampUnscaled(current, target, currentVelocity, smoothTime, maxSpeed);
}

// No square root is taken, so compare the result with a squared radius: (3, 4, 0) and the origin
// give 25, to be held against 5 * 5.
float SqrDistance(eng::Vector3 a, eng::Vector3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  // Float addition is not associative, so regrouping the sum could change the last bits of the
  // result.
  return dz * dz + (dx * dx + dy * dy);
}

eng::Vector3 Compress(eng::Vector3 v, int32_t multiplier) {
  // Converted once, so scaling up and dividing back use the same float; a multiplier beyond 2^24
  // may already be rounded here.
  const float m = static_cast<float>(multiplier);
  return {Quantise(v.x, m), Quantise(v.y, m), Quantise(v.z, m)};
}

}  // namespace vexa::Vector3Extension
