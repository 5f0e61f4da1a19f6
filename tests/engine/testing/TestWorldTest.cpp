// The harness: each world has its own data folder, current while it lives, gone after.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"

namespace eng {
namespace {

TEST(TestWorld, OwnsAFreshDataFolderThatGoesWithIt) {
  std::filesystem::path kept;
  {
    testing::TestWorld a;
    // Copied out because the folder's absence is checked after the world is gone.
    kept = a.dataDir();
    EXPECT_TRUE(std::filesystem::is_directory(kept));
    EXPECT_EQ(Application::persistentDataPath(), a->platform().application().persistentDataPath());
    EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()), kept);
    PlayerPrefs::SetInt("score", 3);
    PlayerPrefs::Save();
    {
      // Building a second world redirects the static calls to it. Its preferences are separate, so
      // the saved 3 is not seen and the lookup gives 0.
      testing::TestWorld b;
      EXPECT_NE(b.dataDir(), kept);
      EXPECT_EQ(PlayerPrefs::GetInt("score"), 0) << "the newest world is current";
    }
    // Destroying the inner world hands the static calls back to the outer one.
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 3) << "the outer world is current again";
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TestWorld, ScriptedInputBecomesVisibleAtTheNextFrame) {
  testing::TestWorld world;
  world.input().PressKey(KeyCode::Space);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  world.Frame();
  // GetKeyDown holds only for the frame in which the press arrives; GetKey stays true afterwards,
  // as no release is scripted.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

}  // namespace
}  // namespace eng
