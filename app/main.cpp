// Plays the main road headlessly and prints the log: in a fresh data folder, a save with the
// tutorial and both hangar tutorials done and four completed levels; the boot through the logo
// and loading scenes to the galaxy map; Level_0 started as the planet screen starts it; a
// scripted player holding the stick flies to the last mothership, collects the rewards and
// continues, past the interstitial. Exits 0 once Level_1 has started.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/Autoplay.h"
#include "app/Content.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/meta/TypeOf.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"
#include "game/DuzeData.h"
#include "storagemanager/StorageManager.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kFrameDelta = 1.f / kFramesPerSecond;
// Seconds of frames per stage: the boot waits for its services at most 25 s, a level is flown
// in well under two minutes.
constexpr int kBootSeconds = 60;
constexpr int kLevelSeconds = 180;

// The save the run starts from, as the game writes it (members left out keep their defaults).
constexpr const char* kSave = R"({"UserID": "local", "HasSeenIntro": true, "HaveCompletedTutorial": true,
 "HaveCompletedUpgradeTutorial": true, "HaveCompleteShopTutorial": true, "CompletedLevels": 4,
 "CompletedLevelsForPlanet": ["tutorial_0"], "KnownPlanetIdList": [1]})";

// A new folder under the system's temporary folder; the player's own save is never touched.
std::filesystem::path FreshDataFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (unsigned n = 0;; ++n) {
    std::filesystem::path dir = base / ("duze-run-" + std::to_string(n));
    std::error_code error;
    if (std::filesystem::create_directory(dir, error)) return dir;
    if (error) throw std::filesystem::filesystem_error("cannot make a data folder", dir, error);
  }
}

}  // namespace

int main() {
  const int sink = eng::Log::PushSink([](const eng::LogEntry& entry) {
    static const char* const kPrefix[] = {"", "[warning] ", "[error] ", "[exception] "};
    std::printf("%s%s\n", kPrefix[static_cast<int>(entry.type)], entry.text.c_str());
  });
  int exitCode = 1;
  const std::filesystem::path dataFolder = FreshDataFolder();
  {
    eng::World world;
    world.platform().SetPersistentDataPath(dataFolder.string());
    if (duze::InstallContent(world)) {
      vexa::StartupTable startup;
      duze::BuildStartupTable(startup);
      duze::InstallStartup(world, startup);

      const std::filesystem::path save =
          vexa::StorageManager::GetFileName(eng::meta::TypeOf<game::DuzeData>());
      std::filesystem::create_directories(save.parent_path());
      std::ofstream(save, std::ios::binary) << kSave;

      std::string current;
      world.sceneLoaded.Add([&current](eng::Scene scene, eng::LoadSceneMode) {
        eng::Log::Message("Run: scene '" + scene.name() + "' loaded");
        current = scene.name();
      });
      duze::Autoplay player(world);
      const auto playUntil = [&](const char* scene, int seconds) {
        for (int i = 0; i < seconds * kFramesPerSecond && current != scene && !world.quitRequested(); ++i) {
          player.Step();
          world.Frame(kFrameDelta);
        }
        if (current == scene) return true;
        eng::Log::Error(std::string("Run: '") + scene + "' never started");
        return false;
      };
      world.Boot(world.scenes().NameAt(0));
      if (playUntil("galaxy", kBootSeconds)) {
        duze::StartLevelFromPlanetScreen("Level", 0, 1);
        if (playUntil("Level_0", kBootSeconds) && playUntil("Level_1", kLevelSeconds)) exitCode = 0;
      }
      eng::Log::Message("Run: " + std::to_string(world.clocks().frameCount) + " frames");
      if (world.quitRequested()) exitCode = world.platform().application().quitExitCode();
    }
  }
  eng::Log::PopSink(sink);
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
  return exitCode;
}
