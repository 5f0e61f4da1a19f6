/*
 * Relates distance, vertical angle and visible height of a perspective frustum through the right
 * triangle whose opposite side is half the height. The tangent forms skip the trigonometry, so a
 * caller can take the value from GetCurrentTangent once and reuse it until the field of view
 * changes.
 */
#include "core/Extensions/CameraExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace vexa::CameraExtension {

float GetCurrentTangent() {
  eng::Ref<eng::Camera> main = eng::Camera::main();
  if (!main) throw eng::NullReference();
  return GetCurrentTangent(main->fieldOfView);
}

float GetCurrentTangent(float fieldOfView) {
  return eng::Mathf::Tan(fieldOfView * 0.5f * eng::Mathf::Deg2Rad);
}

float GetFrustumHeight(float distance, float fieldOfView) {
  return 2.f * distance * eng::Mathf::Tan(fieldOfView * 0.5f * eng::Mathf::Deg2Rad);
}

float GetFrustumHeightWithTangent(float distance, float tangent) { return 2.f * distance * tangent; }

float GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView) {
  return frustumHeight * 0.5f / eng::Mathf::Tan(fieldOfView * 0.5f * eng::Mathf::Deg2Rad);
}

float GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent) {
  return frustumHeight * 0.5f / tangent;
}

// Inverse of GetFrustumHeight: height 2 at distance 1 gives atan(1), 45 degrees, doubled to 90.
float GetFieldOfView(float distance, float frustumHeight) {
  return 2.f * eng::Mathf::Atan(frustumHeight * 0.5f / distance) * eng::Mathf::Rad2Deg;
}

float GetFrustumWidthFromHeight(float frustumHeight, float aspect) { return frustumHeight * aspect; }

}  // namespace vexa::CameraExtension
