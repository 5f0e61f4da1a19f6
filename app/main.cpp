// Boots the game's engine world: installs the content (scene and template files), starts up
// with the boot scene (content/resources/Scenes/Boot.json) and runs a few frames, printing the
// log. The boot scene grows into the game's start-up sequence.
#include <cstdio>

#include "app/Content.h"
#include "app/Startup.h"
#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

constexpr int kFrames = 5;
constexpr float kFrameDelta = 1.f / 60.f;

}  // namespace

int main() {
  const int sink = eng::Log::PushSink([](const eng::LogEntry& entry) {
    static const char* const kPrefix[] = {"", "[warning] ", "[error] ", "[exception] "};
    std::printf("%s%s\n", kPrefix[static_cast<int>(entry.type)], entry.text.c_str());
  });
  int exitCode = 0;
  {
    eng::World world;
    duze::InstallContent(world);
    game::RegisterGameDataAssets(world.dataAssets());
    vexa::StartupTable startup;
    duze::BuildStartupTable(startup);
    duze::InstallStartup(world, startup);
    world.sceneLoaded.Add([](eng::Scene scene, eng::LoadSceneMode) {
      eng::Log::Message("Boot: scene '" + scene.name() + "' loaded");
    });
    world.Boot("Boot");
    for (int i = 0; i < kFrames && !world.quitRequested(); ++i) world.Frame(kFrameDelta);
    eng::Log::Message("Boot: ran " + std::to_string(world.clocks().frameCount) + " frames");
    exitCode = world.platform().application().quitExitCode();
  }
  eng::Log::PopSink(sink);
  return exitCode;
}
