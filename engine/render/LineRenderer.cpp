/*
 * Edits and measures the line's point list. Single-point reads and writes go through one range
 * check, which logs against the renderer, while resizing and replacing need none.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {

bool InRange(int32_t index, size_t count, const char* what, const Object* context) {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  Log::Error(std::string(what) + ": index " + std::to_string(index) + " is outside the line's " +
                 std::to_string(count) + " points",
             context);
  return false;
}

}  // namespace

void LineRenderer::SetPositionCount(int32_t count) {
  // Only added points become zero; going from 5 to 3 and back to 5 loses the last two.
  positions.resize(count < 0 ? 0u : static_cast<size_t>(count), Vector3::zero);
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
  if (!InRange(index, positions.size(), "LineRenderer.GetPosition", this)) return Vector3::zero;
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
  if (!InRange(index, positions.size(), "LineRenderer.SetPosition", this)) return;
  positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { positions = points; }

Bounds LineRenderer::bounds() const {
  if (positions.empty())
    return Bounds(useWorldSpace || !transform() ? Vector3::zero : transform()->position(), {});
  const Transform* t = useWorldSpace ? nullptr : transform();
  auto at = [t](Vector3 p) { return t ? t->TransformPoint(p) : p; };
  // Starts from the first point, since a box started at the origin would always include the
  // origin. Local points are transformed before they are added, so the box fits the line as
  // rotated and scaled.
  Bounds out(at(positions.front()), Vector3::zero);
  for (const Vector3& p : positions) out.Encapsulate(at(p));
  return out;
}

}  // namespace eng
