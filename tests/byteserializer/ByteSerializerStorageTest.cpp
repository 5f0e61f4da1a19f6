/*
 * Exercises the ByteSerializer instance on boxed values: saving them to files, loading them from
 * bytes or files, and cloning. Saving turns a value into a message and writes it to a path;
 * TryLoad reverses that and answers broken input with a false result and log entries instead of an
 * exception. The fixture registers the value types if needed and gives a test its own temporary
 * folder, while the registry and the serializer instance are shared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ByteSerializerRegistration2.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"
#include "engine/testing/TempFolder.h"
#include "tests/byteserializer/ByteBytes.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
using eng::meta::TypeOf;
using testing::Bytes;
using testing::Hex;
using testing::ToHex;
using BS = ByteSerializer;

class ByteSerializerStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before every test but the registry outlives them, so Vector3 stands for the whole
    // set and prevents a second registration.
    if (BS::CanSerialize(TypeOf<eng::Vector3>()) == false)
      ByteSerializerRegistration2::_RegisterAsSerializer();
  }

  [[nodiscard]] std::string PathOf(const std::string& name) const { return dir_ / name; }
  static Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A missing file also gives no bytes, so a
    // test that cares about the difference calls fs::exists too.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  BS& serializer = BS::Instance();
  eng::testing::TempFolder dir_;
};

TEST_F(ByteSerializerStorage, TryLoadFromBytes) {
  // The nines show whether a failed load touched the caller's box. In the malformed row x = 1 is
  // read before the bad token raises, and even then the old value has to stay.
  const eng::Box sentinel(eng::Vector3{9.f, 9.f, 9.f});
  struct Case {
    const char* name;
    const char* hex;
    bool loaded;
  } cases[] = {
      {"no bytes", "", false},
      {"one byte", "0D", false},
      {"a vector", "0D 00 00 80 3F", true},
      {"truncated float reads as NaN", "0D 00 00", true},
      {"empty message of two zero bytes", "00 00", true},
      {"malformed varint", "0D 00 00 80 3F 80 80 80 80 10", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    eng::Box result = sentinel;
    const Bytes bytes = Hex(c.hex);
    EXPECT_EQ(serializer.TryLoad(TypeOf<eng::Vector3>(), result, BS::Data(bytes)), c.loaded);
    ASSERT_TRUE(result.Is<eng::Vector3>());
    if (!c.loaded) {
      EXPECT_EQ(result.As<eng::Vector3>().x, 9.f) << "left as it was";
    } else {
      // No loaded row contains y, so it must come from a new default value and not from the
      // sentinel.
      EXPECT_NE(result.As<eng::Vector3>().y, 9.f) << "a fresh value";
    }
  }
}

TEST_F(ByteSerializerStorage, TryLoadOfAnUnregisteredTypeFails) {
  eng::Box result;
  const Bytes bytes = Hex("08 01 10 02");
  EXPECT_FALSE(serializer.TryLoad(TypeOf<eng::Color32>(), result, BS::Data(bytes)));
  EXPECT_FALSE(result.HasValue());
  EXPECT_FALSE(serializer.IsSerializable(TypeOf<eng::Color32>()));
  EXPECT_TRUE(serializer.IsSerializable(TypeOf<eng::Bounds>()));
  EXPECT_EQ(serializer.VersionNumber(), 3);
}

TEST_F(ByteSerializerStorage, TryLoadLogsTheErrorAsOneText) {
  eng::LogCapture log;
  eng::Box result;
  // Field 1 has the nested length -1. The reader logs once when it meets it, and TryLoad logs
  // again for the exception it caught, hence two entries.
  const Bytes negative = Hex("0A FF FF FF FF FF FF FF FF FF 01 00");
  EXPECT_FALSE(serializer.TryLoad(TypeOf<eng::Bounds>(), result, BS::Data(negative)));
  const auto errors = log.Texts(eng::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Something not ok");
  EXPECT_EQ(errors[1], "Error message: Something not ok\nStackTrace:\n\nSource:\n");
}

TEST_F(ByteSerializerStorage, SaveWritesTheMessageNoneAsAnEmptyFileAndUnregisteredNothing) {
  const std::string path = PathOf("Engine.Bounds");
  ASSERT_TRUE(serializer.Save(TypeOf<eng::Bounds>(), eng::Box(eng::Bounds()), path));
  // Both vectors are written even when empty, as a token and length 0, so a saved value stays
  // apart from the empty file that stands for none.
  EXPECT_EQ(ToHex(FileBytes(path)), "0A 00 12 00");

  ASSERT_TRUE(serializer.Save(TypeOf<eng::Bounds>(), eng::Box(), path));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(FileBytes(path).empty());

  const std::string other = PathOf("Engine.Color32");
  EXPECT_FALSE(serializer.Save(TypeOf<eng::Color32>(), eng::Box(eng::Color32{1, 2, 3, 4}), other));
  EXPECT_FALSE(fs::exists(other));

  EXPECT_FALSE(
      serializer.Save(TypeOf<eng::Bounds>(), eng::Box(eng::Bounds()), PathOf("missing/folder/file")));

  // Passing a pointer to bytes stores them as they are; 01 02 03 need not be a valid Bounds
  // message.
  const Bytes raw = Hex("01 02 03");
  ASSERT_TRUE(serializer.Save(TypeOf<eng::Bounds>(), &raw, path));
  EXPECT_EQ(ToHex(FileBytes(path)), "01 02 03");
  ASSERT_TRUE(serializer.Save(TypeOf<eng::Bounds>(), static_cast<const Bytes*>(nullptr), path));
  EXPECT_TRUE(FileBytes(path).empty());
}

TEST_F(ByteSerializerStorage, LoadFileAndTryLoadFromAFile) {
  eng::LogCapture log;
  const std::string path = PathOf("Engine.Vector3");
  EXPECT_FALSE(serializer.LoadFile(TypeOf<eng::Vector3>(), path).has_value());
  eng::Box result;
  EXPECT_FALSE(serializer.TryLoad(TypeOf<eng::Vector3>(), result, path));
  EXPECT_TRUE(log.Entries().empty()) << "a missing file is no error";

  ASSERT_TRUE(serializer.Save(TypeOf<eng::Vector3>(), eng::Box(eng::Vector3{1.f, 0.f, 2.f}), path));
  ASSERT_TRUE(serializer.TryLoad(TypeOf<eng::Vector3>(), result, path));
  EXPECT_EQ(result.As<eng::Vector3>().z, 2.f);

  // An empty file is what saving none leaves behind, and loading it counts as having no value.
  WriteFile(path, Bytes());
  EXPECT_FALSE(serializer.TryLoad(TypeOf<eng::Vector3>(), result, path)) << "an empty file";
}

TEST_F(ByteSerializerStorage, TypedDeserializeAndDeepClone) {
  const Bytes bytes = Hex("0D 00 00 80 3F");
  const auto v = serializer.DeserializeObject<eng::Vector3>(BS::Data(bytes));
  EXPECT_EQ(v.x, 1.f);
  // Here y is absent from the bytes and keeps the 5 of the starting value.
  const auto w = serializer.DeserializeObject<eng::Vector3>(BS::Data(bytes), eng::Vector3{0.f, 5.f, 0.f});
  EXPECT_EQ(w.x, 1.f);
  EXPECT_EQ(w.y, 5.f);
  // An unregistered value type has no value to give: the unboxing of none fails.
  EXPECT_THROW((void)serializer.DeserializeObject<eng::Color32>(BS::Data(bytes)), eng::NullReference);

  eng::Bounds b;
  b.center = {1.f, 2.f, 3.f};
  b.extents = {0.f, 4.f, 0.f};
  const eng::Box clone = serializer.DeepClone(eng::Box(b));
  EXPECT_EQ(clone.As<eng::Bounds>().center.z, 3.f);
  EXPECT_EQ(clone.As<eng::Bounds>().extents.y, 4.f);
  EXPECT_EQ(ToHex(serializer.SerializeObject(eng::Box(b))), ToHex(BS::SerializeReturn(b)));
}

}  // namespace
}  // namespace vexa
