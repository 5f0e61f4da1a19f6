// Loads every scene and template file of content/resources/ in a fresh test world and lists
// every error; exits 1 when there is one. Run by scripts/check-content.
#include <cstdio>

#include "app/Content.h"
#include "engine/content/SceneFiles.h"
#include "engine/testing/TestWorld.h"

int main() {
  eng::testing::TestWorld world;
  const bool installed = duze::InstallContent(world.world());
  std::vector<std::string> errors = world.log().Texts(eng::LogType::Error);
  for (std::string& e : eng::SceneFiles::Of(world.world()).CheckAll()) {
    bool known = false;
    for (const std::string& seen : errors) known = known || seen == e;
    if (!known) errors.push_back(std::move(e));
  }
  for (const std::string& e : errors) std::printf("%s\n", e.c_str());
  std::printf("%zu error(s) in %s\n", errors.size(), world->platform().resources().root().string().c_str());
  return installed && errors.empty() ? 0 : 1;
}
