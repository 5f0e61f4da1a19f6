/*
 * Turns a rectangle of square nodes into a walkability map and runs an A* search over it. Scan
 * fills the map from the 2D colliders, and until then an empty map counts as walkable throughout.
 * FindPath snaps both points to walkable nodes, expands neighbours from a heap ordered by
 * estimated total cost, then follows the parent links back to build the path. A node is known by
 * the index x + z * width, so the map is dropped when the dimensions change. The search arrays are
 * members reused between queries, so one graph can run one search at a time.
 */
#include "engine/pathfinding/GridGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace eng {

namespace {

// Step costs in thousandths of a node size.
constexpr int64_t kStraight = 1000;
// 1000 times the square root of 2, cut to a whole number. Integer costs add and subtract exactly,
// which the stale-entry test in FindPath relies on.
constexpr int64_t kDiagonal = 1414;
constexpr size_t kOverlapBuffer = 32;

struct Offset {
  int32_t dx;
  int32_t dz;
};
// Straight neighbours first, then the diagonals: a fixed order keeps paths the same every run.
constexpr std::array<Offset, 8> kNeighbours{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

// The standard heap functions keep the greatest element on top, so ordering by "worse" brings out
// the lowest f. Ties go to the smaller h, the node nearer the goal, and then to the lower index,
// so the order never depends on heap layout.
bool Worse(const auto& a, const auto& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.h != b.h) return a.h > b.h;
  return a.node > b.node;
}

}  // namespace

void GridGraph::Validate(int32_t width, int32_t depth, float nodeSize) const {
  if (width < 1) throw ArgumentError("A grid graph needs a width of at least 1.", "width");
  if (depth < 1) throw ArgumentError("A grid graph needs a depth of at least 1.", "depth");
  if (!std::isfinite(nodeSize) || nodeSize <= 0.f)
    throw ArgumentError("A grid graph needs a positive, finite node size.", "nodeSize");
  // Widened before multiplying, since 65536 by 65536 would overflow 32 bits. The bound keeps
  // nodeCount and the node indices within int32_t.
  if (static_cast<int64_t>(width) * depth > std::numeric_limits<int32_t>::max() / 2)
    throw ArgumentError("The grid graph has too many nodes.", "width");
}

void GridGraph::SetDimensions(int32_t width, int32_t depth, float nodeSize) {
  // Runs before any assignment, so a refused call leaves the old grid intact.
  Validate(width, depth, nodeSize);
  width_ = width;
  depth_ = depth;
  nodeSize_ = nodeSize;
  // The old flags were laid out for the old width and would describe the wrong nodes.
  walkable_.clear();
  scanned_ = false;
}

void GridGraph::SetCenter(Vector3 center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
    throw ArgumentError("A grid graph needs a finite centre.", "center");
  center_ = center;
}

// Gives the node's centre, with the grid centred on center_. With a width of 4 and a node size of
// 1, x = 0 lies at -1.5 and x = 3 at +1.5 from the centre.
Vector3 GridGraph::NodePosition(int32_t x, int32_t z) const {
  const float ox = (static_cast<float>(x) + 0.5f - static_cast<float>(width_) * 0.5f) * nodeSize_;
  const float oz = (static_cast<float>(z) + 0.5f - static_cast<float>(depth_) * 0.5f) * nodeSize_;
  return is2D ? Vector3(center_.x + ox, center_.y + oz, center_.z)
              : Vector3(center_.x + ox, center_.y, center_.z + oz);
}

// The inverse of NodePosition: a node's centre maps to whole numbers, so rounding gives the node
// that contains the point. Results outside the grid are left unclamped.
void GridGraph::ToGrid(Vector3 point, float& gx, float& gz) const {
  gx = (point.x - center_.x) / nodeSize_ + static_cast<float>(width_) * 0.5f - 0.5f;
  gz = ((is2D ? point.y - center_.y : point.z - center_.z)) / nodeSize_ + static_cast<float>(depth_) * 0.5f -
       0.5f;
}

void GridGraph::Scan() {
  if (!is2D) throw NotSupported("The grid graph tests 2D colliders only: make it two-dimensional.");
  if (!std::isfinite(collision.diameter) || collision.diameter < 0.f)
    throw ArgumentError("The collision diameter must be a finite number of at least 0.", "diameter");
  walkable_.assign(static_cast<size_t>(nodeCount()), 1);
  std::array<Ref<Collider2D>, kOverlapBuffer> buffer;
  // The diameter is in node sizes: a diameter of 1 with nodes of 2 gives a radius of 1.
  const float radius = collision.diameter * 0.5f * nodeSize_;
  for (int32_t z = 0; z < depth_; ++z) {
    for (int32_t x = 0; x < width_; ++x) {
      const Vector3 p = NodePosition(x, z);
      const int n =
          Physics2D::OverlapCircle({p.x, p.y}, radius, std::span<Ref<Collider2D>>(buffer), collision.mask);
      bool blocked = false;
      for (int i = 0; i < n && !blocked; ++i)
        blocked = buffer[static_cast<size_t>(i)] && !buffer[static_cast<size_t>(i)]->isTrigger();
      // A full buffer of triggers may hide a solid collider: ask for solid ones alone.
      if (!blocked && n == static_cast<int>(kOverlapBuffer)) {
        // The setting outlives this query, so its previous value is put back afterwards.
        const bool hitTriggers = Physics2D::queriesHitTriggers();
        Physics2D::SetQueriesHitTriggers(false);
        blocked = static_cast<bool>(Physics2D::OverlapCircle({p.x, p.y}, radius, collision.mask));
        Physics2D::SetQueriesHitTriggers(hitTriggers);
      }
      walkable_[static_cast<size_t>(x + z * width_)] = blocked ? 0 : 1;
    }
  }
  scanned_ = true;
}

bool GridGraph::IsWalkable(int32_t x, int32_t z) const {
  // The range test must come before the index is formed: with a width of 4, x = -1 and z = 1 would
  // give 3, the last node of the row before.
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return false;
  return Walkable(x + z * width_);
}

// The cost of the shortest eight-way route with nothing in the way: diagonals for the shorter
// axis, straight steps for the rest. Offsets of 5 and 2 give 2 * 1414 + 3 * 1000 = 5828. It never
// exceeds the real cost, so the first time the goal is closed its cost is the lowest.
int64_t GridGraph::Heuristic(int32_t from, int32_t to) const {
  const int64_t dx = std::abs(from % width_ - to % width_);
  const int64_t dz = std::abs(from / width_ - to / width_);
  const int64_t diagonal = std::min(dx, dz);
  return kDiagonal * diagonal + kStraight * (std::max(dx, dz) - diagonal);
}

int32_t GridGraph::NearestWalkableNode(Vector3 point) const {
  float gx = 0.f, gz = 0.f;
  ToGrid(point, gx, gz);
  // Converting a NaN or an infinity to an integer is undefined, so such a point yields -1 as well.
  if (!std::isfinite(gx) || !std::isfinite(gz)) return -1;
  const auto cx = static_cast<int32_t>(std::clamp(std::round(gx), 0.f, static_cast<float>(width_ - 1)));
  const auto cz = static_cast<int32_t>(std::clamp(std::round(gz), 0.f, static_cast<float>(depth_ - 1)));
  if (Walkable(cx + cz * width_)) return cx + cz * width_;
  int32_t best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  const int32_t maxRing = std::max(width_, depth_);
  for (int32_t r = 1; r <= maxRing; ++r) {
    // Nodes of ring r lie at least r - 1 nodes from the point.
    if (static_cast<float>(r - 1) > bestDistance) break;
    for (int32_t z = cz - r; z <= cz + r; ++z) {
      if (z < 0 || z >= depth_) continue;
      const bool edgeRow = z == cz - r || z == cz + r;
      // The top and bottom rows of the ring are walked in full, the rows between at their two end
      // columns. For r = 2 that is 5 + 5 + 3 * 2 = 16 nodes, with no inner node visited twice.
      for (int32_t x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
        if (x < 0 || x >= width_) continue;
        const int32_t node = x + z * width_;
        if (!Walkable(node)) continue;
        const float dx = static_cast<float>(x) - gx;
        const float dz = static_cast<float>(z) - gz;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < bestDistance || (d == bestDistance && node < best)) {
          bestDistance = d;
          best = node;
        }
      }
    }
  }
  return best;
}

Path GridGraph::FindPath(Vector3 start, Vector3 end) {
  Path path;
  path.startPoint = start;
  path.endPoint = end;
  const int32_t from = NearestWalkableNode(start);
  const int32_t to = NearestWalkableNode(end);
  if (from < 0 || to < 0) {
    path.error = true;
    path.errorLog = "No walkable node near the start or the end of the path.";
    return path;
  }
  const auto count = static_cast<size_t>(nodeCount());
  if (seen_.size() != count) {
    seen_.assign(count, 0);
    cost_.assign(count, 0);
    parent_.assign(count, -1);
    closed_.assign(count, 0);
  }
  // Raising the search number makes all earlier marks out of date without clearing the arrays.
  // When it wraps to 0, the value of unreached nodes, the marks are wiped and counting restarts at
  // 1.
  if (++search_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    search_ = 1;
  }
  open_.clear();
  // Records the best known way to a node and queues it. A node reached again more cheaply gets a
  // second entry; the older one stays in the heap and is skipped when popped.
  auto reach = [&](int32_t node, int64_t cost, int32_t parent) {
    seen_[static_cast<size_t>(node)] = search_;
    cost_[static_cast<size_t>(node)] = cost;
    parent_[static_cast<size_t>(node)] = parent;
    closed_[static_cast<size_t>(node)] = 0;
    const int64_t h = Heuristic(node, to);
    open_.push_back({cost + h, h, node});
    std::push_heap(open_.begin(), open_.end(), [](const Open& a, const Open& b) { return Worse(a, b); });
  };
  reach(from, 0, -1);
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), [](const Open& a, const Open& b) { return Worse(a, b); });
    const Open top = open_.back();
    open_.pop_back();
    const auto at = static_cast<size_t>(top.node);
    // f - h is the cost at the time of the push, so a mismatch means a cheaper way was found
    // since.
    if (closed_[at] != 0 || top.f - top.h != cost_[at]) continue;  // a stale entry
    closed_[at] = 1;
    if (top.node == to) {
      found = true;
      break;
    }
    const int32_t x = top.node % width_;
    const int32_t z = top.node / width_;
    for (const Offset& o : kNeighbours) {
      const int32_t nx = x + o.dx;
      const int32_t nz = z + o.dz;
      if (!IsWalkable(nx, nz)) continue;
      const bool diagonal = o.dx != 0 && o.dz != 0;
      if (diagonal) {
        const bool sideA = IsWalkable(nx, z);
        const bool sideB = IsWalkable(x, nz);
        // A step from (0,0) to (1,1) looks at (1,0) and (0,1): corner cutting needs one of them
        // walkable, otherwise both are needed.
        if (cutCorners ? !(sideA || sideB) : !(sideA && sideB)) continue;
      }
      const int32_t next = nx + nz * width_;
      const int64_t cost = cost_[at] + (diagonal ? kDiagonal : kStraight);
      const auto n = static_cast<size_t>(next);
      if (seen_[n] == search_ && (closed_[n] != 0 || cost_[n] <= cost)) continue;
      reach(next, cost, top.node);
    }
  }
  if (!found) {
    path.error = true;
    path.errorLog = "No path between the start and the end: they are not connected.";
    return path;
  }
  // The start's parent is -1, which ends the walk. When start and goal are the same node the path
  // holds that one node.
  for (int32_t n = to; n >= 0; n = parent_[static_cast<size_t>(n)]) path.nodes.push_back(n);
  std::reverse(path.nodes.begin(), path.nodes.end());
  path.vectorPath.reserve(path.nodes.size());
  for (int32_t n : path.nodes) path.vectorPath.push_back(NodePosition(n % width_, n / width_));
  return path;
}

}  // namespace eng
