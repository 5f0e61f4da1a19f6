/*
 * Checks how resources are found by a path without extension, both among files below a root folder
 * and among entries registered from code. The fixture fills a fresh root before each test, and the
 * static Resources functions reach it through the installed services. A registered entry hides a
 * file of the same path, and a loaded file is kept until it is unloaded, so the order of writing,
 * loading and unloading decides what a test sees.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/Resources.h"
#include "engine/testing/TempFolder.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.resources().SetRoot(root.path());
    Write("Settings/Variables.json", "[1]");
    Write("Settings/Constants.json", "\xEF\xBB\xBF[2]");
    Write("Levels/LevelData_Level_1.json", "{}");
    Write("Levels/Deep/Extra.txt", "deep");
    // The length is given because the data starts with a zero byte. Built from the literal alone,
    // the string would end there and be empty.
    Write("Generated/Thing_bs.bytes", std::string("\x00\x01\xFF", 3));
  }
  // Creates the parent folders first, since opening a stream does not. The temporary stream closes
  // at the end of its statement, so a load right after sees the full text.
  void Write(const std::string& rel, const std::string& text) {
    const fs::path p = root.path() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  eng::testing::TempFolder root;
  PlatformServices services;
  // Declared last so that it is destroyed first, then the services, then the folder they read
  // from.
  PlatformServices::Scope scope{services};
};

TEST_F(ResourcesTest, FindsFilesByPathWithoutExtension) {
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[1]");
  EXPECT_EQ(Resources::LoadText("Settings/Constants"), "[2]");  // byte-order mark dropped
  EXPECT_EQ(Resources::LoadBytes("Generated/Thing_bs"), (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
  auto asset = Resources::Load("Levels/LevelData_Level_1");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->name(), "LevelData_Level_1");
  EXPECT_TRUE(Resources::Exists("Levels/Deep/Extra"));
}

TEST_F(ResourcesTest, MissingAndUnsafePathsAreNone) {
  // Puts a real file next to the root, so "../outside" is refused because of its path and not
  // because nothing is there.
  Write("../outside.txt", "secret");
  for (const char* path :
       {"Settings/Missing", "Settings", "", "../outside", "Settings/../Settings/Variables", "/etc/passwd",
        "Settings//Variables", "Settings\\Variables", "./Settings/Variables", "Settings/Variables.json"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_FALSE(Resources::LoadText(path).has_value());
    EXPECT_EQ(Resources::Load(path), nullptr);
  }
}

TEST_F(ResourcesTest, RegisteredResourcesWinAndUnloadRereads) {
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[1]");
  services.resources().Register("Settings/Variables", "[42]");
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[42]");
  services.resources().Register("Only/InCode", "x");
  EXPECT_TRUE(Resources::Exists("Only/InCode"));
  // Removing the entry uncovers the file again, which the registration had only hidden.
  services.resources().Unregister("Settings/Variables");
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[1]");

  // A loaded resource is kept until unloaded.
  Write("Settings/Variables.json", "[9]");
  // The file already holds "[9]" here, but the text from the earlier load is still handed out
  // until Unload drops it.
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[1]");
  Resources::Unload("Settings/Variables");
  EXPECT_EQ(Resources::LoadText("Settings/Variables"), "[9]");
}

TEST_F(ResourcesTest, LoadAllOfAFolderInPathOrder) {
  services.resources().Register("Levels/AAA", "code");
  // The path begins with the same letters as the folder, so matching on "Levels" without the slash
  // would wrongly include it.
  services.resources().Register("LevelsElsewhere/X", "not in Levels");
  std::vector<std::string> paths;
  for (const auto& a : Resources::LoadAll("Levels")) paths.push_back(a->path());
  // Registered entries and files are sorted together and subfolders are included: "AAA" comes
  // before "Deep", which comes before "LevelData".
  EXPECT_EQ(paths, (std::vector<std::string>{"Levels/AAA", "Levels/Deep/Extra", "Levels/LevelData_Level_1"}));
  EXPECT_TRUE(Resources::LoadAll("Nothing").empty());
  EXPECT_TRUE(Resources::LoadAll("..").empty());
}

// Uses services without the fixture, because SetUp replaces the default root that is checked here.
TEST(ResourcesDefault, RootIsTheContentFolder) {
  PlatformServices services;
  EXPECT_EQ(services.resources().root().generic_string(), services.application().dataPath() + "/resources");
  EXPECT_TRUE(fs::path(services.application().dataPath()).is_absolute());
  EXPECT_TRUE(services.application().dataPath().ends_with("/content"));
}

}  // namespace
