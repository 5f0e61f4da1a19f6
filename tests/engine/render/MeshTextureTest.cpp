/*
 * Checks the data held by meshes and textures without a world or a graphics device: what may be
 * written, what is refused, and when a texture counts as uploaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

TEST(Mesh, GettersHandOutCopiesAndTrianglesAreChecked) {
  eng::Mesh mesh;
  mesh.SetVertices({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}});
  auto vertices = mesh.vertices();
  vertices[0].x = 42.f;
  EXPECT_EQ(mesh.vertices()[0].x, 0.f);
  // With three vertices the highest valid index is 2, so 3 is refused. The next call fails because
  // two indexes do not make up a whole triangle. Neither call may leave part of its list behind.
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), eng::ArgumentError);
  EXPECT_THROW(mesh.SetTriangles({0, 1}), eng::ArgumentError);
  EXPECT_TRUE(mesh.triangles().empty());
  mesh.SetTriangles({0, 1, 2});
  EXPECT_EQ(mesh.triangles().size(), 3u);
}

TEST(Texture2D, WritesOutsideAreIgnoredAndUploadsAreTracked) {
  eng::Texture2D texture(2, 2);
  EXPECT_FALSE(texture.isUploaded());
  texture.SetPixel(1, 1, eng::Color::red);
  // With a width of 2 the columns are 0 and 1, so this write lies just outside and is dropped
  // without an error.
  texture.SetPixel(2, 0, eng::Color::blue);
  texture.SetPixel(-1, 0, eng::Color::blue);
  EXPECT_TRUE(texture.GetPixel(1, 1).ExactlyEquals(eng::Color::red));
  EXPECT_TRUE(texture.GetPixel(5, 5).ExactlyEquals(eng::Color::clear));
  texture.Apply();
  EXPECT_TRUE(texture.isUploaded());
  texture.SetPixel(0, 0, eng::Color::white);
  // A write after Apply makes the uploaded picture out of date, so the flag falls back until the
  // next Apply. The count stays at 1, because SetPixel does not upload.
  EXPECT_FALSE(texture.isUploaded());
  EXPECT_EQ(texture.uploadCount(), 1);
  EXPECT_EQ(eng::Texture2D(-3, 4).pixels().size(), 0u);
  EXPECT_EQ(eng::Color::red.ToString(), "RGBA(1, 0, 0, 1)");
}
