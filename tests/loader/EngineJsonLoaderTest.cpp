/*
 * Checks how EngineJsonLoader finds, saves and protects its JSON copy. Instance tries the file in
 * the documents folder, then the resource, then a new object with default values, and caches what
 * it got; a successful save forgets the cached object, so the next Instance reads the file again.
 * Failures are injected through a hook of DataFile, which like the loader's cache is static, so
 * the fixture resets both around each of its tests.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/PathHelper.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "loader/EngineJsonLoader.h"
#include "vjson/IEngineJsonSerializable.h"

namespace loadertest {

class EditorGameLevelSetting : public vexa::EngineJsonLoader<EditorGameLevelSetting> {
 public:
  // The default of 1 differs from the numbers in the JSON texts, so a test can tell when the
  // member was not filled.
  int32_t waves = 1;
  std::string title;

  static void DescribeType(eng::meta::Describer<EditorGameLevelSetting>& d) {
    d.Name("EditorGameLevelSetting")
        .Attr(vexa::IEngineJsonSerializable{})
        .Field("waves", &EditorGameLevelSetting::waves)
        .Field("title", &EditorGameLevelSetting::title);
  }
};

}  // namespace loadertest

namespace {

using loadertest::EditorGameLevelSetting;
using Setting = EditorGameLevelSetting;

class EngineJsonLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Setting::ResetForTests();
    eng::DataFile::ResetForTests();
  }
  void TearDown() override {
    Setting::ResetForTests();
    eng::DataFile::ResetForTests();
  }
  std::string DocumentsFile() const {
    return world.dataDir().string() + "/Documents/EditorGameLevelSetting_bs.bytes";
  }
  void PutDocumentsFile(const std::string& text) const {
    std::filesystem::create_directories(world.dataDir() / "Documents");
    std::ofstream(DocumentsFile(), std::ios::binary) << text;
  }
  static void PutResource(const std::string& text) {
    eng::PlatformServices::Current().resources().Register("Generated/EditorGameLevelSetting_bs", text);
  }

  eng::testing::TestWorld world;
};

TEST_F(EngineJsonLoaderTest, NamesAndSerializer) {
  Setting::EnsureStatics();
  EXPECT_EQ(Setting::LOADER_IDENTIFIER, "_bs");
  EXPECT_EQ(Setting::SERIALIZED_RESOURCES_FILENAME, "Generated/EditorGameLevelSetting_bs");
  EXPECT_EQ(Setting::SERIALIZED_PERSISTENT_FILENAME, DocumentsFile());
  EXPECT_TRUE(std::filesystem::is_directory(world.dataDir() / "Documents"));  // made by the documents path
  EXPECT_EQ(Setting::Serializer, &vexa::EngineJsonSerializer::Instance());
}

TEST_F(EngineJsonLoaderTest, DocumentsFileBeatsTheResourceWhichBeatsANewObject) {
  struct Case {
    std::optional<std::string> documents, resource;
    int32_t waves;
    std::string title;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1, ""},
      {std::nullopt, R"({"waves":4,"title":"shipped"})", 4, "shipped"},
      {R"({"waves":9,"title":"saved"})", R"({"waves":4,"title":"shipped"})", 9, "saved"},
      {R"({"title":"partial"})", std::nullopt, 1, "partial"},  // members the text lacks keep their values
  };
  for (const Case& c : cases) {
    // A row must start with no cached object, no file and no resource, or a source left by the row
    // before would win. Removing a file that does not exist is no error here.
    Setting::ResetForTests();
    std::filesystem::remove(DocumentsFile());
    eng::PlatformServices::Current().resources().Unregister("Generated/EditorGameLevelSetting_bs");
    if (c.documents) PutDocumentsFile(*c.documents);
    if (c.resource) PutResource(*c.resource);
    const auto& first = Setting::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->waves, c.waves);
    EXPECT_EQ(first->title, c.title);
    EXPECT_EQ(Setting::Instance().get(), first.get());
  }
}

TEST_F(EngineJsonLoaderTest, SavePersistentFileIsWhatTheNextInstanceReads) {
  PutResource(R"({"waves":4})");
  Setting::Instance()->waves = 12;
  Setting::SavePersistentFile();
  const std::string text = vexa::FileHelper::ReadAllText(DocumentsFile());
  EXPECT_NE(text.find('\n'), std::string::npos);  // indented
  EXPECT_EQ(Setting::Instance()->waves, 12);      // read back from the file, not the resource

  // With nothing loaded the copy is left alone and nothing is forgotten wrongly.
  Setting::AssignInstance(nullptr);
  // There is no object to write, so the file must stay as it was and serve the next load with 12.
  Setting::SavePersistentFile();
  EXPECT_EQ(vexa::FileHelper::ReadAllText(DocumentsFile()), text);
  EXPECT_EQ(Setting::Instance()->waves, 12);
}

TEST_F(EngineJsonLoaderTest, ABadCopyIsKeptAsideAndTheResourceServes) {
  PutDocumentsFile("not json");
  PutResource(R"({"waves":4})");
  // Unusable JSON does not end the search: the loader goes on to the resource and gives 4, where a
  // new object would have 1.
  EXPECT_EQ(Setting::Instance()->waves, 4);
  EXPECT_EQ(vexa::FileHelper::ReadAllText(DocumentsFile() + ".corrupt"), "not json");
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, DocumentsFile() + " could not be loaded"));
  // Saving is allowed: the bad bytes are safe.
  Setting::Instance()->waves = 6;
  EXPECT_TRUE(Setting::SavePersistentFile());
  EXPECT_EQ(Setting::Instance()->waves, 6);
}

TEST_F(EngineJsonLoaderTest, AnUnreadableCopyIsLeftAloneAndAFailedSaveKeepsTheInstance) {
  PutDocumentsFile(R"({"waves":9})");
  PutResource(R"({"waves":4})");
  // The hook is asked about a file operation and gives an errno value to fail it with, or 0 to let
  // it go on; here just reads fail.
  eng::DataFile::SetFaultHook(
      [](eng::DataFile::Op op, const std::string&) { return op == eng::DataFile::Op::Read ? EIO : 0; });
  EXPECT_EQ(Setting::Instance()->waves, 4);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, DocumentsFile() + " could not be read"));
  Setting::Instance()->waves = 5;
  // The loader could not see what the file holds, so it refuses to write over it, although the
  // hook lets writes through.
  EXPECT_FALSE(Setting::SavePersistentFile());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, DocumentsFile() + " is not saved over"));
  EXPECT_EQ(Setting::Instance()->waves, 5);  // the changes are not dropped
  eng::DataFile::ResetForTests();
  EXPECT_EQ(vexa::FileHelper::ReadAllText(DocumentsFile()), R"({"waves":9})");

  // A full disk: false, logged, and the instance stays.
  eng::DataFile::SetFaultHook(
      [](eng::DataFile::Op op, const std::string&) { return op == eng::DataFile::Op::Write ? ENOSPC : 0; });
  // This save gets as far as the write, hence a different message from the refusal above. After a
  // failure the cached object is kept, as forgetting it would lose the 5.
  EXPECT_FALSE(Setting::SavePersistentFile());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "saving " + DocumentsFile() + " failed"));
  EXPECT_EQ(Setting::Instance()->waves, 5);
  eng::DataFile::ResetForTests();
}

}  // namespace

namespace {

TEST(EngineJsonLoaderStart, ADataPathThatIsAFileIsLoggedNotRaised) {
  eng::testing::TestWorld world;
  Setting::ResetForTests();
  // The data folder gives way to a plain file of the same name, so the documents folder cannot be
  // created inside it. The loader has to log that and go on to a new object, whose waves is 1.
  std::filesystem::remove_all(world.dataDir());
  std::ofstream(world.dataDir(), std::ios::binary) << "a file";
  std::shared_ptr<Setting> setting;
  EXPECT_NO_THROW(setting = Setting::Instance());
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->waves, 1);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "cannot be made"));
  EXPECT_FALSE(Setting::SavePersistentFile());
  Setting::ResetForTests();
  std::filesystem::remove(world.dataDir());
}

}  // namespace
