/*
 * Builds triangle-mesh data by appending to, replacing or transforming lists of positions, UVs and
 * indices. Length, not the size of the array behind it, marks how much of a list is in use, so the
 * loops here stop at Length. Indices are stored as given, without a check against the vertex
 * count.
 */
#include "core/VertexHelper.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Mesh.h"

namespace vexa {

namespace {
template <typename List, typename T>
void Adopt(List& list, std::vector<T>&& array) {
  // Length must be read before the move, which empties the source array.
  list.Length = static_cast<int32_t>(array.size());
  list.Buffer = std::move(array);
}

template <typename List>
List& Checked(const std::unique_ptr<List>& list) {
  if (!list) throw eng::NullReference();
  return *list;
}
}  // namespace

VertexHelper::VertexHelper()
    : m_Positions(std::make_unique<VaryingVector3List>()),
      m_Uv0S(std::make_unique<VaryingVector2List>()),
      m_Indicies(std::make_unique<VaryingIntList>()) {}

VaryingVector3List& VertexHelper::Positions() const { return Checked(m_Positions); }
VaryingVector2List& VertexHelper::Uvs() const { return Checked(m_Uv0S); }
VaryingIntList& VertexHelper::Indices() const { return Checked(m_Indicies); }

int32_t VertexHelper::currentVertCount() const { return Positions().Length; }

// Only the lengths drop to 0; old elements stay in the arrays until new ones overwrite them.
void VertexHelper::SoftClear() {
  Positions().Length = 0;
  Uvs().Length = 0;
  Indices().Length = 0;
}

void VertexHelper::LoadFromMesh(const eng::Mesh& mesh) {
  Adopt(Positions(), mesh.vertices());
  Adopt(Uvs(), mesh.uv());
  Adopt(Indices(), mesh.triangles());
}

void VertexHelper::Dispose() {
  m_Positions.reset();
  m_Uv0S.reset();
  m_Indicies.reset();
}

void VertexHelper::AddVert(eng::Vector3 position, eng::Color32 /*color*/, eng::Vector2 uv0) {
  AddVertFast(position, uv0);
}

void VertexHelper::AddVertFast(eng::Vector3 position, eng::Vector2 uv0) {
  Positions().Add(position);
  Uvs().Add(uv0);
}

// Adds no UV, so the UV list falls one behind the positions unless the caller supplies UVs
// separately, for instance through SetUVs.
void VertexHelper::AddVertFast(eng::Vector3 position) { Positions().Add(position); }

void VertexHelper::AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2) {
  VaryingIntList& indices = Indices();
  indices.Add(idx0);
  indices.Add(idx1);
  indices.Add(idx2);
}

void VertexHelper::AddTriangle(uint16_t idx0, uint16_t idx1, uint16_t idx2) {
  // The casts select the int32_t overload; without them this method would call itself without end.
  AddTriangle(static_cast<int32_t>(idx0), static_cast<int32_t>(idx1), static_cast<int32_t>(idx2));
}

void VertexHelper::SetUVs(std::vector<eng::Vector2> array) { Adopt(Uvs(), std::move(array)); }

void VertexHelper::SetTriangles(std::vector<int32_t> array) { Adopt(Indices(), std::move(array)); }

void VertexHelper::Combine(const VertexHelper& vh) {
  VaryingVector3List& positions = Positions();
  VaryingVector2List& uvs = Uvs();
  VaryingIntList& indices = Indices();
  const VaryingVector3List& otherPositions = vh.Positions();
  const VaryingVector2List& otherUvs = vh.Uvs();
  const VaryingIntList& otherIndices = vh.Indices();
  // Taken before any vertex is appended, since it shifts the incoming indices: with 4 vertices
  // already here, an incoming triangle 0, 1, 2 becomes 4, 5, 6.
  const int32_t base = positions.Length;
  // Fixed up front, like indexCount below: when vh is this builder, its Length grows with each Add
  // and a loop testing it directly would never end.
  const int32_t n = otherPositions.Length;
  // Read by index each time: vh may be this builder, whose arrays move as they grow.
  for (int32_t i = 0; i < n; ++i) positions.Add((*otherPositions.Buffer)[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < n; ++i) {
    uvs.Add(i < otherUvs.Length ? (*otherUvs.Buffer)[static_cast<size_t>(i)] : eng::Vector2::zero);
  }
  const int32_t indexCount = otherIndices.Length;
  for (int32_t i = 0; i < indexCount; ++i) indices.Add((*otherIndices.Buffer)[static_cast<size_t>(i)] + base);
}

void VertexHelper::Offset(eng::Vector3 offset) {
  VaryingVector3List& positions = Positions();
  for (int32_t i = 0; i < positions.Length; ++i) (*positions.Buffer)[static_cast<size_t>(i)] += offset;
}

void VertexHelper::Translate(const eng::Matrix4x4& m) {
  VaryingVector3List& positions = Positions();
  for (int32_t i = 0; i < positions.Length; ++i) {
    eng::Vector3& p = (*positions.Buffer)[static_cast<size_t>(i)];
    p = m.MultiplyPoint3x4(p);
  }
}

}  // namespace vexa
