#pragma once
// Perspective-frustum formulas. Angles in degrees; tan and atan in radians.
namespace vexa::CameraExtension {

// tan(half the vertical field of view of the main camera); NullReference without one.
[[nodiscard]] float GetCurrentTangent();
[[nodiscard]] float GetCurrentTangent(float fieldOfView);
[[nodiscard]] float GetFrustumHeight(float distance, float fieldOfView);
[[nodiscard]] float GetFrustumHeightWithTangent(float distance, float tangent);
[[nodiscard]] float GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView);
[[nodiscard]] float GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent);
// In degrees.
[[nodiscard]] float GetFieldOfView(float distance, float frustumHeight);
[[nodiscard]] float GetFrustumWidthFromHeight(float frustumHeight, float aspect);

}  // namespace vexa::CameraExtension
