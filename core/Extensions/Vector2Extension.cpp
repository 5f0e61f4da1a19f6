/*
 * Holds the 2D vector helpers that rely on the engine's random source, trigonometry, interpolation
 * or frame time, plus a batch conversion to 3D. The SmoothDamp overloads forward to the engine,
 * filling in an unlimited speed or the scaled frame step where the caller gave none, and the Local
 * forms store what the matching overload returns. Smoothing keeps its state in the caller's
 * velocity, so the same variable has to be passed again on the next step.
 */
#include "core/Extensions/Vector2Extension.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"

namespace vexa::Vector2Extension {

std::vector<eng::Vector3> ToVector3Array(const std::vector<eng::Vector2>& vector) {
  std::vector<eng::Vector3> result;
  result.reserve(vector.size());
  for (const eng::Vector2& v : vector) result.emplace_back(v.x, v.y, 0.f);
  return result;
}

eng::Vector2 Random(float minX, float maxX, float minY, float maxY) {
  // Separate statements fix the draw order; swapping them would give different pairs from the same
  // random state.
  const float x = eng::Random::Shared().Range(minX, maxX);
  const float y = eng::Random::Shared().Range(minY, maxY);
  return {x, y};
}

float Random(eng::Vector2 v) { return eng::Random::Shared().Range(v.x, v.y); }

eng::Vector2 Rotate(eng::Vector2 v, float degrees) {
  // The factor is pi / 180, degrees to radians. Rotating (1, 0) by 90 gives s = 1 and c close to
  // 0, so about (0, 1).
  const float theta = degrees * 0.017453292f;
  const float s = eng::Mathf::Sin(theta);
  const float c = eng::Mathf::Cos(theta);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void LerpLocal(eng::Vector2& from, eng::Vector2 to, float t) { from = eng::Vector2::Lerp(from, to, t); }

void Lerp(eng::Vector2& cache, eng::Vector2 from, eng::Vector2 to, float t) {
  cache = eng::Vector2::Lerp(from, to, t);
}

// Does the arithmetic itself, so t is used as given: from.x = 0, to.x = 10 and t = 1.5 give x =
// 15.
eng::Vector2 Lerp(eng::Vector3 from, eng::Vector2 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target, eng::Vector2& currentVelocity,
                        float smoothTime) {
  return eng::Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, eng::Mathf::Infinity,
                                  eng::Time::deltaTime());
}
eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target, eng::Vector2& currentVelocity,
                        float smoothTime, float maxSpeed) {
  return eng::Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed,
                                  eng::Time::deltaTime());
}
eng::Vector2 SmoothDamp(eng::Vector2 current, eng::Vector2 target, eng::Vector2& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
  return eng::Vector2::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime);
}
void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime, float maxSpeed) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed);
}
void SmoothDampLocal(eng::Vector2& current, eng::Vector2 target, eng::Vector2& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
  current = SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace vexa::Vector2Extension
