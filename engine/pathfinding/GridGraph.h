#pragma once
// eng::GridGraph: a grid of square nodes for path-finding. `width` × `depth` nodes of `nodeSize`
// metres around `center`; two-dimensional mode lays the grid in the x-y plane (depth along y).
//
// A scan marks each node walkable when no solid (non-trigger) 2D collider of the collision mask
// overlaps the circle of the collision diameter (in node sizes) at the node's centre. Paths go between eight
// neighbours (straight steps cost 1, diagonal ones √2, in node sizes); with corner cutting off a
// diagonal step needs both nodes beside it walkable, with it on one of them. Invalid sizes
// (width or depth below 1, a node size that is not a positive finite number) and a non-finite
// centre are refused with eng::ArgumentError.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/pathfinding/Path.h"

namespace eng {

class GridGraph {
 public:
  struct Collision {
    float diameter = 1.f;  // in node sizes
    int32_t mask = -1;     // layers tested
  };

  GridGraph() = default;

  bool is2D = true;
  bool cutCorners = true;
  Collision collision;

  void SetDimensions(int32_t width, int32_t depth, float nodeSize);
  void SetCenter(Vector3 center);
  [[nodiscard]] int32_t width() const { return width_; }
  [[nodiscard]] int32_t depth() const { return depth_; }
  [[nodiscard]] float nodeSize() const { return nodeSize_; }
  [[nodiscard]] Vector3 center() const { return center_; }
  [[nodiscard]] int32_t nodeCount() const { return width_ * depth_; }

  // Tests every node against the current world's 2D colliders. A grid that is not
  // two-dimensional raises eng::NotSupported (the engine's colliders are 2D).
  void Scan();
  [[nodiscard]] bool scanned() const { return scanned_; }
  // Nodes out of range are not walkable; before a scan every node is.
  [[nodiscard]] bool IsWalkable(int32_t x, int32_t z) const;
  [[nodiscard]] Vector3 NodePosition(int32_t x, int32_t z) const;
  // The walkable node nearest `point`; -1 when no node is walkable.
  [[nodiscard]] int32_t NearestWalkableNode(Vector3 point) const;

  // A* between the walkable nodes nearest both points.
  [[nodiscard]] Path FindPath(Vector3 start, Vector3 end);

 private:
  struct Open {
    int64_t f;
    int64_t h;
    int32_t node;
  };

  void Validate(int32_t width, int32_t depth, float nodeSize) const;
  [[nodiscard]] bool Walkable(int32_t node) const {
    return walkable_.empty() || walkable_[static_cast<size_t>(node)] != 0;
  }
  [[nodiscard]] int64_t Heuristic(int32_t from, int32_t to) const;
  // The point in node coordinates (x along the width, z along the depth).
  void ToGrid(Vector3 point, float& gx, float& gz) const;

  int32_t width_ = 1;
  int32_t depth_ = 1;
  float nodeSize_ = 1.f;
  Vector3 center_{};
  bool scanned_ = false;
  std::vector<uint8_t> walkable_;
  // Search state, kept between queries.
  std::vector<int64_t> cost_;
  std::vector<int32_t> parent_;
  std::vector<uint32_t> seen_;  // search number that reached the node
  std::vector<uint8_t> closed_;
  std::vector<Open> open_;
  uint32_t search_ = 0;
};

}  // namespace eng
