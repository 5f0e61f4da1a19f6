/*
 * Exercises the per-class singleton base and the data-asset base, each test in its own TestWorld.
 * The small classes in sample differ in attribute, hook or stored fields, and so steer how
 * Instance gets its result: the stored copy, one found in the scene, a template's copy, a new
 * object, or nothing. Waking stores a copy, so tests that want Instance to search first empty the
 * slot with ForgetInstance. Duplicates go at the end of a frame, so their removal is checked only
 * after a call to Frame. The asset classes keep static load state, which has to be reset before a
 * test reads it.
 */
#include <gtest/gtest.h>

#include "core/DataAssetBase.h"
#include "core/VexaSingleton.h"
#include "engine/testing/TestWorld.h"

namespace sample {

class Plain final : public vexa::VexaSingleton<Plain> {};

class Kept final : public vexa::VexaSingleton<Kept> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.DontDestroyOnLoad = true};
};

class Never final : public vexa::VexaSingleton<Never> {
 public:
  // With no copy in the scene, Instance returns an empty handle and makes no object.
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.DontCreateNew = true};
};

class FromTemplate final : public vexa::VexaSingleton<FromTemplate> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.LoadFromTemplate = true,
                                                              .TemplateName = "GUI/FromTemplate"};
  // Only the template's builder changes this, so a 7 proves that the instance came from the
  // template and was not made from scratch.
  int marker = 0;
  ENG_STORED(FromTemplate, vexa::VexaSingleton<FromTemplate>, marker)
};

// A subclass that adds a stored field of its own beside the base's InactiveOnStart.
class Hud final : public vexa::VexaSingleton<Hud> {
 public:
  int score = 0;
  // Naming the base here joins its stored fields to this class's own, so that Instantiate carries
  // over InactiveOnStart as well as score.
  ENG_STORED(Hud, vexa::VexaSingleton<Hud>, score)
};

class ByClassName final : public vexa::VexaSingleton<ByClassName> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.LoadFromTemplate = true, .TemplateName = ""};
};

// The attribute is found through a base class.
class KeptBase : public vexa::VexaSingleton<KeptBase> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.DontDestroyOnLoad = true};
};
class KeptDerived final : public KeptBase {};

class Home : public vexa::VexaSingleton<Home> {};
// A singleton of another class: it is not a Home.
class Factory final : public vexa::VexaSingleton<Home> {};

class Hooked final : public vexa::VexaSingleton<Hooked> {
 public:
  int initCompletes = 0;

 protected:
  void OnSingletonInitComplete() override { ++initCompletes; }
};

// A template that carries no copy of its class.
class Hollow final : public vexa::VexaSingleton<Hollow> {
 public:
  static constexpr vexa::VexaSingletonAttribute vexaSingleton{.LoadFromTemplate = true,
                                                              .TemplateName = "GUI/Hollow"};
};

class Asset final : public vexa::DataAssetBase<Asset> {
 public:
  int value = 0;
};
class ShippedAsset final : public vexa::DataAssetBase<ShippedAsset> {
 public:
  int value = 0;
};

}  // namespace sample

using namespace sample;

namespace {
// A copy that wakes (and so is stored) and is destroyed at once, leaving no stored instance.
template <class T>
void ForgetInstance(eng::testing::TestWorld& world) {
  // Waking puts the new copy in the slot in place of an earlier one, and destroying the stored
  // copy empties it. The destruction has to be immediate, or the next search could still find Z.
  auto z = world.Spawn("Z").Add<T>().component();
  eng::Object::DestroyImmediate(z->sceneObject());
}

size_t CountObjectsNamed(eng::testing::TestWorld& world, std::string_view name) {
  size_t n = 0;
  for (eng::SceneObject* o : world->Objects(true)) n += o->name() == name ? 1 : 0;
  return n;
}
}  // namespace

TEST(VexaSingleton, FirstFoundCopyWinsAndTheOthersObjectsGoAtTheEndOfTheFrame) {
  eng::testing::TestWorld world;
  auto a = world.Spawn("A").Add<Plain>().component();
  auto b = world.Spawn("B").Add<Plain>().component();
  // B stored itself last when it woke. Without this step the read below would return b straight
  // from the slot, and no search would notice that there are two copies.
  ForgetInstance<Plain>(world);
  ASSERT_FALSE(Plain::Initialized());

  EXPECT_EQ(Plain::Instance(), a);
  EXPECT_TRUE(b);  // destroyed at the end of the frame, not at once
  world.Frame();
  EXPECT_FALSE(b);
  // The destroyed duplicate was not the stored copy: the survivor stays stored.
  EXPECT_TRUE(Plain::Initialized());
  EXPECT_EQ(Plain::Instance(), a);
}

TEST(VexaSingleton, DestroyingADuplicateKeepsAnInactiveSurvivorStored) {
  eng::testing::TestWorld world;
  auto survivor = world.Spawn("Survivor").Add<Plain>().component();
  auto duplicate = world.Spawn("Duplicate").Add<Plain>().component();  // stored on waking
  survivor->PreWarm();                                                 // now the survivor is
  // Disposed goes up on deactivation although the object and the stored handle both remain, so the
  // flag does not mean that the singleton is destroyed.
  survivor->SetActive(false);
  EXPECT_TRUE(Plain::Disposed);

  // The duplicate is not the stored copy, so its destruction must leave both the slot and Disposed
  // alone. Were the slot cleared, a read might make a second singleton, which would be named
  // Plain; the count of that name below rules it out.
  eng::Object::DestroyImmediate(duplicate->sceneObject());
  EXPECT_TRUE(Plain::Disposed);
  // Still the inactive survivor; no second live singleton is made.
  EXPECT_EQ(Plain::Instance(), survivor);
  EXPECT_EQ(CountObjectsNamed(world, "Plain"), 0u);

  survivor->SetActive(true);
  EXPECT_FALSE(Plain::Disposed);
  EXPECT_TRUE(survivor->sceneObject()->activeSelf());
}

// A duplicate normally takes its whole object with it. Here that would destroy the chosen copy
// too, since both sit on one object, so only the component is removed.
TEST(VexaSingleton, TwoCopiesOnOneObjectKeepTheObjectAndTheFirstCopy) {
  eng::testing::TestWorld world;
  auto builder = world.Spawn("Both");
  auto first = builder.Add<Plain>().component();
  auto second = builder.Add<Plain>().component();
  auto elsewhere = world.Spawn("Elsewhere").Add<Plain>().component();
  ForgetInstance<Plain>(world);

  EXPECT_EQ(Plain::Instance(), first);
  world.Frame();
  EXPECT_TRUE(first);  // the duplicate beside it went as a component, not with the object
  EXPECT_FALSE(second);
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(CountObjectsNamed(world, "Elsewhere"), 0u);  // a duplicate elsewhere takes its object
  EXPECT_TRUE(Plain::Initialized());
  EXPECT_EQ(Plain::Instance(), first);
  EXPECT_EQ(CountObjectsNamed(world, "Both"), 1u);
}

TEST(VexaSingleton, ADuplicateOnAnObjectAboveTheInstanceGoesAlone) {
  eng::testing::TestWorld world;
  auto child = world.Spawn("Child");  // made first: found first
  auto parent = world.Spawn("Parent");
  auto kept = child.Add<Plain>().component();
  auto above = parent.Add<Plain>().component();
  // Child was spawned first and keeps its place in the search order even when it is moved under
  // Parent. Destroying Parent's object would also destroy its child, and the kept instance with
  // it, so the duplicate leaves as a component only.
  child.object()->transform()->SetParent(parent.object()->transform());
  ForgetInstance<Plain>(world);
  ASSERT_EQ(Plain::Instance(), kept);
  world.Frame();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(above);
  EXPECT_EQ(CountObjectsNamed(world, "Parent"), 1u);
}

TEST(VexaSingleton, ATemplateWithoutItsClassIsReportedOnceAndCopiedOnce) {
  eng::testing::TestWorld world;
  world.RegisterTemplate("GUI/Hollow", [](eng::ObjectBuilder&) {});
  const size_t before = world->Objects(true).size();
  // The failure is remembered: the second and third reads return empty without copying the
  // template or logging again.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Hollow::Instance());
  world.Frame();
  EXPECT_EQ(world->Objects(true).size(), before);  // the one copy made is gone again
  EXPECT_EQ(world.log().Texts(eng::LogType::Error),
            (std::vector<std::string>{"The template GUI/Hollow has no Hollow component"}));
  // Once a copy exists it serves.
  auto real = world.Spawn("Real").Add<Hollow>().component();
  // Empties the slot that waking filled, so the read must find the real copy by searching. The
  // remembered template failure must not block that search.
  ForgetInstance<Hollow>(world);
  EXPECT_EQ(Hollow::Instance(), real);
}

TEST(VexaSingleton, InitEditorAndSetActiveActOnTheStoredInstance) {
  eng::testing::TestWorld world;
  auto a = world.Spawn("A").Add<Plain>().component();
  auto b = world.Spawn("B").Add<Plain>().component();
  ForgetInstance<Plain>(world);
  b->InitEditor();  // stores what Instance finds: the first copy
  EXPECT_TRUE(Plain::Initialized());
  EXPECT_EQ(Plain::Instance(), a);

  world.Frame();
  auto c = world.Spawn("C").Add<Plain>().component();  // stored on waking
  a->PreWarm();                                        // now a is stored again
  // SetActive acts on the stored instance whichever copy it is called through: A's object is
  // switched off and C's stays on.
  c->SetActive(false);                                 // called on a copy that is not stored
  EXPECT_FALSE(a->sceneObject()->activeSelf());
  EXPECT_TRUE(c->sceneObject()->activeSelf());
  EXPECT_TRUE(Plain::Disposed);
}

TEST(VexaSingleton, WithNoCopyMakesAnObjectNamedAfterTheClassNotKeptAcrossLoads) {
  eng::testing::TestWorld world;
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  const auto& made = Plain::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->sceneObject()->name(), "Plain");
  EXPECT_EQ(made->sceneObject()->components().size(), 2u);  // its transform and the singleton
  EXPECT_FALSE(made->sceneObject()->IsPersistent());
  // The made object belongs to the current scene, so loading another one destroys it and leaves
  // nothing stored. A class with DontDestroyOnLoad would keep its instance.
  world->LoadScene("Next");
  world.Frame();
  EXPECT_FALSE(Plain::Initialized());
}

TEST(VexaSingleton, AttributeDecidesKeepingMakingAndTemplates) {
  eng::testing::TestWorld world;
  world.RegisterTemplate("GUI/FromTemplate",
                         [](eng::ObjectBuilder& o) { o.Add<FromTemplate>().component()->marker = 7; });
  world.RegisterTemplate("ByClassName", [](eng::ObjectBuilder& o) { o.Add<ByClassName>(); });

  EXPECT_FALSE(Never::Instance());
  EXPECT_EQ(CountObjectsNamed(world, "Never"), 0u);

  ASSERT_TRUE(FromTemplate::Instance());
  EXPECT_EQ(FromTemplate::Instance()->marker, 7);
  EXPECT_TRUE(ByClassName::Instance());

  // Neither class has a copy in this world, so both instances are made by the read and are already
  // persistent when it returns.
  EXPECT_TRUE(Kept::Instance()->sceneObject()->IsPersistent());
  EXPECT_TRUE(KeptBase::Instance()->sceneObject()->IsPersistent());
}

TEST(VexaSingleton, ACopyFoundInASceneIsKeptAcrossLoadsByTheFirstRead) {
  eng::testing::TestWorld world;
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  auto kept = world.Spawn("InScene").Add<Kept>().component();
  // Waking alone does not make the copy persistent. The mark is set when Instance finds it, which
  // is why the flag is checked on both sides of the first read.
  ForgetInstance<Kept>(world);
  EXPECT_FALSE(kept->sceneObject()->IsPersistent());
  EXPECT_EQ(Kept::Instance(), kept);
  EXPECT_TRUE(kept->sceneObject()->IsPersistent());
  world->LoadScene("Next");
  world.Frames(2);
  EXPECT_TRUE(kept);
  EXPECT_EQ(Kept::Instance(), kept);
}

TEST(VexaSingleton, ASingletonOfAnotherClassStoresNoneAndTheNextReadSearches) {
  eng::testing::TestWorld world;
  auto home = world.Spawn("Home").Add<Home>().component();
  ASSERT_TRUE(Home::Initialized());
  // Factory shares Home's static slot through its base but is not a Home. Waking it therefore
  // empties the slot instead of filling it, and the next read has to search for the real Home.
  world.Spawn("Factory").Add<Factory>();
  EXPECT_FALSE(Home::Initialized());
  EXPECT_EQ(Home::Instance(), home);
}

TEST(VexaSingleton, InitCompleteRunsOnWakingAndInactiveOnStartDeactivates) {
  eng::testing::TestWorld world;
  auto builder = world.Spawn("Hooked");
  // Added while inactive, the copy does not wake yet, which leaves time to set InactiveOnStart
  // before activation.
  builder.Active(false);
  auto hooked = builder.Add<Hooked>().component();
  hooked->InactiveOnStart = true;
  builder.Active(true);
  EXPECT_EQ(hooked->initCompletes, 1);
  // Waking runs the hook, but the deactivation waits for the next frame, so the object is still
  // active here.
  EXPECT_TRUE(hooked->sceneObject()->activeSelf());
  world.Frame();
  EXPECT_FALSE(hooked->sceneObject()->activeSelf());
  EXPECT_TRUE(Hooked::Disposed);
}

TEST(VexaSingleton, PauseAndQuitSetDisposed) {
  eng::testing::TestWorld world;
  // Disposed is static and outlives a test's world. The test before this one leaves it true, so it
  // is cleared by hand.
  Hooked::Disposed = false;
  (void)Hooked::Instance();
  // Injected events take effect during a frame, hence the Frame call after each. Resuming lowers
  // the flag again.
  world->InjectPause(true);
  world.Frame();
  EXPECT_TRUE(Hooked::Disposed);
  world->InjectPause(false);
  world.Frame();
  EXPECT_FALSE(Hooked::Disposed);
  world->InjectQuit();
  world.Frame();
  EXPECT_TRUE(Hooked::Disposed);
}

TEST(VexaSingleton, ACopyOfASubclassKeepsTheBasesStoredFieldsAndItsOwn) {
  eng::testing::TestWorld world;
  auto hud = world.Spawn("Hud").Add<Hud>().component();
  hud->score = 12;
  hud->InactiveOnStart = true;
  auto copy = world->Instantiate(hud);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->score, 12);
  EXPECT_TRUE(copy->InactiveOnStart);
}

TEST(DataAssetBase, LoadsTheResourceOnceOrMakesOneAndSaysSo) {
  eng::testing::TestWorld world;
  // The asset handle and its load state are static and outlast the TestWorld. Without the reset,
  // an asset from an earlier test could be returned and no load would happen.
  Asset::ResetForTests();
  ShippedAsset::ResetForTests();
  world->dataAssets().Register<ShippedAsset>("ShippedAsset", [](ShippedAsset& a) { a.value = 3; });

  EXPECT_TRUE(ShippedAsset::EngineObjectExists());
  const eng::Ref<ShippedAsset> shipped = ShippedAsset::Instance();
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->value, 3);
  EXPECT_EQ(ShippedAsset::Instance(), shipped);
  EXPECT_FALSE(world.log().Contains("Creating Instance"));

  EXPECT_FALSE(Asset::EngineObjectExists());
  const eng::Ref<Asset> made = Asset::Instance();  // a copy of the handle, not the static itself
  ASSERT_TRUE(made);
  EXPECT_EQ(Asset::Instance(), made);  // loaded once
  // Two reads, one message: the first found no resource and made the asset, the second returned
  // the same one. The shipped asset was found, so it adds no message.
  EXPECT_EQ(world.log().Texts(eng::LogType::Message),
            (std::vector<std::string>{"Creating Instance Asset DataAsset"}));
}

TEST(DataAssetBase, AnAssetOfAnotherClassUnderTheNameDoesNotExist) {
  eng::testing::TestWorld world;
  Asset::ResetForTests();
  // The name matches but the class does not. Existence is decided by both, so the same entry
  // exists for ShippedAsset and not for Asset.
  world->dataAssets().Register<ShippedAsset>("Asset", [](ShippedAsset& a) { a.value = 3; });
  EXPECT_FALSE(Asset::EngineObjectExists());
  EXPECT_FALSE(vexa::DataAssetHelper::EngineObjectExists<Asset>("Asset"));
  EXPECT_TRUE(vexa::DataAssetHelper::EngineObjectExists<ShippedAsset>("Asset"));
  // The load agrees: no Asset there, so one is made.
  ASSERT_TRUE(Asset::Instance());
  EXPECT_TRUE(world.log().Contains("Creating Instance Asset DataAsset"));
}

TEST(DataAssetBase, PreloadLoadsOnceAndTheWriteFormLeavesTheLoadState) {
  eng::testing::TestWorld world;
  Asset::ResetForTests();
  const eng::Ref<Asset> other = world->CreateDataAsset<Asset>();
  // Written before any read: the first read still loads, over the written value.
  Asset::Instance(other);
  Asset::Preload();
  const eng::Ref<Asset> loaded = Asset::Instance();
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded, other);
  // Only Preload's load made an asset. Writing a handle through Instance logs nothing, and the
  // read after Preload reuses what was loaded.
  EXPECT_EQ(world.log().Count(eng::LogType::Message), 1u);
  // Once loaded, Preload does nothing and a written value is what reads return.
  Asset::Preload();
  EXPECT_EQ(Asset::Instance(), loaded);
  Asset::Instance(other);
  EXPECT_EQ(Asset::Instance(), other);
  Asset::Preload();
  EXPECT_EQ(Asset::Instance(), other);
  EXPECT_EQ(world.log().Count(eng::LogType::Message), 1u);
}
