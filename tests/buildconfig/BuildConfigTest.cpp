/*
 * Tests the one-time load of preloaded settings, the command line parser and the build information
 * drawn from it, the validity rules of the settings assets, and a component that removes its
 * object outside development builds. The loader tests use an asset catalog whose outcomes can be
 * scripted, and step frames by hand so that a load can be observed while it is still pending.
 * Setting instances, the loader's run and the argument list are static, so the fixtures reset them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "buildconfig/BuildConfigLoader.h"
#include "buildconfig/BuildInformationData.h"
#include "buildconfig/BuildSettings.h"
#include "buildconfig/CommandLineArgParser.h"
#include "buildconfig/DestroyInNonDevelopmentBuild.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/services/AssetCatalog.h"
#include "engine/testing/TestWorld.h"
#include "engine/time/DateClock.h"
#include "engine/time/DateTime.h"

namespace {

// One log for both hooks, in the order they ran. The loader fixture empties it before each test.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A preloaded setting that records its finishing hook and what it saw of the other's instance.
class FirstSetting : public vexa::CatalogDataAsset<FirstSetting> {
 public:
  int value = 0;
  // Static because the instance is made during the load, so a test has no object to set it on
  // beforehand.
  static inline bool throwOnFinish = false;
  // Defined below SecondSetting, since its body needs that class to be complete.
  void OnLoadFinished() override;
  static void DescribeType(eng::meta::Describer<FirstSetting>& d) { d.Name("Test.FirstSetting"); }
};
// Counterpart of FirstSetting. Each hook logs whether the other's instance is set, so two "yes"
// entries are possible only if both instances were set before either hook ran. Setting and
// finishing one asset at a time would log "no" for the first.
class SecondSetting : public vexa::CatalogDataAsset<SecondSetting> {
 public:
  void OnLoadFinished() override {
    Events().push_back("second finished, first set: " +
                       std::string(FirstSetting::IsInitialized() ? "yes" : "no"));
  }
  static void DescribeType(eng::meta::Describer<SecondSetting>& d) { d.Name("Test.SecondSetting"); }
};
void FirstSetting::OnLoadFinished() {
  Events().push_back("first finished, second set: " +
                     std::string(SecondSetting::IsInitialized() ? "yes" : "no"));
  // Thrown after the event is logged, so the log shows that the hook was reached.
  if (throwOnFinish) throw eng::InvalidOperation("hook failed");
}

class BuildConfigLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    FirstSetting::ResetForTests();
    SecondSetting::ResetForTests();
    FirstSetting::throwOnFinish = false;
    // Puts the loader back to its unstarted state, so the first InitializeAsync of a test begins a
    // load instead of returning an earlier result.
    vexa::BuildConfigLoader::EditorInit();
  }
  void TearDown() override {
    FirstSetting::ResetForTests();
    SecondSetting::ResetForTests();
    vexa::BuildConfigLoader::EditorInit();
  }
  // Not part of SetUp, because one test needs a catalog without preload assets. The value 7 lets a
  // test tell the configured asset from a default one, whose value is 0.
  void RegisterBoth() {
    catalog.Register<FirstSetting>("Test.FirstSetting", {"preload"}, [](FirstSetting& s) { s.value = 7; });
    catalog.Register<SecondSetting>("Test.SecondSetting", {"preload"});
  }

  // Must stay above catalog: members are initialised in declaration order, and catalog is looked
  // up from this world.
  eng::testing::TestWorld world;
  eng::AssetCatalog& catalog = eng::AssetCatalog::Of(world.world());
};

TEST_F(BuildConfigLoaderTest, ConcurrentCallersShareOneLoadAndEveryInstanceIsSetBeforeAnyHook) {
  RegisterBoth();
  // Both calls come before any frame is stepped, so the second one meets a load that is still
  // pending.
  auto first = vexa::BuildConfigLoader::InitializeAsync();
  auto second = vexa::BuildConfigLoader::InitializeAsync();
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  world.Frames(2);
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  // Loads are logged by label, so two callers and two assets still make a single entry.
  EXPECT_EQ(catalog.loads(), std::vector<std::string>{"preload"});
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"first finished, second set: yes", "second finished, first set: yes"}));
  EXPECT_EQ(FirstSetting::Instance()->value, 7);

  // No frame is stepped after this call: once the load has succeeded, the task comes back already
  // completed and the catalog is not asked again.
  auto later = vexa::BuildConfigLoader::InitializeAsync();
  EXPECT_TRUE(later.IsCompletedSuccessfully());
  EXPECT_EQ(catalog.loads().size(), 1u);
}

// A label that matches nothing counts as success, neither a fault nor a task that stays pending.
TEST_F(BuildConfigLoaderTest, NoPreloadAssetsCompletes) {
  auto task = vexa::BuildConfigLoader::InitializeAsync();
  world.Frames(2);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// Runs the same sequence for a failure in the load and for one in a finishing hook: fault,
// repeated fault, reset, success.
TEST_F(BuildConfigLoaderTest, AFailureReachesEveryWaitingAndLaterCaller) {
  struct Case {
    const char* name;
    bool failLoad;
    bool throwHook;
  } cases[] = {{"failing load", true, false}, {"throwing hook", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case keeps registrations and scripted outcomes from leaking into
    // the next one. The fixture's world is not used here.
    eng::testing::TestWorld local;
    auto& localCatalog = eng::AssetCatalog::Of(local.world());
    localCatalog.Register<FirstSetting>("Test.FirstSetting", {"preload"});
    if (c.failLoad) localCatalog.Script("preload", eng::CatalogOutcome::Fail(1, "offline"));
    FirstSetting::throwOnFinish = c.throwHook;
    vexa::BuildConfigLoader::EditorInit();
    auto first = vexa::BuildConfigLoader::InitializeAsync();
    auto waiting = vexa::BuildConfigLoader::InitializeAsync();
    local.Frames(2);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(waiting.IsFaulted());
    // Checked without stepping a frame: the failure is kept and handed to later callers, not
    // retried.
    EXPECT_TRUE(vexa::BuildConfigLoader::InitializeAsync().IsFaulted());
    // EditorInit forgets the failed run: the next call loads again.
    vexa::BuildConfigLoader::EditorInit();
    // Both causes are cleared whichever case is running: the flag for the throwing hook, the
    // scripted success for the failing load.
    FirstSetting::throwOnFinish = false;
    localCatalog.Script("preload", eng::CatalogOutcome::Succeed(1));
    auto again = vexa::BuildConfigLoader::InitializeAsync();
    local.Frames(2);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    // The successful retry set the instance, so it is cleared before the next case.
    FirstSetting::ResetForTests();
  }
}

// The parser's arguments are static, so they are reset on both sides of each test. The world
// supplies the platform that the arguments and build information are read from.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { vexa::CommandLineArgParser::ResetForTests(); }
  void TearDown() override { vexa::CommandLineArgParser::ResetForTests(); }
  eng::testing::TestWorld world;
};

TEST_F(CommandLineTest, KeysAndValues) {
  vexa::CommandLineArgParser::SetArgs(
      {"duze", "-level", "42", "-space", " 42", "-neg", "-7", "-bad", "4x", "-big", "99999999999", "-last"});
  struct Case {
    const char* key;
    // An empty value means that the call must throw, and overflow then selects which exception is
    // expected.
    std::optional<int> value;  // none: raises
    bool overflow;
  } cases[] = {{"-level", 42, false}, {"-space", 42, false}, {"-neg", -7, false}, {"-missing", -1, false},
               {"-last", -1, false},  {"-bad", {}, false},   {"-big", {}, true}};
  // A key that is absent and a key with nothing after it both give -1, so the number alone does
  // not tell them from a real -1. A leading space is accepted, "4x" is a format error, and
  // 99999999999 is well formed but above the int limit of 2147483647.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.value) {
      EXPECT_EQ(vexa::CommandLineArgParser::GetIntKey(c.key), *c.value);
    } else if (c.overflow) {
      EXPECT_THROW((void)vexa::CommandLineArgParser::GetIntKey(c.key), eng::Overflow);
    } else {
      EXPECT_THROW((void)vexa::CommandLineArgParser::GetIntKey(c.key), eng::FormatError);
    }
  }
  EXPECT_EQ(vexa::CommandLineArgParser::GetStringKey("-level"), "42");
  EXPECT_EQ(vexa::CommandLineArgParser::GetStringKey("-last"), std::nullopt);
  EXPECT_EQ(vexa::CommandLineArgParser::GetStringKey("-missing", "x"), "x");
  // A key without a value still counts as present, although its string value is none.
  EXPECT_TRUE(vexa::CommandLineArgParser::HasKey("-last"));
  // Keys are matched by case: "-level" is at index 1, but "-LEVEL" is not found and gives -1.
  EXPECT_EQ(vexa::CommandLineArgParser::FindKeyIndex("-LEVEL"), -1);
}

TEST_F(CommandLineTest, ArgumentsComeFromTheEngineOnceAndCanBeExtended) {
  // Set before the first call to Args. An empty platform list gives a list of one entry, not an
  // empty one.
  world->platform().application().SetCommandLineArgs({});
  EXPECT_EQ(vexa::CommandLineArgParser::Args(), std::vector<std::string>{""});
  // Appending keeps the list already taken from the platform, while SetArgs below replaces the
  // whole of it.
  vexa::CommandLineArgParser::AppendArgs({"-append"});
  EXPECT_EQ(vexa::CommandLineArgParser::Args(), (std::vector<std::string>{"", "-append"}));
  vexa::CommandLineArgParser::SetArgs({"a"});
  EXPECT_EQ(vexa::CommandLineArgParser::Args(), std::vector<std::string>{"a"});
}

TEST_F(CommandLineTest, BuildInformationFromTheCommandLineAndClock) {
  vexa::CommandLineArgParser::SetArgs({"-outputFile", "a.txt", "-append"});
  // The clock is not passed to the data object, so it has to be in place before that object is
  // constructed.
  eng::ManualDateClock clock(eng::DateTime(2026, 3, 1, 22, 30, 0, eng::DateTimeKind::Utc));
  auto& app = world->platform().application();
  app.SetOperatingSystem("Test OS 1");
  app.SetMachineName("bench-7");
  vexa::BuildInformationData info;
  // Two hours ahead of the clock: 22:30 on 1 March becomes 00:30 on 2 March. Crossing midnight
  // makes the date part depend on the shift as well, and the kind stays Utc.
  const eng::DateTime expected(2026, 3, 2, 0, 30, 0, eng::DateTimeKind::Utc);
  EXPECT_EQ(info.Tick, expected.Ticks());
  EXPECT_EQ(info.Time, expected.ToString("D") + " " + expected.ToString("T"));
  EXPECT_EQ(info.OSVersion, "Test OS 1");
  EXPECT_EQ(info.MachineName, "bench-7");
  info.ParseCommandLine();
  EXPECT_EQ(info.OutputFile, "a.txt");
  EXPECT_TRUE(info.Append);
  EXPECT_EQ(info.ReleaseType, std::nullopt);
  EXPECT_EQ(info.PipelineNumber, std::nullopt);

  // Parses again into the same object. "-outputFile" now comes last and has no value, so the
  // earlier "a.txt" must be replaced by none, not kept.
  vexa::CommandLineArgParser::SetArgs({"-append", "-outputFile"});
  info.ParseCommandLine();
  EXPECT_EQ(info.OutputFile, std::nullopt);
}

TEST(BuildSettings, Validity) {
  eng::testing::TestWorld world;
  auto define = world->CreateDataAsset<vexa::DefineSetting>();
  auto store = world->CreateDataAsset<vexa::StoreIdSetting>();
  auto id = world->CreateDataAsset<vexa::StoreApplicationIdentifierSetting>();
  auto version = world->CreateDataAsset<vexa::StoreVersionSetting>();
  // These four start out invalid because they need text that a new asset lacks.
  EXPECT_FALSE(define->IsValid());
  EXPECT_FALSE(store->IsValid());
  EXPECT_FALSE(id->IsValid());
  EXPECT_FALSE(version->IsValid());
  define->Value = "X";
  store->Value = "1";
  id->ApplicationIdentifier = "com.x";
  version->MainVersion = "1";
  // A main version alone is not enough; the sub version is needed too.
  EXPECT_FALSE(version->IsValid());
  version->SubVersion = "2";
  EXPECT_TRUE(define->IsValid() && store->IsValid() && id->IsValid() && version->IsValid());
  // These three are valid just as they are created.
  EXPECT_TRUE(world->CreateDataAsset<vexa::NativeBuildSetting>()->IsValid());
  EXPECT_TRUE(world->CreateDataAsset<vexa::ReleaseTypeSetting>()->IsValid());
  EXPECT_TRUE(world->CreateDataAsset<vexa::PhysicsLayerGeneratorSettings>()->IsValid());
}

TEST(DestroyInNonDevelopmentBuild, KeepsItsObjectOnlyInADevelopmentBuild) {
  for (bool development : {false, true}) {
    eng::testing::TestWorld world;
    // Set before the component is added, so the component sees the right build kind from the
    // start.
    world->platform().application().SetDevelopmentBuild(development);
    auto object = world->CreateObject("Debug pane");
    object->AddComponent<vexa::DestroyInNonDevelopmentBuild>();
    world.Frame();
    // The handle turns false when its object is destroyed, so after one frame it must equal the
    // development flag.
    EXPECT_EQ(static_cast<bool>(object), development);
  }
}

}  // namespace
