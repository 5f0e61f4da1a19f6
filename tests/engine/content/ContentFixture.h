#pragma once
// A test world that reads its resources from tests/engine/content/data/ (plus texts the test
// registers, which take priority) and knows the content test components.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/content/SceneFiles.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/content/ContentComponents.h"

namespace eng::test {

inline constexpr const char* kContentTestData = "tests/engine/content/data";

class ContentTest : public ::testing::Test {
 public:
  ContentTest() {
    world->platform().resources().SetRoot(kContentTestData);
    RegisterContentTestTypes(ComponentTypes::Of(world.world()));
    (void)files();  // template files are found from here on
  }

  bool Install() { return files().Install(); }
  SceneFiles& files() { return SceneFiles::Of(world.world()); }
  void Resource(std::string_view path, std::string_view text) {
    world->platform().resources().Register(path, text);
  }
  // The text of a data file, as it is on disk.
  static std::string DataFile(const std::string& file);

  testing::TestWorld world;
};

}  // namespace eng::test
