#pragma once
// eng::LineRenderer: a polyline through a list of points (recorded, never drawn), in world
// space by default or in the object's local space. Its width runs from startWidth to endWidth;
// its material (Renderer::materials()) carries the main-texture offset that beams roll.
// Reading or writing a point outside 0..positionCount() - 1 logs an error and changes nothing
// (a read gives the zero vector).
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer final : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 1.f;
  float endWidth = 1.f;
  float widthMultiplier = 1.f;
  bool useWorldSpace = true;
  ENG_STORED(LineRenderer, Renderer, positions, startWidth, endWidth, widthMultiplier, useWorldSpace)

  [[nodiscard]] int32_t positionCount() const { return static_cast<int32_t>(positions.size()); }
  // Grows with zero points or drops the last ones; a negative count is taken as 0.
  void SetPositionCount(int32_t count);
  [[nodiscard]] Vector3 GetPosition(int32_t index) const;
  void SetPosition(int32_t index, Vector3 position);
  // Replaces every point (the count becomes the list's size).
  void SetPositions(const std::vector<Vector3>& points);
  [[nodiscard]] const std::vector<Vector3>& GetPositions() const { return positions; }

  // The box around the points (through the transform when they are local).
  [[nodiscard]] Bounds bounds() const override;
};

}  // namespace eng
