/*
 * Tests a mesh builder that keeps positions, UVs and indices in growing buffers with separate
 * lengths. Vertices are appended first and triangles then refer to them by index; Combine appends
 * another builder, SoftClear empties it for reuse, and Dispose ends its use. The helpers read the
 * buffers directly, up to Length, since entries beyond it are spare capacity and not data.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/VertexHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

using eng::Vector2;
using eng::Vector3;
using vexa::VertexHelper;

namespace {
// Copies just the first Length entries; the whole Buffer would bring stale or unused values into
// the comparison.
std::vector<int32_t> Indices(const VertexHelper& vh) {
  return {vh.m_Indicies->Buffer->begin(), vh.m_Indicies->Buffer->begin() + vh.m_Indicies->Length};
}
std::vector<Vector2> Uvs(const VertexHelper& vh) {
  return {vh.m_Uv0S->Buffer->begin(), vh.m_Uv0S->Buffer->begin() + vh.m_Uv0S->Length};
}
void AddTriangle(VertexHelper& vh, float x) {
  vh.AddVertFast({x, 0.f, 0.f}, {0.f, 0.f});
  vh.AddVertFast({x, 1.f, 0.f}, {0.f, 1.f});
  vh.AddVertFast({x, 0.f, 1.f}, {1.f, 0.f});
  // Read after the three appends, so the triangle points at its own vertices: with 6 vertices now
  // present, base is 3.
  const int32_t base = vh.currentVertCount() - 3;
  vh.AddTriangle(base, base + 1, base + 2);
}
}  // namespace

TEST(VertexHelper, AppendsVerticesAndTriangles) {
  VertexHelper vh;
  vh.AddVertFast({0.f, 0.f, 0.f});
  vh.AddVertFast({1.f, 0.f, 0.f});
  vh.AddVertFast({0.f, 1.f, 0.f});
  vh.AddTriangle(uint16_t{0}, uint16_t{1}, uint16_t{2});
  EXPECT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(Indices(vh), (std::vector<int32_t>{0, 1, 2}));
  // A vertex added without a UV adds none, so the UV length can fall behind the vertex count.
  EXPECT_EQ(vh.m_Uv0S->Length, 0);
}

TEST(VertexHelper, CombineShiftsIndicesAndFillsMissingUvs) {
  VertexHelper target;
  AddTriangle(target, 0.f);
  target.AddVert({5.f, 5.f, 5.f}, {1, 2, 3, 4}, {0.5f, 0.5f});
  VertexHelper source;
  source.AddVertFast({9.f, 0.f, 0.f}, {0.25f, 0.25f});
  source.AddVertFast({9.f, 1.f, 0.f});  // no UV
  source.AddVertFast({9.f, 2.f, 0.f});
  source.AddTriangle(0, 1, 2);

  target.Combine(source);
  EXPECT_EQ(target.currentVertCount(), 7);
  // The target had 4 vertices, so the source's 0, 1, 2 become 4, 5, 6. Vertex 3 belongs to no
  // triangle but still counts in the shift.
  EXPECT_EQ(Indices(target), (std::vector<int32_t>{0, 1, 2, 4, 5, 6}));
  const std::vector<Vector2> uvs = Uvs(target);
  // The source has one UV for three vertices. The gap is filled with zeros, or the UVs of anything
  // appended later would slide onto the wrong vertices.
  ASSERT_EQ(uvs.size(), 7u);
  EXPECT_TRUE(uvs[4].ExactlyEquals({0.25f, 0.25f}));
  EXPECT_TRUE(uvs[5].ExactlyEquals({0.f, 0.f}));
  EXPECT_TRUE(uvs[6].ExactlyEquals({0.f, 0.f}));

  target.Combine(target);  // with itself: the counts read before appending
  EXPECT_EQ(target.currentVertCount(), 14);
  // The last index 6 is shifted by the 7 vertices present before the call: 6 + 7 = 13.
  EXPECT_EQ(Indices(target).back(), 13);
}

TEST(VertexHelper, SoftClearReusesTheArrays) {
  VertexHelper vh;
  for (int i = 0; i < 5; ++i) AddTriangle(vh, static_cast<float>(i));
  // Raw addresses are kept for comparison: refilling with the same amount must not allocate again.
  const Vector3* positions = vh.m_Positions->Buffer->data();
  const int32_t* indices = vh.m_Indicies->Buffer->data();
  vh.SoftClear();
  EXPECT_EQ(vh.currentVertCount(), 0);
  for (int i = 0; i < 5; ++i) AddTriangle(vh, static_cast<float>(i));
  EXPECT_EQ(vh.m_Positions->Buffer->data(), positions);
  EXPECT_EQ(vh.m_Indicies->Buffer->data(), indices);
}

TEST(VertexHelper, OffsetAndTranslateMoveOnlyPositionsInUse) {
  VertexHelper vh;
  vh.AddVertFast({1.f, 2.f, 3.f});
  vh.AddVertFast({0.f, 0.f, 0.f});
  vh.m_Positions->Length = 1;  // the second becomes spare capacity
  vh.Offset({1.f, 0.f, 0.f});
  EXPECT_TRUE((*vh.m_Positions->Buffer)[0].ExactlyEquals({2.f, 2.f, 3.f}));
  EXPECT_TRUE((*vh.m_Positions->Buffer)[1].ExactlyEquals({0.f, 0.f, 0.f}));

  eng::Matrix4x4 m = eng::Matrix4x4::Translate({0.f, 10.f, 0.f});
  m(3, 3) = 2.f;  // a w row that a projective transform would divide by
  m(3, 0) = 5.f;
  vh.Translate(m);
  // For x = 2 the w row gives 5 * 2 + 2 = 12. Dividing by it would turn y into 1, while the
  // expected y is plainly 2 + 10 = 12.
  EXPECT_TRUE((*vh.m_Positions->Buffer)[0].ExactlyEquals({2.f, 12.f, 3.f}));
}

TEST(VertexHelper, AdoptedArraysAndMeshes) {
  eng::Mesh mesh;
  mesh.SetVertices({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}});
  mesh.SetUVs({{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}});
  mesh.SetTriangles({0, 1, 2});
  VertexHelper vh;
  vh.LoadFromMesh(mesh);
  EXPECT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(Indices(vh), (std::vector<int32_t>{0, 1, 2}));
  vh.Offset({1.f, 1.f, 1.f});
  EXPECT_TRUE(mesh.vertices()[0].ExactlyEquals({0.f, 0.f, 0.f}));  // the mesh handed out copies

  // Five UVs are accepted for three vertices, so setting them does not check against the vertex
  // count.
  vh.SetUVs(std::vector<Vector2>(5));
  EXPECT_EQ(vh.m_Uv0S->Length, 5);
  // Replaces the old indices; it does not append to them.
  vh.SetTriangles({2, 1, 0});
  EXPECT_EQ(Indices(vh), (std::vector<int32_t>{2, 1, 0}));
}

TEST(VertexHelper, UseAfterDisposeRaisesNullReference) {
  VertexHelper vh;
  vh.Dispose();
  // A disposed builder must raise the exception on reads as well as writes, not act as an empty
  // one.
  EXPECT_THROW((void)vh.currentVertCount(), eng::NullReference);
  EXPECT_THROW(vh.AddVertFast({0.f, 0.f, 0.f}), eng::NullReference);
  EXPECT_THROW(vh.SoftClear(), eng::NullReference);
}
