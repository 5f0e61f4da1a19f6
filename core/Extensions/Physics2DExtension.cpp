/*
 * Converts between launch speed and peak height through v² = 2·a·h, with both directions sharing
 * one signed fall acceleration.
 */
#include "core/Extensions/Physics2DExtension.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace vexa::Physics2DExtension {
namespace {

float FallAcceleration(const eng::Rigidbody2D& body) {
  return eng::Physics2D::gravity().y * body.gravityScale();
}

}  // namespace

// Falling acceleration is negative, so the factor -2 makes the root's argument positive: gravity
// -10, scale 1, height 5 gives √100 = 10.
float GetForceForHeight(const eng::Rigidbody2D& rigidbody2D, float targetHeight) {
  return static_cast<float>(
      std::sqrt(static_cast<double>(-2.f * FallAcceleration(rigidbody2D) * targetHeight)));
}

float GetHeightByForce(const eng::Rigidbody2D& rigidbody2D, float force) {
  return force * force / (-2.f * FallAcceleration(rigidbody2D));
}

float GetRigidbody2DForceForHeight(const eng::Rigidbody2D& rigidbody2D, float targetHeight) {
  return GetForceForHeight(rigidbody2D, targetHeight);
}

}  // namespace vexa::Physics2DExtension
