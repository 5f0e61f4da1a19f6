/*
 * Checks how ByteSerializer finds the write and read handlers for a type and how its top-level
 * calls behave around them. Handlers are registered once for the whole process and found by the
 * exact run-time type, whose position in the registry is its key. The tests share that registry
 * and the static read and write state, so the fixture fills the registry just once and the tests
 * set up the message they depend on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ByteSerializerRegistration2.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/meta/TypeOf.h"
#include "tests/byteserializer/ByteBytes.h"

namespace vexa {
namespace {

using eng::meta::TypeOf;
using testing::Bytes;
using testing::Hex;
using testing::ToHex;
using BS = ByteSerializer;

// A small polymorphic family: handlers go by the exact run-time type.
struct Shape {
  virtual ~Shape() = default;
  std::int32_t size = 0;
  static void DescribeType(eng::meta::Describer<Shape>& d) { d.Name("Shape").Field("size", &Shape::size); }
};
struct Circle : Shape {
  static void DescribeType(eng::meta::Describer<Circle>& d) { d.Name("Circle").Base<Shape>(); }
};
struct Square : Shape {};  // not described

// Handlers get an untyped pointer, since the lookup has already settled the type. Shape writes
// field 1 and Circle field 2, so the first byte, 08 or 10, shows which handler ran.
void WriteShape(const void* value) {
  BS::WriteToken(1, 0);
  BS::WriteInt32Variant(static_cast<const Shape*>(value)->size);
}
void WriteCircle(const void* value) {
  BS::WriteToken(2, 0);
  BS::WriteInt32Variant(static_cast<const Circle*>(value)->size);
}
void ReadShape(void* value, BS::Data data) {
  for (int field; (field = BS::ReadToken(data)) > 0;) {
    if (field == 1) {
      static_cast<Shape*>(value)->size = BS::ReadInt32Variant(data);
    } else {
      BS::ReadSkip(data);
    }
  }
}
// Writes no bytes, so if this second entry replaced the first, the Shape test would see an empty
// message instead of 08 07.
void WriteNothing(const void*) {}
void ReadNothing(void*, BS::Data) {}

class ByteSerializerRegistry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The registry lives for the process: register once for every test of the suite.
    if (BS::TypeMap.Length == 0) {
      // These go first, so the value types get keys 0 to 7 and Shape comes after them.
      ByteSerializerRegistration2::_RegisterAsSerializer();
      BS::RegisterSerializer(TypeOf<Shape>(), WriteShape, ReadShape);
      // A second entry for the same type is never reached.
      BS::RegisterSerializer(TypeOf<Shape>(), WriteNothing, ReadNothing);
    }
  }
};

TEST_F(ByteSerializerRegistry, ValueTypesTakeTheirKeysInRegistrationOrder) {
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Bounds>()), 0);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Color>()), 1);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Matrix4x4>()), 2);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Quaternion>()), 3);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Rect>()), 4);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Vector2>()), 5);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Vector3>()), 6);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Vector4>()), 7);
  EXPECT_EQ(BS::GetKey(TypeOf<eng::Color32>()), -1);
  EXPECT_FALSE(BS::CanSerialize(TypeOf<std::int32_t>()));
  EXPECT_TRUE(BS::CanSerialize(TypeOf<eng::Vector3>()));
}

TEST_F(ByteSerializerRegistry, HandlersGoByExactRunTimeTypeAndTheFirstEntryWins) {
  Circle circle;
  circle.size = 5;
  Square square;
  square.size = 6;
  Shape shape;
  shape.size = 7;
  // The reference has static type Shape, but the object is a Circle, and the lookup goes by the
  // object.
  const Shape& asShape = circle;

  EXPECT_EQ(ToHex(BS::SerializeReturn(shape)), "08 07") << "the first Shape entry";
  EXPECT_EQ(ToHex(BS::SerializeReturn(static_cast<const Shape&>(square))), "")
      << "an undescribed derived type is not its base";
  // Nothing here takes a handler out again, so when the tests are repeated in one process Circle
  // is already known and the check without a handler no longer applies.
  if (!BS::CanSerialize(TypeOf<Circle>())) {  // first run in this process
    EXPECT_EQ(ToHex(BS::SerializeReturn(asShape)), "") << "Circle has no handler, Shape's does not match";
    BS::RegisterSerializer(TypeOf<Circle>(), WriteCircle, ReadShape);
  }
  EXPECT_EQ(ToHex(BS::SerializeReturn(asShape)), "10 05");
  EXPECT_EQ(ToHex(BS::SerializeReturn(eng::Box(shape))), "08 07");
}

TEST_F(ByteSerializerRegistry, TopLevelWritesStartAgainAndWriteNothingWithoutAHandler) {
  BS::Serialize(eng::Vector2{1.f, 2.f});
  EXPECT_EQ(BS::WriteOffset, 10);
  BS::Serialize(eng::Color32{1, 2, 3, 4});
  EXPECT_EQ(BS::WriteOffset, 0) << "unregistered: nothing, and the old message is gone";
  BS::Serialize(eng::Box());
  EXPECT_EQ(BS::WriteOffset, 0);
  EXPECT_TRUE(BS::SerializeReturn(eng::Box()).empty());

  // By key: appends to the current message.
  BS::Serialize(eng::Vector2{0.f, 1.f});
  const eng::Vector2 second{2.f, 0.f};
  // Zero members are left out, so the first message is y = 1 (token 15) and this call adds x = 2
  // (token 0D) behind it.
  BS::Serialize(BS::GetKey(TypeOf<eng::Vector2>()), &second);
  EXPECT_EQ(ToHex(BS::ToArray()), "15 00 00 80 3F 0D 00 00 00 40");
  EXPECT_THROW(BS::Serialize(99, nullptr), eng::ArgumentOutOfRange);

  const eng::Vector3 v{1.f, 0.f, 2.f};
  BS::Serialize(&v, TypeOf<eng::Vector3>());
  EXPECT_EQ(ToHex(BS::ToArray()), "0D 00 00 80 3F 1D 00 00 00 40");
}

TEST_F(ByteSerializerRegistry, DeserializeStartsFromTheGivenValueOrTheDefault) {
  // The message holds x = 1 and z = 2 but no y, so y shows the starting value: 0 for an empty box,
  // 6 when a vector is passed in.
  const Bytes bytes = Hex("0D 00 00 80 3F 1D 00 00 00 40");
  eng::Box fresh = BS::Deserialize(bytes, TypeOf<eng::Vector3>(), eng::Box());
  ASSERT_TRUE(fresh.Is<eng::Vector3>());
  EXPECT_EQ(fresh.As<eng::Vector3>().x, 1.f);
  EXPECT_EQ(fresh.As<eng::Vector3>().y, 0.f);
  EXPECT_EQ(fresh.As<eng::Vector3>().z, 2.f);

  eng::Box started = BS::Deserialize(bytes, TypeOf<eng::Vector3>(), eng::Box(eng::Vector3{5.f, 6.f, 7.f}));
  EXPECT_EQ(started.As<eng::Vector3>().y, 6.f);

  const eng::Vector3 typed = BS::Deserialize(BS::Data(bytes), eng::Vector3{5.f, 6.f, 7.f});
  EXPECT_EQ(typed.x, 1.f);
  EXPECT_EQ(typed.y, 6.f);

  // Reading always starts at the beginning of the data.
  BS::ReadOffset = 4;
  BS::BlockEnd = 1;
  // Offset 4 lies past block end 1, so a read that kept these values would find no field and leave
  // z at 0.
  EXPECT_EQ(BS::Deserialize(bytes, TypeOf<eng::Vector3>(), eng::Box()).As<eng::Vector3>().z, 2.f);

  EXPECT_THROW((void)BS::Deserialize(bytes, TypeOf<eng::Vector3>(), eng::Box(eng::Vector2{})),
               eng::InvalidCast);

  // An unregistered type gives the starting value back untouched.
  eng::Box kept = BS::Deserialize(bytes, TypeOf<eng::Color32>(), eng::Box(eng::Color32{9, 9, 9, 9}));
  EXPECT_EQ(kept.As<eng::Color32>().r, 9);
  EXPECT_FALSE(BS::Deserialize(bytes, TypeOf<eng::Color32>(), eng::Box()).HasValue());
  // This overload works on the caller's object and reports by its result whether a handler was
  // found.
  eng::Color32 untouched{1, 2, 3, 4};
  EXPECT_FALSE(BS::Deserialize(BS::Data(bytes), TypeOf<eng::Color32>(), static_cast<void*>(&untouched)));
}

}  // namespace
}  // namespace vexa
