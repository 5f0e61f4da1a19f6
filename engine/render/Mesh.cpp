/*
 * Replaces or empties the mesh's arrays, checking triangle indices against the current vertices.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Exceptions.h"

namespace eng {

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
  if (triangles.size() % 3 != 0)
    throw ArgumentError("The number of indices must be a multiple of 3.", "triangles");
  // Checked before the move, so a throw keeps the old list. Set the vertices first: with 3 of them
  // only indices 0..2 pass.
  for (int32_t index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      throw ArgumentError("A triangle index is out of the vertex range.", "triangles");
    }
  }
  triangles_ = std::move(triangles);
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  triangles_.clear();
}

}  // namespace eng
