/*
 * Outlines a rectangle with four debug lines.
 */
#include "profiling/GizmoExtension.h"

#include "engine/platform/DebugDraw.h"

namespace vexa::GizmoExtension {

void DrawRect(const eng::Rect& rect) {
  const float xMin = rect.x;
  const float yMin = rect.y;
  // The far side is origin plus size: x 2 and width 3 give sides at 2 and 5. A negative size still
  // gives a closed outline.
  const float xMax = rect.x + rect.width;
  const float yMax = rect.y + rect.height;
  eng::Debug::DrawLine({xMin, yMin, 0.f}, {xMax, yMin, 0.f});
  eng::Debug::DrawLine({xMin, yMin, 0.f}, {xMin, yMax, 0.f});
  eng::Debug::DrawLine({xMin, yMax, 0.f}, {xMax, yMax, 0.f});
  eng::Debug::DrawLine({xMax, yMin, 0.f}, {xMax, yMax, 0.f});
}

}  // namespace vexa::GizmoExtension
