#pragma once
// Collects a triangle mesh in three reusable lists (positions, first UVs, indices, three per
// triangle). SoftClear keeps the arrays, so refilling a warm builder does not allocate. Arrays
// handed over by LoadFromMesh, SetUVs and SetTriangles are taken over, not copied. After Dispose
// every use raises NullReference.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/VaryingList.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Mesh;
}

namespace vexa {

class VertexHelper {
 public:
  VertexHelper();
  virtual ~VertexHelper() = default;
  VertexHelper(const VertexHelper&) = delete;
  VertexHelper& operator=(const VertexHelper&) = delete;

  // Public so callers hand the arrays on; absent after Dispose.
  std::unique_ptr<VaryingVector3List> m_Positions;
  std::unique_ptr<VaryingVector2List> m_Uv0S;
  std::unique_ptr<VaryingIntList> m_Indicies;

  [[nodiscard]] int32_t currentVertCount() const;
  void SoftClear();
  void LoadFromMesh(const eng::Mesh& mesh);
  virtual void Dispose();

  // The colour is not stored.
  void AddVert(eng::Vector3 position, eng::Color32 color, eng::Vector2 uv0);
  void AddVertFast(eng::Vector3 position, eng::Vector2 uv0);
  void AddVertFast(eng::Vector3 position);
  void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2);
  void AddTriangle(uint16_t idx0, uint16_t idx1, uint16_t idx2);
  void SetUVs(std::vector<eng::Vector2> array);
  void SetTriangles(std::vector<int32_t> array);
  // Appends vh's vertices, their UVs ((0, 0) for a vertex without one) and its indices shifted
  // past this builder's vertices.
  void Combine(const VertexHelper& vh);
  void Offset(eng::Vector3 offset);
  // Each position in use through the affine part of m (no division by w).
  void Translate(const eng::Matrix4x4& m);

 private:
  VaryingVector3List& Positions() const;
  VaryingVector2List& Uvs() const;
  VaryingIntList& Indices() const;
};

}  // namespace vexa
