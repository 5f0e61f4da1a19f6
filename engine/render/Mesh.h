#pragma once
// A triangle mesh as plain arrays (recorded, never drawn). Its getters hand out fresh copies,
// so a caller may keep or change what it got without touching the mesh.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return name_; }

  [[nodiscard]] std::vector<Vector3> vertices() const { return vertices_; }
  [[nodiscard]] std::vector<Vector2> uv() const { return uv_; }
  [[nodiscard]] std::vector<int32_t> triangles() const { return triangles_; }
  [[nodiscard]] int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }

  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  // Every index must address a vertex: ArgumentError otherwise, and nothing changes.
  void SetTriangles(std::vector<int32_t> triangles);
  void Clear();

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<int32_t> triangles_;
};

}  // namespace eng
