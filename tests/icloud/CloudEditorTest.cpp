/*
 * Checks that Cloud_Editor loads its save from the file a player preference names, and that saving
 * leaves that file alone. Loading finishes inside the call, so the tests read the result without
 * running frames; strings and floats set on the plug-in can be read back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "icloud/Cloud_Editor.h"

namespace {

using namespace vexa;

TEST(CloudEditorTest, GetDataReadsTheFileThePreferenceNames) {
  eng::testing::TestWorld world;
  Cloud_Editor cloud;
  const std::string file = (world.dataDir() / "editor-save").string();
  { std::ofstream(file, std::ios::binary) << "saved\n{}"; }
  struct Case {
    std::optional<std::string> preference;  // none: unset
    bool expectBytes;
  };
  // The four failing rows finish with none instead of an error, whether the preference is unset,
  // empty, or names something that cannot be read as a file.
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {(world.dataDir() / "missing").string(), false},
      {world.dataDir().string(), false},  // a folder is no file
      {file, true},
  };
  for (const Case& c : cases) {
    if (c.preference) {
      eng::PlayerPrefs::SetString(Cloud_Editor::SAVE_FILE_KEY, *c.preference);
    } else {
      eng::PlayerPrefs::DeleteKey(Cloud_Editor::SAVE_FILE_KEY);
    }
    auto task = cloud.GetData();
    ASSERT_TRUE(task.IsCompleted());
    const auto result = task.GetResult();
    ASSERT_EQ(result.has_value(), c.expectBytes) << c.preference.value_or("<unset>");
    if (c.expectBytes) {
      const std::string text(result->begin(), result->end());
      EXPECT_EQ(text, "saved\n{}");
    }
  }
}

TEST(CloudEditorTest, SaveWritesNothingAndSucceeds) {
  eng::testing::TestWorld world;
  Cloud_Editor cloud;
  const std::string file = (world.dataDir() / "editor-save").string();
  eng::PlayerPrefs::SetString(Cloud_Editor::SAVE_FILE_KEY, file);
  auto task = cloud.SaveData({'a', 'b'});
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.GetResult());
  // The save reports success, yet the named file, absent before, is still absent afterwards.
  EXPECT_FALSE(std::filesystem::exists(file));
  cloud.SetString("s", "v");
  EXPECT_EQ(cloud.GetString("s"), "v");
  cloud.SetFloat("f", 1.5f);
  EXPECT_EQ(cloud.GetFloat("f"), 1.5f);
}

}  // namespace
