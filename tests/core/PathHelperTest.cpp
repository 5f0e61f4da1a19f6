/*
 * Checks folder helpers that build paths from the application's persistent and data paths. The
 * documents folder is looked up and created again on each call, whereas the editor folders are
 * computed once and kept in static state until ResetCache.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PathHelper.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"

using namespace vexa;

TEST(PathHelper, DocumentsIsMadeOnEveryCall) {
  eng::testing::TestWorld world;
  const std::string root = eng::PlatformServices::Current().application().persistentDataPath();
  const std::string docs = PathHelper::Documents();
  EXPECT_EQ(docs, root + "/Documents/");
  EXPECT_TRUE(std::filesystem::is_directory(docs));
  // Deleting the folder between the calls proves that the second one creates it again and does not
  // just return a remembered string.
  std::filesystem::remove_all(docs);
  EXPECT_EQ(PathHelper::Documents(), docs);
  EXPECT_TRUE(std::filesystem::is_directory(docs));
}

TEST(PathHelper, EditorFoldersAreCachedOnFirstUse) {
  eng::testing::TestWorld world;
  eng::testing::TempFolder project;
  auto& app = eng::PlatformServices::Current().application();
  app.SetDataPath(project / "Assets");
  // Drops values cached by earlier tests; it must come after SetDataPath and before the first
  // lookup, which fixes the paths.
  PathHelper::ResetCache();
  EXPECT_EQ(PathHelper::ProjectDir(), project.str() + "/");
  EXPECT_EQ(PathHelper::LibraryDir(), project.str() + "/Library");
  EXPECT_EQ(PathHelper::LibraryVexaDir(), project.str() + "/Library/Vexa");
  EXPECT_TRUE(std::filesystem::is_directory(project / "Library/Vexa"));
  EXPECT_EQ(PathHelper::AssetFolder(), project / "Assets");

  // Cached: a later data path does not change them, and the folder is not made again.
  std::filesystem::remove_all(project / "Library");
  app.SetDataPath("/elsewhere/Assets");
  EXPECT_EQ(PathHelper::ProjectDir(), project.str() + "/");
  EXPECT_EQ(PathHelper::LibraryVexaDir(), project.str() + "/Library/Vexa");
  EXPECT_FALSE(std::filesystem::exists(project / "Library"));
  // The temporary project is about to vanish, so later tests must not inherit its paths.
  PathHelper::ResetCache();
}
