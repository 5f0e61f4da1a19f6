/*
 * Exercises the Loader base with a serializer that keeps one number as plain digits. LevelTable
 * sets its file names and serializer in StaticConstructor; Instance then takes bytes from the
 * documents file or else the resource, has the serializer fill a starting object, runs OnAfterLoad
 * and caches the result. A save keeps the cached object, so a test calls RecacheInstance to see
 * what was written. Static loader state and the DataFile fault hook are reset around each fixture
 * test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/platform/DataFile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "loader/Loader.h"

namespace loadertest {

// "<n>" as text: fills `value`; anything else leaves the starting object, as the byte format does.
class NumberSerializer : public vexa::ISerializer {
 public:
  // The calls that load by file name or without a starting object give nothing back, so a value
  // that arrives has come through the last DeserializeObject.
  bool TryLoad(const TypeInfo&, eng::Box&, const std::string&) override { return false; }
  bool TryLoad(const TypeInfo&, eng::Box&, std::span<const uint8_t>) override { return false; }
  bool Save(const TypeInfo&, const eng::Box& o, const std::string& fileName) override;
  [[nodiscard]] uint8_t VersionNumber() const override { return 7; }
  [[nodiscard]] bool IsSerializable(const TypeInfo&) override { return true; }
  [[nodiscard]] Bytes SerializeObject(const eng::Box&) override { return {}; }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo&, std::span<const uint8_t>) override { return {}; }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo&, std::span<const uint8_t> b,
                                           eng::Box start) override;
};

inline NumberSerializer& Numbers() {
  static NumberSerializer s;
  return s;
}

class LevelTable : public vexa::Loader<LevelTable> {
 public:
  int32_t value = 0;
  int afterLoads = 0;

  static void StaticConstructor() {
    // The identifier has to be set before InitializeStaticVariables, which builds the file names
    // from it; otherwise "_nb" would be missing from LevelTable_nb.
    LOADER_IDENTIFIER = "_nb";
    InitializeStaticVariables();
    Serializer = &Numbers();
  }
  void OnAfterLoad() override { ++afterLoads; }

  static void DescribeType(eng::meta::Describer<LevelTable>& d) {
    d.Name("Game.LevelTable").Field("value", &LevelTable::value);
  }
};

// Shares the base with LevelTable but is not one itself, so Set accepts the pointer at compile
// time and has to refuse it at run time.
class OtherTable : public vexa::Loader<LevelTable> {};

bool NumberSerializer::Save(const TypeInfo&, const eng::Box& o, const std::string& fileName) {
  // An empty box gives an empty file, which a later read takes as no number.
  return vexa::FileHelper::TryWriteAllText(fileName, o ? std::to_string(o.As<LevelTable>().value) : "");
}

eng::Box NumberSerializer::DeserializeObject(const TypeInfo&, std::span<const uint8_t> b, eng::Box start) {
  const std::string text(b.begin(), b.end());
  // Text that is empty or holds something other than digits gives the object back as it came: "12"
  // sets 12, while "not a number" leaves 0.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return start;
  start.As<LevelTable>().value = std::stoi(text);
  return start;
}

}  // namespace loadertest

namespace {

using loadertest::LevelTable;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelTable::ResetForTests();
    eng::DataFile::ResetForTests();
  }
  void TearDown() override {
    LevelTable::ResetForTests();
    eng::DataFile::ResetForTests();
  }
  void PutDocumentsFile(const std::string& text) {
    std::filesystem::create_directories(world.dataDir() / "Documents");
    std::ofstream(world.dataDir() / "Documents" / "LevelTable_nb.bytes", std::ios::binary) << text;
  }
  void PutResource(const std::string& text) {
    eng::PlatformServices::Current().resources().RegisterBytes(
        "Generated/LevelTable_nb", std::vector<uint8_t>(text.begin(), text.end()));
  }

  eng::testing::TestWorld world;
};

TEST_F(LoaderTest, FileNamesFollowTheTypeAndIdentifier) {
  LevelTable::EnsureStatics();
  EXPECT_EQ(LevelTable::SERIALIZED_FILE, "LevelTable_nb");
  EXPECT_EQ(LevelTable::SERIALIZED_FILENAME_WITHEXTENSION, "LevelTable_nb.bytes");
  EXPECT_EQ(LevelTable::SERIALIZED_RESOURCES_FILENAME, "Generated/LevelTable_nb");
  EXPECT_EQ(LevelTable::SERIALIZED_ASSET_FILENAME, "Assets/Resources/Generated/LevelTable_nb.bytes");
  EXPECT_EQ(LevelTable::SERIALIZED_PERSISTENT_FILENAME,
            world.dataDir().string() + "/Documents/LevelTable_nb.bytes");
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "Documents"));  // this loader makes no folder
}

TEST_F(LoaderTest, DocumentsFileBeatsTheResourceWhichBeatsANewObject) {
  struct Case {
    std::optional<std::string> documents, resource;
    int32_t expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0}, {std::nullopt, "12", 12},  {"34", "12", 34},
      {"34", std::nullopt, 34},        {"not a number", "12", 0},  // an unusable file gives the starting
                                                                   // object
  };
  for (const Case& c : cases) {
    LevelTable::ResetForTests();
    std::filesystem::remove_all(world.dataDir() / "Documents");
    eng::PlatformServices::Current().resources().Unregister("Generated/LevelTable_nb");
    if (c.documents) PutDocumentsFile(*c.documents);
    if (c.resource) PutResource(*c.resource);
    const auto& first = LevelTable::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, c.expected);
    // OnAfterLoad runs once for a load, and asking again for the cached object does not run it
    // again.
    EXPECT_EQ(first->afterLoads, 1);
    EXPECT_EQ(LevelTable::Instance().get(), first.get());  // the same object afterwards
    EXPECT_EQ(first->afterLoads, 1);
  }
}

TEST_F(LoaderTest, SavePersistentFileKeepsTheInstanceAndRecacheReadsItBack) {
  PutResource("5");
  auto table = LevelTable::Instance();
  table->value = 77;
  // The loader does not make this folder, and without it the save would fail.
  std::filesystem::create_directories(world.dataDir() / "Documents");
  table->SavePersistentFile();
  EXPECT_EQ(LevelTable::Instance().get(), table.get());
  LevelTable::RecacheInstance();
  EXPECT_EQ(LevelTable::Instance()->value, 77);
  // The old object is still held by table, so its address cannot have been reused and a different
  // pointer proves a new object.
  EXPECT_NE(LevelTable::Instance().get(), table.get());
}

TEST_F(LoaderTest, AnUnreadableCopyIsLeftAloneAndEverySaveReportsFailure) {
  PutDocumentsFile("34");
  PutResource("12");
  // Opening fails with EACCES, whose text is the "Permission denied" expected in the log.
  eng::DataFile::SetFaultHook(
      [](eng::DataFile::Op op, const std::string&) { return op == eng::DataFile::Op::Open ? EACCES : 0; });
  auto table = LevelTable::Instance();
  EXPECT_EQ(table->value, 12);  // from the resource
  const std::string file = LevelTable::SERIALIZED_PERSISTENT_FILENAME;
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, file + " could not be read (Permission denied"));
  table->value = 50;
  // The copy could not be read at load time, so the save refuses to replace it and the 34 in the
  // file survives.
  EXPECT_FALSE(table->SavePersistentFile());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, file + " is not saved over"));
  eng::DataFile::ResetForTests();
  EXPECT_EQ(vexa::FileHelper::ReadAllText(file), "34");

  // No documents folder at all: the write fails and says so.
  std::filesystem::remove_all(world.dataDir() / "Documents");
  EXPECT_FALSE(table->SavePersistentFile());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "saving " + file + " failed"));
}

TEST_F(LoaderTest, SetReplacesOrForgetsAndRefusesAnotherType) {
  auto mine = std::make_shared<LevelTable>();
  mine->value = 9;
  // Set caches the very object it is given and runs OnAfterLoad on it, as a load would.
  LevelTable::Set(mine);
  EXPECT_EQ(LevelTable::Instance().get(), mine.get());
  EXPECT_EQ(mine->afterLoads, 1);
  EXPECT_THROW(LevelTable::Set(std::make_shared<loadertest::OtherTable>()), eng::InvalidCast);
  LevelTable::Set(nullptr);
  EXPECT_NE(LevelTable::Instance().get(), mine.get());  // loaded again
}

TEST_F(LoaderTest, PreloadSingletonOperations) {
  LevelTable table;
  EXPECT_EQ(table.Name(), "loading");
  EXPECT_TRUE(table.InBuild());
  bool finished = false;
  // The callback runs before AsyncPreload returns, so finished can be read straight after without
  // a frame.
  table.AsyncPreload([&] { finished = true; });
  EXPECT_TRUE(finished);
}

}  // namespace
