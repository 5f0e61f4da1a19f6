// Boots the game's engine world headless: installs the content (scene and template files),
// starts up with the first scene of the build list (the logo scene) and runs frames until the
// boot sequence has opened the game's first scene, printing the log.
#include <cstdio>

#include "app/Content.h"
#include "app/Startup.h"
#include "content/GameContent.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"

namespace {

constexpr float kFrameDelta = 1.f / 60.f;
// The boot waits at most 5 s for the advertisement service, 10 s for the engine services and
// 10 s for the sign-in, besides its fades: two minutes of frames is ample.
constexpr int kMaxFrames = 120 * 60;
// Frames run once the first scene is in, so its objects start.
constexpr int kSettleFrames = 5;

}  // namespace

int main() {
  const int sink = eng::Log::PushSink([](const eng::LogEntry& entry) {
    static const char* const kPrefix[] = {"", "[warning] ", "[error] ", "[exception] "};
    std::printf("%s%s\n", kPrefix[static_cast<int>(entry.type)], entry.text.c_str());
  });
  int exitCode = 0;
  {
    eng::World world;
    if (!duze::InstallContent(world)) exitCode = 1;
    game::RegisterGameDataAssets(world.dataAssets());
    vexa::StartupTable startup;
    duze::BuildStartupTable(startup);
    duze::InstallStartup(world, startup);
    const std::string logoScene = world.scenes().NameAt(0);
    bool left = false;
    world.sceneLoaded.Add([&left, &logoScene](eng::Scene scene, eng::LoadSceneMode) {
      eng::Log::Message("Boot: scene '" + scene.name() + "' loaded");
      left = left || (scene.name() != logoScene && scene.name() != "Loading");
    });
    world.Boot(logoScene);
    int settle = kSettleFrames;
    for (int i = 0; i < kMaxFrames && settle > 0 && !world.quitRequested(); ++i) {
      world.Frame(kFrameDelta);
      if (left) --settle;
    }
    eng::Log::Message("Boot: ran " + std::to_string(world.clocks().frameCount) + " frames");
    if (!left) {
      eng::Log::Error("Boot: the first scene never opened");
      exitCode = 1;
    }
    if (world.quitRequested()) exitCode = world.platform().application().quitExitCode();
  }
  eng::Log::PopSink(sink);
  return exitCode;
}
