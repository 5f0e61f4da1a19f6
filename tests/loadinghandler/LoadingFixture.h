#pragma once
// A world with the scenes "Start" (index 0, loaded and active), "Loading" (1), "Level" (2) and
// "Hud" (3), the routine handler, and a journal of the game manager's notifications and of the
// scripted loading screen, preloads and preload singletons, each entry "<what>@<frame>".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "callbackmanager/CallbackManager.h"
#include "core/IPreload.h"
#include "core/RoutineHandler.h"
#include "core/VexaSingleton.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/NumberText.h"
#include "loader/EngineJsonLoader.h"
#include "loadinghandler/GameManager.h"
#include "loadinghandler/ILoadingGUI.h"
#include "loadinghandler/LoadingHandler.h"
#include "vjson/IEngineJsonSerializable.h"

namespace loadtest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline void Note(const std::string& what) {
  Journal().push_back(what + "@" + std::to_string(eng::Time::frameCount()));
}

// A loading screen whose routines each take one frame.
class ScriptedGui final : public eng::Behaviour, public vexa::ILoadingGUI {
 public:
  eng::Routine Initialize() override {
    Note("gui init");
    co_yield nullptr;
  }
  void OnProgressChanged(float progress, const std::string& name) override {
    Note("progress " + eng::text::FloatToString(progress) + " " + name);
  }
  eng::Routine OnFinish() override {
    Note("gui finish");
    co_yield nullptr;
  }
};

// A scene component that preloads: at once, or when the test calls the stored completion.
class ScriptedPreload final : public eng::Behaviour, public vexa::IPreload {
 public:
  static inline std::vector<std::function<void()>> pending;
  bool immediate = true;

  void Preload() override {}
  void AsyncPreload(const std::function<void()>& onfinish) override {
    Note("preload " + sceneObject()->name());
    if (immediate)
      onfinish();
    else
      pending.push_back(onfinish);
  }
  [[nodiscard]] std::string Name() const override { return sceneObject()->name(); }
};

// A generated-data loader; `deferred` holds its preload until the test completes it.
class LevelTable final : public vexa::EngineJsonLoader<LevelTable> {
 public:
  int32_t rows = 0;
  static inline bool deferred = false;
  static inline std::function<void()> pending;

  void AsyncPreload(const std::function<void()>& onfinish) override {
    Note("table preload");
    if (deferred)
      pending = onfinish;
    else
      EngineJsonLoader::AsyncPreload(onfinish);
  }
  static void DescribeType(eng::meta::Describer<LevelTable>& d) {
    d.Name("LevelTable").Attr(vexa::IEngineJsonSerializable{}).Field("rows", &LevelTable::rows);
  }
};

// A scene singleton that a scene may hold on an inactive object.
class LevelDirector final : public vexa::VexaSingleton<LevelDirector> {};

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    Journal().clear();
    ScriptedPreload::pending.clear();
    LevelTable::deferred = false;
    LevelTable::pending = nullptr;
    LevelTable::ResetForTests();
    vexa::CallbackManager::ResetForTests();
    vexa::LoadingHandler::ResetForTests();
    vexa::GameManager::ResetForTests();

    world.RegisterScene("Start", [](eng::SceneBuilder& s) { s.Object("StartRoot"); });
    world.RegisterScene("Loading", [this](eng::SceneBuilder& s) {
      auto root = s.Object("LoadingRoot");
      if (withGui) root.Add<ScriptedGui>();
    });
    world.RegisterScene("Level", [this](eng::SceneBuilder& s) { BuildLevel(s); });
    world.RegisterScene("Hud", [](eng::SceneBuilder& s) { s.Object("HudRoot"); });
    world->LoadScene("Start");
    world.Frame();
    vexa::RoutineHandler::Initialize();

    using Listener = eng::Delegate<void(int)>;
    vexa::GameManager::OnSceneActivatedListeners +=
        Listener([this](int i) { Note("activated " + NameOf(i)); });
    vexa::GameManager::OnSceneLoadedListeners += Listener([this](int i) { Note("loaded " + NameOf(i)); });
    vexa::GameManager::OnSceneUnloadedListeners += Listener([this](int i) { Note("unloaded " + NameOf(i)); });
    vexa::GameManager::OnBeforeLevelLoaded = eng::Delegate<void()>([] { Note("between"); });
  }
  ~LoadingTest() override {
    vexa::LoadingHandler::ResetForTests();
    vexa::GameManager::ResetForTests();
    vexa::CallbackManager::ResetForTests();
    LevelTable::ResetForTests();
  }

  // What "Level" holds; tests add to it through levelExtras.
  void BuildLevel(eng::SceneBuilder& s) {
    s.Object("LevelRoot").Child("Inner");
    if (levelExtras) levelExtras(s);
  }

  [[nodiscard]] std::string NameOf(int index) {
    const std::string& name = world->scenes().NameAt(index);
    return name.empty() ? std::to_string(index) : name;
  }
  // "<what>@<frame>" for a frame counted from `start`.
  [[nodiscard]] static std::string At(const std::string& what, int start, int offset) {
    return what + "@" + std::to_string(start + offset);
  }
  [[nodiscard]] std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < world->sceneCount(); ++i) names.push_back(world->GetSceneAt(i).name());
    return names;
  }
  // Runs frames until the cycle is over and the loading scene gone; false after maxFrames.
  bool FinishCycle(int maxFrames = 40) {
    const bool done = world.RunUntil([] { return !vexa::LoadingHandler::IsLoading(); }, maxFrames);
    world.Frame();  // the unload of "Loading" takes effect
    return done;
  }
  static void Start(eng::Routine routine) {
    vexa::RoutineHandler::Instance()->StartRoutine(std::move(routine));
  }

  bool withGui = false;
  std::function<void(eng::SceneBuilder&)> levelExtras;
  eng::testing::TestWorld world;
};

}  // namespace loadtest
