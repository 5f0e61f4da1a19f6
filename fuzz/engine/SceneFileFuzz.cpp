// The scene-file reader sees hand-edited and tool-written files: every input must end in a
// built scene or one refusal, and what a built scene writes back must load again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/content/SceneFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ResourceStore.h"
#include "engine/scene/World.h"
#include "tests/engine/content/ContentComponents.h"

namespace {

// A small tree registered below as "Tests/Pointer", so an input can refer to a template that
// exists. Its child Arrow carries a reference by path, and that path is Arrow's own name.
const char* const kTemplate = R"({"kind": "Template", "root": {"name": "Pointer",
  "components": [{"type": "Marker", "fields": {"note": "tip"}}],
  "children": [{"name": "Arrow", "components": [{"type": "Turret", "fields": {"partner": {"path": "Arrow"}}}]}]}})";

// True only when the load was accepted and the scene is loaded after one frame. The request is
// asynchronous, so the frame has to run before the state is asked for.
bool Load(eng::World& world, const char* name) {
  auto op = world.LoadSceneAsync(name, eng::LoadSceneMode::Additive);
  if (!op) return false;
  world.Frame(0.02f);
  return world.GetSceneByName(name).isLoaded();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser pushes the sink once per process; pushing it in each call would stack
  // up another one for every input.
  static const int sink = eng::Log::PushSink([](const eng::LogEntry&) {});
  (void)sink;
  eng::World world;
  world.platform().resources().SetRoot("/nonexistent-fuzz-root");
  eng::test::RegisterContentTestTypes(eng::ComponentTypes::Of(world));
  auto& store = world.platform().resources();
  store.Register("Scenes/BuildList", R"({"scenes": ["Fuzz", "Again"]})");
  store.Register("Scenes/Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  // An empty scene holds the name until the text written from "Fuzz" replaces it further down.
  store.Register("Scenes/Again", R"({"kind": "Scene", "objects": []})");
  store.Register("Tests/Pointer", kTemplate);
  eng::SceneFiles& files = eng::SceneFiles::Of(world);
  if (!files.Install()) std::abort();
  // A refused input is a valid end. Past this point the scene was accepted, so a failed reload or
  // a changed text aborts.
  if (!Load(world, "Fuzz")) return 0;
  const std::string written = files.WriteScene(world.GetSceneByName("Fuzz"));
  store.Register("Scenes/Again", written);
  if (!Load(world, "Again")) std::abort();
  // Both loads are additive, so this writes the second scene by name while the first may still be
  // in the world.
  if (files.WriteScene(world.GetSceneByName("Again")) != written) std::abort();
  return 0;
}
