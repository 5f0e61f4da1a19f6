#pragma once
// Forward declarations of the path-finding concept.
namespace eng {
class GridGraph;
class Pathfinding;
struct Path;
}  // namespace eng
