/*
 * Checks the bytes and the reading of the value types: vectors, quaternion, colour, rect, matrix
 * and bounds. ToBSArray writes the members that are not zero as numbered fixed-width fields, and
 * FromBSArray walks the tokens, replaces the members it finds and returns the starting value with
 * those changes. Bounds is built differently: its two vectors are nested messages, written even
 * when empty. Writing goes through Written and reading begins with StartRead, because both use the
 * static state of ByteSerializer.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "byteserializer/BoundsBSExtension.h"
#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ColorBSExtension.h"
#include "byteserializer/Matrix4x4BSExtension.h"
#include "byteserializer/QuaternionBSExtension.h"
#include "byteserializer/RectBSExtension.h"
#include "byteserializer/Vector2BSExtension.h"
#include "byteserializer/Vector3BSExtension.h"
#include "byteserializer/Vector4BSExtension.h"
#include "engine/core/Exceptions.h"
#include "tests/byteserializer/ByteBytes.h"

namespace vexa {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::StartRead;
using testing::ToHex;
using testing::Written;
using BS = ByteSerializer;

// Compares the bit patterns, which unlike == tells 0 from -0 and finds a NaN equal to itself.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

eng::Matrix4x4 Identity() {
  eng::Matrix4x4 m;
  // The diagonal holds fields 1, 6, 11 and 16. Field 16 gives the token 16 * 8 + 5 = 133, the
  // first that needs two bytes, which is the 85 01 in the expected text.
  m.m00 = m.m11 = m.m22 = m.m33 = 1.f;
  return m;
}

TEST(ValueTypesBS, WrittenBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Bytes bytes;
    const char* hex;
  } cases[] = {
      {"vector3 (1, 0, 2)", Written([] {
         Vector3BSExtension::ToBSArray({1.f, 0.f, 2.f});
       }),
       "0D 00 00 80 3F 1D 00 00 00 40"},
      {"zero quaternion", Written([] { QuaternionBSExtension::ToBSArray({}); }), ""},
      {"zero colour", Written([] { ColorBSExtension::ToBSArray({}); }), ""},
      {"identity quaternion", Written([] {
         QuaternionBSExtension::ToBSArray(eng::Quaternion{0.f, 0.f, 0.f, 1.f});
       }),
       "25 00 00 80 3F"},
      {"identity matrix", Written([] { Matrix4x4BSExtension::ToBSArray(Identity()); }),
       "0D 00 00 80 3F 35 00 00 80 3F 5D 00 00 80 3F 85 01 00 00 80 3F"},
      {"rect at origin 10 by 5", Written([] {
         RectBSExtension::ToBSArray(eng::Rect{0.f, 0.f, 10.f, 5.f});
       }),
       "1D 00 00 20 41 25 00 00 A0 40"},
      {"colour (1, 0.5, 0, 1)", Written([] {
         ColorBSExtension::ToBSArray(eng::Color{1.f, 0.5f, 0.f, 1.f});
       }),
       "0D 00 00 80 3F 15 00 00 00 3F 25 00 00 80 3F"},
      {"vector4 (0, 0, 0, -1)", Written([] {
         Vector4BSExtension::ToBSArray(eng::Vector4{0.f, 0.f, 0.f, -1.f});
       }),
       "25 00 00 80 BF"},
      {"negative zero skipped, NaN written", Written([&] {
         // The test for zero is by value: -0.0 equals 0 and is left out, while NaN equals nothing
         // and is written.
         Vector2BSExtension::ToBSArray(eng::Vector2{-0.0f, nan});
       }),
       "15 00 00 C0 7F"},
      {"all-zero bounds", Written([] { BoundsBSExtension::ToBSArray({}); }), "0A 00 12 00"},
      {"bounds centre (1, 2, 3), zero extents", Written([] {
         // Three floats at five bytes make the centre's length 15, or 0F; the empty extents still
         // add 12 00.
         BoundsBSExtension::ToBSArray(eng::Bounds{eng::Vector3{1.f, 2.f, 3.f}, eng::Vector3{}});
       }),
       "0A 0F 0D 00 00 80 3F 15 00 00 00 40 1D 00 00 40 40 12 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToHex(c.bytes), ToHex(Hex(c.hex)));
  }
}

TEST(ValueTypesBS, RoundTripEveryType) {
  const eng::Vector2 v2{1.5f, -2.f};
  const eng::Vector3 v3{1.f, -0.25f, 1e30f};
  const eng::Vector4 v4{1.f, 2.f, 3.f, 4.f};
  const eng::Quaternion q{0.5f, -0.5f, 0.5f, 0.5f};
  const eng::Color c{0.1f, 0.2f, 0.3f, 0.4f};
  const eng::Rect r{-1.f, -2.f, 3.f, 4.f};
  // The sixteen members get the values 1 to 16, so two members exchanged in just one direction
  // would show.
  eng::Matrix4x4 m;
  float next = 1.f;
  for (float* f : {&m.m00, &m.m10, &m.m20, &m.m30, &m.m01, &m.m11, &m.m21, &m.m31, &m.m02, &m.m12, &m.m22,
                   &m.m32, &m.m03, &m.m13, &m.m23, &m.m33}) {
    *f = next;
    next += 1.f;
  }
  // The y extent is 0 and so not written; it has to come back from the default value.
  const eng::Bounds b{eng::Vector3{1.f, 2.f, 3.f}, eng::Vector3{4.f, 0.f, 6.f}};

  auto check = [](auto value, auto write, auto read, auto equal) {
    const Bytes bytes = Written([&] { write(value); });
    auto data = StartRead(bytes);
    // Reading starts from a default value, not from the one written, so a nonzero member that
    // matches can only have come from the bytes.
    const auto back = read(decltype(value){}, data);
    EXPECT_TRUE(equal(back, value)) << ToHex(bytes);
    EXPECT_EQ(BS::ReadOffset, static_cast<std::int64_t>(bytes.size()));
  };
  check(v2, Vector2BSExtension::ToBSArray, Vector2BSExtension::FromBSArray,
        [](auto a, auto e) { return a.x == e.x && a.y == e.y; });
  check(v3, Vector3BSExtension::ToBSArray, Vector3BSExtension::FromBSArray,
        [](auto a, auto e) { return a.x == e.x && a.y == e.y && a.z == e.z; });
  check(v4, Vector4BSExtension::ToBSArray, Vector4BSExtension::FromBSArray,
        [](auto a, auto e) { return a.x == e.x && a.y == e.y && a.z == e.z && a.w == e.w; });
  check(q, QuaternionBSExtension::ToBSArray, QuaternionBSExtension::FromBSArray,
        [](auto a, auto e) { return a.x == e.x && a.y == e.y && a.z == e.z && a.w == e.w; });
  check(c, ColorBSExtension::ToBSArray, ColorBSExtension::FromBSArray,
        [](auto a, auto e) { return a.r == e.r && a.g == e.g && a.b == e.b && a.a == e.a; });
  check(r, RectBSExtension::ToBSArray, RectBSExtension::FromBSArray, [](auto a, auto e) {
    return a.x == e.x && a.y == e.y && a.width == e.width && a.height == e.height;
  });
  check(m, Matrix4x4BSExtension::ToBSArray, Matrix4x4BSExtension::FromBSArray, [](auto a, auto e) {
    for (std::size_t i = 0; i < Matrix4x4BSExtension::Members.size(); ++i) {
      if (!SameBits(a.*Matrix4x4BSExtension::Members[i], e.*Matrix4x4BSExtension::Members[i])) return false;
    }
    return true;
  });
  check(b, BoundsBSExtension::ToBSArray, BoundsBSExtension::FromBSArray, [](auto a, auto e) {
    return a.center.x == e.center.x && a.center.y == e.center.y && a.center.z == e.center.z &&
           a.extents.x == e.extents.x && a.extents.y == e.extents.y && a.extents.z == e.extents.z;
  });
}

TEST(ValueTypesBS, ReadingKeepsAbsentMembersAndSkipsUnknownFields) {
  Bytes v3 = Hex("0D 00 00 80 3F 1D 00 00 00 40");
  auto data = StartRead(v3);
  const eng::Vector3 read = Vector3BSExtension::FromBSArray({5.f, 6.f, 7.f}, data);
  EXPECT_EQ(read.x, 1.f);
  EXPECT_EQ(read.y, 6.f);
  EXPECT_EQ(read.z, 2.f);

  // Unknown field 7 (varint) and field 5 of a 4-member type (fixed 4) are skipped; a repeated
  // field keeps its last value; a known field of another wire type is still read as a float.
  Bytes colour = Hex("38 05 0D 00 00 80 3F 2D 01 02 03 04 0D 00 00 00 40 12 00 00 80 3F");
  data = StartRead(colour);
  const eng::Color c = ColorBSExtension::FromBSArray({9.f, 9.f, 9.f, 9.f}, data);
  // r is sent twice, 1 and then 2, and the later value wins. The token 12 is field 2 with type 2,
  // yet its next four bytes are taken as the float 1 for g.
  EXPECT_EQ(c.r, 2.f);
  EXPECT_EQ(c.g, 1.f);
  EXPECT_EQ(c.b, 9.f);
  EXPECT_EQ(c.a, 9.f);
}

// A bounds field is read into a new zero vector and then replaces the old one, so starting values
// survive only for a field that is missing altogether.
TEST(ValueTypesBS, BoundsFieldsReplaceWholeVectors) {
  // Centre holds only y = 1: x and z become 0, not the starting values; extents stay.
  Bytes bytes = Hex("0A 05 15 00 00 80 3F");
  auto data = StartRead(bytes);
  eng::Bounds start;
  start.center = {7.f, 7.f, 7.f};
  start.extents = {8.f, 8.f, 8.f};
  const eng::Bounds b = BoundsBSExtension::FromBSArray(start, data);
  EXPECT_EQ(b.center.x, 0.f);
  EXPECT_EQ(b.center.y, 1.f);
  EXPECT_EQ(b.center.z, 0.f);
  EXPECT_EQ(b.extents.x, 8.f);

  // An unknown field between the two is skipped.
  bytes = Hex("0A 00 3D 01 02 03 04 12 05 0D 00 00 80 3F");
  data = StartRead(bytes);
  const eng::Bounds c = BoundsBSExtension::FromBSArray(start, data);
  // The empty centre, 0A 00, still counts as present and turns the sevens into zeros.
  EXPECT_EQ(c.center.x, 0.f);
  EXPECT_EQ(c.extents.x, 1.f);
  EXPECT_EQ(c.extents.y, 0.f);
}

// The three rows break in different ways, so just the common base of the exceptions is asked for.
// In the last one the centre is valid and the failure comes with the extents.
TEST(ValueTypesBS, CorruptBoundsRaise) {
  struct Case {
    const char* name;
    const char* hex;
  } cases[] = {
      {"negative nested length", "0A FF FF FF FF FF FF FF FF FF 01 00"},
      {"length cut off", "0A 80"},
      {"malformed length", "0A 00 12 80 80 80 80 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Hex(c.hex);
    auto data = StartRead(bytes);
    EXPECT_THROW((void)BoundsBSExtension::FromBSArray({}, data), eng::Exception);
  }
}

TEST(ValueTypesBS, TruncatedFloatReadsAsAllOnesNaN) {
  // The centre's float has three of its four bytes: it reads as the all-ones NaN and the
  // remaining bytes end the message.
  Bytes bytes = Hex("0A 03 0D 00 00 00");
  auto data = StartRead(bytes);
  const eng::Bounds b = BoundsBSExtension::FromBSArray({}, data);
  // The short read leaves the offset on the float's first byte, 00, so the next ReadToken sees a
  // zero token and returns -1, which ends the reading without an error.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(b.center.x), 0xFFFFFFFFu);
  EXPECT_EQ(b.center.y, 0.f);
}

}  // namespace
}  // namespace vexa
