#pragma once
// eng::Path: the answer to a path request: the nodes from the walkable node nearest the start
// to the one nearest the end, or an error.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

struct Path {
  bool error = false;
  std::string errorLog;
  Vector3 startPoint;  // as requested
  Vector3 endPoint;
  std::vector<int32_t> nodes;       // node indices (x + z × width)
  std::vector<Vector3> vectorPath;  // the nodes' positions
};

}  // namespace eng
