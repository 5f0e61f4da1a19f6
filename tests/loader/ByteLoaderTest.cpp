/*
 * Loads and saves a small table through ByteLoader, using write and read functions defined by the
 * table itself. The suite registers them with ByteSerializer once; a test then puts bytes in the
 * resources, lets Instance load them, and saves and recaches to see the copy in the documents
 * folder take over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "loader/ByteLoader.h"

namespace loadertest {

// Generated data in the byte format: field 1 holds the wave count.
class WaveTable : public vexa::ByteLoader<WaveTable> {
 public:
  int32_t waves = 0;
  static void DescribeType(eng::meta::Describer<WaveTable>& d) {
    d.Name("Game.WaveTable").Field("waves", &WaveTable::waves);
  }

  static void Write(const void* value) {
    vexa::ByteSerializer::WriteToken(1, 0);
    vexa::ByteSerializer::WriteInt32Variant(static_cast<const WaveTable*>(value)->waves);
  }
  static void Read(void* value, vexa::ByteSerializer::Data data) {
    // ReadToken gives the next field number, and a value of 0 or less ends the loop. A field with
    // another number is skipped whole, so the next token is read from the right place.
    for (int field; (field = vexa::ByteSerializer::ReadToken(data)) > 0;) {
      if (field == 1) {
        static_cast<WaveTable*>(value)->waves = vexa::ByteSerializer::ReadInt32Variant(data);
      } else {
        vexa::ByteSerializer::ReadSkip(data);
      }
    }
  }
};

}  // namespace loadertest

namespace {

using loadertest::WaveTable;

class ByteLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The registration belongs to the process and not to the fixture, so a repeated run of the
    // suite finds it already made.
    if (!vexa::ByteSerializer::CanSerialize(eng::meta::TypeOf<WaveTable>())) {
      vexa::ByteSerializer::RegisterSerializer(eng::meta::TypeOf<WaveTable>(), &WaveTable::Write,
                                               &WaveTable::Read);
    }
  }
  void SetUp() override { WaveTable::ResetForTests(); }
  void TearDown() override { WaveTable::ResetForTests(); }

  static std::vector<uint8_t> BytesOf(int32_t waves) {
    WaveTable t;
    t.waves = waves;
    return vexa::ByteSerializer::SerializeReturn(t);
  }

  eng::testing::TestWorld world;
};

TEST_F(ByteLoaderTest, ByteFilesNamedWithTheIdentifier) {
  WaveTable::EnsureStatics();
  EXPECT_EQ(WaveTable::LOADER_IDENTIFIER, "_bs");
  EXPECT_EQ(WaveTable::SERIALIZED_RESOURCES_FILENAME, "Generated/WaveTable_bs");
  EXPECT_EQ(WaveTable::Serializer, &vexa::ByteSerializer::Instance());
}

TEST_F(ByteLoaderTest, DocumentsCopyBeatsTheResource) {
  eng::PlatformServices::Current().resources().RegisterBytes("Generated/WaveTable_bs", BytesOf(4));
  EXPECT_EQ(WaveTable::Instance()->waves, 4);

  WaveTable::Instance()->waves = 11;
  std::filesystem::create_directories(world.dataDir() / "Documents");
  WaveTable::Instance()->SavePersistentFile();
  EXPECT_TRUE(std::filesystem::exists(WaveTable::SERIALIZED_PERSISTENT_FILENAME));
  // Drops the cached object, so the 11 below has to come from the saved copy; the resource still
  // holds 4.
  WaveTable::RecacheInstance();
  EXPECT_EQ(WaveTable::Instance()->waves, 11);
}

}  // namespace
