/*
 * Smooths a number or an angle in degrees towards a target over repeated calls. The caller keeps
 * currentVelocity between calls, since a step reads it and writes it back. The angle form picks
 * the nearest equivalent target and then runs the plain form.
 */
#include "engine/math/Mathf.h"

namespace eng::Mathf {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps the division below away from zero.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. The step then aims at a nearer, temporary target,
  // which is why originalTo is kept for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // From 350 to 10 the target becomes 370, so the value turns 20 degrees forward, not 340 back.
  // The result isn't wrapped to 0..360.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace eng::Mathf
