/*
 * Exercises the static instance that BuildSettings gets from vexa::CatalogDataAsset, along with
 * the catalogue awaiter and the asset bundle lookup. The fixture registers one asset in the test
 * world's catalogue; a test then scripts how the load ends, starts it through Preload or Load, and
 * checks the instance afterwards. Because that instance is static, it belongs to the type and not
 * to a world, so it has to be reset around each test. The catalogue's list of loads shows whether
 * a call went to the catalogue or reused the instance already set.
 */
#include <gtest/gtest.h>

#include "catalog-extension/AssetBundleExtension.h"
#include "catalog-extension/CatalogDataAsset.h"
#include "catalog-extension/CatalogExtensions.h"
#include "engine/testing/TestWorld.h"

namespace game {

class BuildSettings : public vexa::CatalogDataAsset<BuildSettings> {
 public:
  int level = 0;
  // The described name is also the catalogue address: Address() returns this text, and the fixture
  // registers the asset under it, so the two must change together.
  static void DescribeType(eng::meta::Describer<BuildSettings>& d) { d.Name("Game.BuildSettings"); }
};

class OtherAsset : public eng::DataAsset {};

}  // namespace game

namespace {

using eng::LogType;
using game::BuildSettings;

constexpr const char* kMustPreload = "Game.BuildSettings - Catalog Data Assets must preload!!!!";

class CatalogDataAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSettings::ResetForTests();
    // The factory sets level to 3 while the field defaults to 0, so reading 3 proves that an asset
    // came from the catalogue and not from CreateDataAsset.
    catalog.Register<BuildSettings>("Game.BuildSettings", {"preload"}, [](BuildSettings& s) { s.level = 3; });
  }
  void TearDown() override { BuildSettings::ResetForTests(); }

  eng::testing::TestWorld world;
  // Bound from world while the fixture is constructed, so it has to stay declared after world.
  eng::AssetCatalog& catalog = eng::AssetCatalog::Of(world.world());
};

TEST_F(CatalogDataAssetTest, InstanceBeforeALoadLogsOnEveryRead) {
  EXPECT_EQ(BuildSettings::Address(), "Game.BuildSettings");
  EXPECT_FALSE(BuildSettings::Instance());
  EXPECT_FALSE(BuildSettings::Instance());
  EXPECT_FALSE(BuildSettings::IsInitialized());
  const auto errors = world.log().Texts(LogType::Error);
  // Two errors for the two Instance() calls: the message repeats on each read, while Address() and
  // IsInitialized() log nothing.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], kMustPreload);
}

TEST_F(CatalogDataAssetTest, PreloadByFullTypeNameKeepsTheResult) {
  struct Case {
    eng::CatalogOutcome outcome;
    bool loaded;
  };
  const Case cases[] = {
      {eng::CatalogOutcome::Succeed(2), true},
      {eng::CatalogOutcome::Fail(2, "offline"), false},
  };
  // Both outcomes need two frames and both leave the task completed successfully; a failed load
  // shows only in IsInitialized() staying false.
  for (const Case& c : cases) {
    BuildSettings::ResetForTests();
    catalog.Script("Game.BuildSettings", c.outcome);
    auto loader = world->CreateDataAsset<BuildSettings>();
    auto task = loader->Preload();
    EXPECT_FALSE(task.IsCompleted());
    world.Frames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(BuildSettings::IsInitialized(), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(BuildSettings::Instance()->level, 3);
    }
  }
  // One entry for each case: the failed load was requested too.
  EXPECT_EQ(catalog.loads(), (std::vector<std::string>{"Game.BuildSettings", "Game.BuildSettings"}));
}

TEST_F(CatalogDataAssetTest, PreloadWithAnInstance) {
  auto loader = world->CreateDataAsset<BuildSettings>();
  auto given = world->CreateDataAsset<BuildSettings>();
  // This overload takes the instance directly, so it is set without a frame being stepped.
  loader->Preload(eng::Ref<eng::Object>(given));
  EXPECT_EQ(BuildSettings::Instance(), given);
  auto other = world->CreateDataAsset<game::OtherAsset>();
  // The cast fails before the static is touched, which is why the earlier instance is still there
  // on the next check.
  EXPECT_THROW(loader->Preload(eng::Ref<eng::Object>(other)), eng::InvalidCast);
  EXPECT_EQ(BuildSettings::Instance(), given);
  // An empty reference is accepted and clears the instance.
  loader->Preload(eng::Ref<eng::Object>());
  EXPECT_FALSE(BuildSettings::IsInitialized());
}

TEST_F(CatalogDataAssetTest, LoadBlocksAndSkipsWhenTheInstanceIsSet) {
  catalog.Script("Game.BuildSettings", eng::CatalogOutcome::Succeed(30));
  eng::Ref<BuildSettings> finished;
  // The load is scripted to take 30 and no frame is stepped here, so finished can be set only if
  // Load itself waits for the end.
  BuildSettings::Load([&](eng::Ref<BuildSettings> s) { finished = s; });
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->level, 3);
  EXPECT_EQ(catalog.loads().size(), 1u);

  // Already set: nothing is loaded, onFinish gets the existing instance.
  auto given = world->CreateDataAsset<BuildSettings>();
  BuildSettings::ResetForTests();
  eng::Ref<eng::Object> asObject(given);
  // The loader is a throwaway object: Preload stores into the static of the type, so any
  // BuildSettings can do it.
  world->CreateDataAsset<BuildSettings>()->Preload(asObject);
  BuildSettings::Load([&](eng::Ref<BuildSettings> s) { finished = s; });
  EXPECT_EQ(finished, given);
  EXPECT_EQ(catalog.loads().size(), 1u);

  // A destroyed instance counts as none: loaded again.
  eng::Object::DestroyImmediate(given.get());
  BuildSettings::Load();
  EXPECT_EQ(catalog.loads().size(), 2u);
  EXPECT_TRUE(BuildSettings::IsInitialized());
}

TEST_F(CatalogDataAssetTest, LoadThatFailsGivesNoneAndOneThatNeverEndsRaises) {
  catalog.Script("Game.BuildSettings", eng::CatalogOutcome::Fail(3, "gone"));
  bool called = false;
  BuildSettings::Load([&](eng::Ref<BuildSettings> s) {
    // Without this flag a callback that never ran would pass unnoticed, because the check on s
    // would simply not be executed.
    called = true;
    EXPECT_FALSE(s);
  });
  EXPECT_TRUE(called);

  catalog.Script("Game.BuildSettings", eng::CatalogOutcome::Never());
  // A load without an end must not hang the caller: the wait gives up with an exception.
  EXPECT_THROW(BuildSettings::Load(), eng::TimeoutError);
}

TEST_F(CatalogDataAssetTest, AwaiterIsDonePendingOrFailed) {
  catalog.Script("Game.BuildSettings", eng::CatalogOutcome::Succeed(0));
  auto done = catalog.LoadAssetAsync<BuildSettings>("Game.BuildSettings");
  EXPECT_TRUE(vexa::CatalogExtensions::GetAwaiter(done).IsCompletedSuccessfully());

  catalog.Script("Game.BuildSettings", eng::CatalogOutcome::Succeed(2));
  auto pending = catalog.LoadAssetAsync<BuildSettings>("Game.BuildSettings");
  // The awaiter also takes the untyped handle; the task still follows the same load, pending after
  // one frame and done after the second.
  eng::CatalogHandle<> untyped = pending;
  auto pendingTask = vexa::CatalogExtensions::GetAwaiter(untyped);
  EXPECT_FALSE(pendingTask.IsCompleted());
  world.Frame();
  EXPECT_FALSE(pendingTask.IsCompleted());
  world.Frame();
  EXPECT_TRUE(pendingTask.IsCompletedSuccessfully());

  auto failed = catalog.LoadAssetAsync<BuildSettings>("Nowhere");
  auto failedTask = vexa::CatalogExtensions::GetAwaiter(failed);
  world.Frame();
  // No asset is registered under this address, yet the task itself does not fail: the caller has
  // to look at Result() to notice.
  EXPECT_TRUE(failedTask.IsCompletedSuccessfully());
  EXPECT_FALSE(failed.Result());
}

TEST_F(CatalogDataAssetTest, AssetBundleLoadsByNameOrClassName) {
  auto settings = world->CreateDataAsset<BuildSettings>();
  settings->SetName("BuildSettings");
  auto other = world->CreateDataAsset<game::OtherAsset>();
  other->SetName("Special");
  eng::AssetBundle bundle;
  bundle.Add(settings);
  bundle.Add(other);
  EXPECT_EQ(vexa::AssetBundleExtension::Load<BuildSettings>(bundle), settings);
  EXPECT_EQ(vexa::AssetBundleExtension::Load<game::OtherAsset>(bundle, "Special"), other);
  // Without a name the class name is searched for, and this object is called Special, so nothing
  // is found; BuildSettings above is found because its object bears its class name.
  EXPECT_FALSE(vexa::AssetBundleExtension::Load<game::OtherAsset>(bundle));
  // The name exists in the bundle but on another type, so a match needs both.
  EXPECT_FALSE(vexa::AssetBundleExtension::Load<BuildSettings>(bundle, "Special"));
}

}  // namespace
