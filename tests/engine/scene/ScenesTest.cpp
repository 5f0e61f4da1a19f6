// Scene loads (single, additive, synchronous, asynchronous), unloads, and their timing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/DataAsset.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Notes whether its scene was being unloaded when it was destroyed.
class UnloadWatcher : public Behaviour {
 public:
  // Gets one entry per destroyed watcher, in the order of destruction, so an exact comparison
  // checks both the answers and how many watchers went.
  static std::vector<bool>& Seen() {
    static std::vector<bool> seen;
    return seen;
  }

 protected:
  void OnDestroyed() override { Seen().push_back(IsSceneUnloading()); }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both lists are function-local statics that outlive a test's world; without the clearing,
    // entries of an earlier test would break the exact comparisons.
    Journal().clear();
    UnloadWatcher::Seen().clear();
    // The order of registration gives the build index: Menu 0, Level 1, Hud 2. LoadsByBuildIndex
    // relies on it.
    for (const char* name : {"Menu", "Level", "Hud"}) {
      world.RegisterScene(name, [name](SceneBuilder& scene) {
        auto o = scene.Object(std::string(name) + "Root");
        // The label is set after Add, yet the steps are journaled as "Menu.OnCreated@1": an object
        // from a scene builder gets its first steps only after this assignment, so nothing lands
        // under the default "R".
        o.Add<Recorder>()->label = name;
        o.Add<UnloadWatcher>();
        o.Child("Child");
      });
    }
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < world->sceneCount(); ++i) names.push_back(world->GetSceneAt(i).name());
    return names;
  }
  testing::TestWorld world;
};

TEST_F(Scenes, SingleLoadsReplaceAllButThePersistentObjectAdditiveLoadsAdd) {
  auto keeper = world.Spawn("Keeper");
  keeper.Add<Recorder>()->label = "Keeper";
  // The label is already set, so an OnDestroyed caused by the single loads below would be
  // journaled under "Keeper" and caught.
  keeper->KeepAcrossLoads();
  EXPECT_TRUE(keeper->IsPersistent());

  world->LoadScene("Menu");
  EXPECT_FALSE(world->Find("MenuRoot")) << "a synchronous load waits for the next frame";
  world.Frame();
  EXPECT_THAT(Names(), ElementsAre("Menu"));
  EXPECT_EQ(world->GetActiveScene().name(), "Menu");
  Ref<SceneObject> menuRoot = world->Find("MenuRoot");
  ASSERT_TRUE(menuRoot);
  EXPECT_EQ(menuRoot->scene(), world->GetActiveScene());
  EXPECT_EQ(world->GetActiveScene().buildIndex(), 0);

  world->LoadScene("Level");
  // Both requests are carried out in the same frame: Level replaces Menu, Hud joins it, and Level
  // stays the active scene.
  world->LoadScene("Hud", LoadSceneMode::Additive);
  world.Frame();
  EXPECT_THAT(Names(), ElementsAre("Level", "Hud"));
  EXPECT_EQ(world->GetActiveScene().name(), "Level");
  // A Ref reads false once its object is destroyed, so this shows that Menu's objects went along
  // with the scene.
  EXPECT_FALSE(menuRoot);
  EXPECT_TRUE(world->Find("LevelRoot/Child"));
  EXPECT_TRUE(world->Find("HudRoot"));
  EXPECT_TRUE(keeper.ref());
  EXPECT_THAT(JournalOf("Keeper"), ::testing::Not(::testing::Contains(::testing::HasSubstr("OnDestroyed"))));
  // Unloaded by a load: the query reads true inside OnDestroyed.
  EXPECT_THAT(UnloadWatcher::Seen(), ElementsAre(true));
  // New objects go to the active scene.
  EXPECT_EQ(world->CreateObject("New")->scene().name(), "Level");
}

TEST_F(Scenes, SceneLoadedComesAfterActivationAndBeforeStart) {
  // The "+" marks an additive load, so the journal shows the mode each scene was announced with.
  world->sceneLoaded.Add([](Scene s, LoadSceneMode mode) {
    Note("loaded:" + s.name() + (mode == LoadSceneMode::Additive ? "+" : ""), "event");
    EXPECT_TRUE(s.isLoaded());
  });
  world->LoadScene("Menu");
  world->LoadScene("Hud", LoadSceneMode::Additive);
  // Frame 1 loads the scenes one after the other, each activated and announced before the next
  // begins. Frame 2 goes step by step across both, so both OnStarted entries precede the first
  // PhysicsTick.
  world.Frames(2);
  EXPECT_THAT(Journal(),
              ElementsAre("Menu.OnCreated@1", "Menu.OnActivated@1", "loaded:Menu.event@1", "Hud.OnCreated@1",
                          "Hud.OnActivated@1", "loaded:Hud+.event@1", "Menu.OnStarted@2", "Hud.OnStarted@2",
                          "Menu.PhysicsTick@2", "Hud.PhysicsTick@2", "Menu.Tick@2", "Hud.Tick@2",
                          "Menu.LateTick@2", "Hud.LateTick@2"));
}

TEST_F(Scenes, AsynchronousLoadsProgressByFrames) {
  world->SetAsyncLoadFrames("Level", 4);
  auto op = world->LoadSceneAsync("Level", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  int completions = 0;
  op->completed.Add([&](AsyncOperation& o) {
    // Counted because the operation is still watched for a frame after it finishes, and the event
    // must not be raised again.
    ++completions;
    EXPECT_TRUE(o.isDone());
  });
  struct Row {
    float progress;
    bool done;
  };
  // With four load frames each frame adds a quarter: 1/4, 2/4, 3/4, then 1 and done. The fifth row
  // checks that a finished operation stays as it is.
  const Row rows[] = {{0.25f, false}, {0.5f, false}, {0.75f, false}, {1.f, true}, {1.f, true}};
  for (const Row& row : rows) {
    world.Frame();
    SCOPED_TRACE(world->clocks().frameCount);
    EXPECT_FLOAT_EQ(op->progress(), row.progress);
    EXPECT_EQ(op->isDone(), row.done);
    // The scene's objects appear together with isDone; nothing can be found while the progress is
    // below 1.
    EXPECT_EQ(static_cast<bool>(world->Find("LevelRoot")), row.done);
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(world->GetActiveScene().name(), "Untitled") << "an additive load leaves the active scene";
}

TEST_F(Scenes, UnloadingAndItsLimits) {
  world->LoadScene("Menu");
  world->LoadScene("Level", LoadSceneMode::Additive);
  world.Frame();
  std::vector<std::string> unloaded;
  world->sceneUnloaded.Add([&](Scene s) { unloaded.push_back(s.name()); });
  // This only requests the unload: Menu still reads as loaded until the next frame carries it out.
  auto op = world->UnloadSceneAsync("Menu");
  ASSERT_TRUE(op);
  EXPECT_TRUE(world->GetSceneByName("Menu").isLoaded());
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_THAT(unloaded, ElementsAre("Menu"));
  EXPECT_EQ(world->GetActiveScene().name(), "Level") << "the next loaded scene becomes active";
  EXPECT_FALSE(world->GetSceneByName("Menu").IsValid());
  // MenuRoot holds the one watcher of that scene, hence a single entry.
  EXPECT_THAT(UnloadWatcher::Seen(), ElementsAre(true));
  // The last scene cannot go, and unknown scenes are refused with a log line.
  EXPECT_EQ(world->UnloadSceneAsync("Level"), nullptr);
  // The refusal is immediate: the caller gets no operation and the error is logged without a frame
  // in between.
  EXPECT_EQ(world->LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Nowhere"));
  // Destroyed outside an unload: the query reads false.
  world->DestroyImmediate(world->Find("LevelRoot").get());
  // The first entry is Menu's unload, the second the direct destroy of LevelRoot, whose scene
  // stays loaded.
  EXPECT_THAT(UnloadWatcher::Seen(), ElementsAre(true, false));
}

TEST_F(Scenes, LoadsByBuildIndex) {
  EXPECT_EQ(world->scenes().BuildIndexOf("Hud"), 2);
  EXPECT_EQ(world->scenes().NameAt(1), "Level");
  world->LoadScene(1);
  world.Frame();
  EXPECT_EQ(world->GetActiveScene().name(), "Level");
  EXPECT_EQ(world->GetSceneByBuildIndex(1), world->GetActiveScene());
  // Valid indices here are 0 to 2. As with an unknown name, the error is logged at the call and
  // names the index.
  world->LoadScene(7);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "7"));
}

TEST(Startup, StagesRunInOrderAroundTheFirstScene) {
  // This test has no fixture, so it empties the shared journal itself.
  Journal().clear();
  testing::TestWorld world;
  world.RegisterScene("Boot",
                      [](SceneBuilder& scene) { scene.Object("Logo").Add<Recorder>()->label = "Logo"; });
  auto stage = [](const char* name) { return [name] { Note(name, "hook"); }; };
  // The hooks are added out of stage order on purpose: the stage decides when a hook runs, and
  // within one stage the order of adding does, so after1 precedes after2.
  world->AddStartupHook(StartupStage::AfterFirstScene, stage("after1"));
  world->AddStartupHook(StartupStage::BeforeFirstScene, stage("before"));
  world->AddStartupHook(StartupStage::Earliest, stage("earliest"));
  world->AddStartupHook(StartupStage::AfterFirstScene, stage("after2"));
  // Subscribing this late still catches the first scene, because its sceneLoaded is raised after
  // the AfterFirstScene hooks have run.
  world->AddStartupHook(StartupStage::AfterFirstScene, [&] {
    world->sceneLoaded.Add([](Scene s, LoadSceneMode) { Note("loaded:" + s.name(), "event"); });
  });
  // Boot does all its work before it returns: everything up to the loaded event is journaled at
  // frame 0. A second Boot throws and adds nothing to the journal.
  world->Boot("Boot");
  EXPECT_THROW(world->Boot("Boot"), InvalidOperation);
  world.Frame();
  EXPECT_THAT(Journal(),
              ElementsAre("earliest.hook@0", "before.hook@0", "Logo.OnCreated@0", "Logo.OnActivated@0",
                          "after1.hook@0", "after2.hook@0", "loaded:Boot.event@0", "Logo.OnStarted@1",
                          "Logo.PhysicsTick@1", "Logo.Tick@1", "Logo.LateTick@1"));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Makes a new object from its OnDestroyed, as drop-on-death code does.
class Dropper : public Behaviour {
 protected:
  // Runs while scene A is being torn down, so the new object must neither survive there nor end up
  // in scene B.
  void OnDestroyed() override { world().CreateObject("Drop"); }
};

TEST(ScenesEdge, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  testing::TestWorld world;
  world.RegisterScene("A", [](SceneBuilder& s) { s.Object("Enemy").Add<Dropper>(); });
  world.RegisterScene("B", [](SceneBuilder& s) { s.Object("BRoot"); });
  world->LoadScene("A");
  world.Frame();
  world->LoadScene("B");
  world.Frame();
  EXPECT_FALSE(world->Find("Drop"));
  EXPECT_EQ(world->GetActiveScene().name(), "B");
  // Finding no "Drop" by name is not enough; the counts show that BRoot is the only object left in
  // the world.
  EXPECT_EQ(world->GetActiveScene().rootCount(), 1);
  EXPECT_EQ(world->sceneCount(), 1);
  EXPECT_EQ(world->Objects(true).size(), 1u);
}

// Copies its own object from OnDestroyed: every copy would copy itself again.
class Replicator : public Behaviour {
 protected:
  void OnDestroyed() override {
    // Counts the calls of OnDestroyed. A copy that came alive would be destroyed in turn and copy
    // itself again, so any count above 1 betrays it.
    ++copies;
    world().Instantiate(Ref<SceneObject>(sceneObject()));
  }

 public:
  static inline int copies = 0;
};

TEST(ScenesEdge, AnObjectThatCopiesItselfWhileItsSceneUnloadsGoesWithIt) {
  // Takes both ways out of a scene: replaced by a single load, and unloaded by request while B is
  // already loaded. The outcome must be the same.
  for (bool additive : {false, true}) {
    SCOPED_TRACE(additive);
    testing::TestWorld world;
    Replicator::copies = 0;
    world.RegisterScene("A", [](SceneBuilder& s) { s.Object("Enemy").Add<Replicator>(); });
    world.RegisterScene("B", [](SceneBuilder& s) { s.Object("BRoot"); });
    world->LoadScene("A");
    world.Frame();
    if (additive) {
      world->LoadScene("B", LoadSceneMode::Additive);
      world.Frame();
      world->UnloadSceneAsync("A");
    } else {
      world->LoadScene("B");
    }
    // The first frame removes A; the second would bring to light a copy that was only destroyed
    // later.
    world.Frames(2);
    EXPECT_EQ(Replicator::copies, 1) << "a copy made in a scene that is unloading never comes alive";
    EXPECT_EQ(world->sceneCount(), 1);
    EXPECT_EQ(world->GetActiveScene().name(), "B");
    const auto objects = world->Objects(true);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->name(), "BRoot");
    // Refusing the copy is silent: neither a warning nor an error is logged.
    EXPECT_TRUE(world.log().Entries().empty());
  }
}

class Settings : public DataAsset {
 public:
  int volume = 5;
};

TEST(DataAssets, LoadedByNameOncePerWorld) {
  testing::TestWorld world;
  // The callback fills in the asset: 8 instead of the default 5 shows that it ran.
  world->dataAssets().Register<Settings>("Settings", [](Settings& s) { s.volume = 8; });
  EXPECT_TRUE(world->DataAssetExists("Settings"));
  EXPECT_FALSE(world->DataAssetExists("Other"));
  auto a = world->LoadDataAsset<Settings>("Settings");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->volume, 8);
  EXPECT_EQ(a->name(), "Settings");
  // The change is visible through the second load, so both loads return the same instance and the
  // callback did not run again to reset it to 8.
  a->volume = 2;
  EXPECT_EQ(world->LoadDataAsset<Settings>("Settings")->volume, 2);
  EXPECT_FALSE(world->LoadDataAsset<Settings>("Other"));
  // An asset made directly is an instance of its own, apart from the one loaded by name.
  auto made = world->CreateDataAsset<Settings>();
  EXPECT_TRUE(made);
  EXPECT_NE(made, a);
  // The destroy is deferred, so a frame has to pass before the Ref reads false.
  Object::Destroy(made.get());
  world.Frame();
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace eng::test
