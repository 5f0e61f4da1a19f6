/*
 * Checks the Android helpers against a simulated world, so no device is needed. The back key tests
 * share a fixture that installs the key watcher, then drive scripted key input frame by frame and
 * count the raised events. The other tests compare version texts, the recorded Java bridge calls,
 * and the defaults and validity rules of the settings assets. The checker and the helper keep
 * static state, so their tests reset it before and after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android_package/AndroidExtensions.h"
#include "android_package/AndroidHelper.h"
#include "android_package/AndroidInputChecker.h"
#include "android_package/AndroidSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/World.h"
#include "engine/services/JavaBridge.h"
#include "engine/testing/TestWorld.h"

namespace {

// The tests' listeners capture the fixture and hang on a static event, so TearDown must drop them
// before the fixture is destroyed. The world is a member, so it exists before SetUp installs the
// watcher.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::AndroidInputChecker::ResetForTests();
    vexa::AndroidInputProxy::InitializePlugin();
  }
  void TearDown() override { vexa::AndroidInputChecker::ResetForTests(); }
  eng::InputState& input() { return world->platform().input(); }

  eng::testing::TestWorld world;
  int presses = 0;
};

// The event follows the held state, not the key's first press: three held frames give three
// presses, and the two frames after the release add none.
TEST_F(BackKeyTest, RaisesInEveryFrameWhileHeld) {
  vexa::AndroidInputChecker::OnBackButtonPressed += [this] { ++presses; };
  world.Frame();
  input().PressKey(eng::KeyCode::Escape);
  world.Frames(3);
  EXPECT_EQ(presses, 3);
  input().ReleaseKey(eng::KeyCode::Escape);
  world.Frames(2);
  EXPECT_EQ(presses, 3);
}

// The key is pressed while the keyboard is absent, so both the event and the direct query must
// stay silent.
TEST_F(BackKeyTest, NoKeyboardMeansNoBackKey) {
  vexa::AndroidInputChecker::OnBackButtonPressed += [this] { ++presses; };
  input().SetKeyboardPresent(false);
  input().PressKey(eng::KeyCode::Escape);
  world.Frames(2);
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(vexa::AndroidInputChecker::IsBackButtonPressed());
}

TEST_F(BackKeyTest, WithoutAListenerNothingHappensAndTheWatcherSurvivesSceneLoads) {
  input().PressKey(eng::KeyCode::Escape);
  world.Frames(2);  // no listener: nothing to raise, nothing thrown
  world.RegisterScene("Next", [](eng::SceneBuilder&) {});
  world->LoadScene("Next");
  world.Frames(2);
  // Counted by object name: exactly one means the scene load neither destroyed the watcher nor
  // made a second.
  int watchers = 0;
  for (const auto& object : world->Objects(true)) {
    if (object->name() == "AndroidInputChecker") {
      ++watchers;
      EXPECT_TRUE(object->GetComponent<vexa::AndroidInputChecker>());
    }
  }
  EXPECT_EQ(watchers, 1);
}

// The cut is at the last dot, with empty parts kept: "1..2" gives "1." and "1." gives "1". Text
// without a dot gives an empty version.
TEST(AndroidExtensions, VersionNumberDropsTheLastPart) {
  struct Case {
    const char* id;
    const char* version;
  } cases[] = {{"1.2.3.45", "1.2.3"}, {"7", ""}, {"2.0", "2"}, {"", ""}, {"1..2", "1."}, {"1.", "1"}};
  for (const Case& c : cases)
    EXPECT_EQ(vexa::AndroidExtensions::GetVersionNumberFromBuildID(c.id), c.version) << c.id;
}

TEST(AndroidHelper, DialogCallsGoOverTheBridgeWithHandlesLookedUpOnce) {
  eng::testing::TestWorld world;
  vexa::AndroidHelper::ResetForTests();
  vexa::AndroidHelper::NativeDialog_SetCallbackNames("Dialogs", "OnChoice");
  vexa::AndroidHelper::NativeDialog_Show("Quit?", "Leave the game", "Yes", "No", "Later");
  EXPECT_TRUE(vexa::AndroidHelper::Activity());
  EXPECT_TRUE(vexa::AndroidHelper::Activity());
  using K = eng::JavaCall::Kind;
  // The list is compared whole, so order and count matter: two dialog calls share one FindClass,
  // and two Activity calls share one field read.
  const std::vector<eng::JavaCall> expected{
      {K::FindClass, "com.vaskord.android.NativeDialog", "", {}},
      {K::CallStatic, "com.vaskord.android.NativeDialog", "SetCallbackNames", {"Dialogs", "OnChoice"}},
      {K::CallStatic,
       "com.vaskord.android.NativeDialog",
       "Show",
       {"Quit?", "Leave the game", "Yes", "No", "Later"}},
      {K::FindClass, eng::kPlayerActivityClass, "", {}},
      {K::GetStaticObjectField, eng::kPlayerActivityClass, "currentActivity", {}},
  };
  EXPECT_EQ(eng::JavaBridge::Of(world.world()).calls(), expected);
  vexa::AndroidHelper::ResetForTests();
}

TEST(AndroidSettings, DefaultsAndValidity) {
  eng::testing::TestWorld world;
  auto build = world->CreateDataAsset<vexa::AndroidBuildSetting>();
  EXPECT_EQ(build->MinSdkVersion, vexa::Android::AndroidSdkVersions::AndroidApiLevel23);
  EXPECT_EQ(build->TargetSdkVersion, vexa::Android::AndroidSdkVersions::AndroidApiLevelAuto);
  EXPECT_TRUE(build->IsValid());
  // Every one of the 32 bits is set, so All covers any architecture flag.
  EXPECT_EQ(static_cast<uint32_t>(vexa::Android::ArchitectureType::All), 4294967295u);

  auto dependencies = world->CreateDataAsset<vexa::AndroidDependencySetting>();
  dependencies->Dependencies.push_back({"lib", "guid", true});
  dependencies->OnSwitchConfig(true);
  dependencies->OnSwitchConfig(false);
  EXPECT_TRUE(dependencies->IsValid());

  auto keystore = world->CreateDataAsset<vexa::AndroidKeystoreSetting>();
  EXPECT_FALSE(keystore->IsValid());
  EXPECT_TRUE(keystore->KeyStorePass.empty() && keystore->KeyAliasPass.empty() &&
              keystore->EncryptionKey.empty());
  // A path alone is not enough; the asset becomes valid only when the alias is set too.
  keystore->KeyPath = "release.keystore";
  EXPECT_FALSE(keystore->IsValid());
  keystore->KeyAlias = "duze";
  EXPECT_TRUE(keystore->IsValid());
}

}  // namespace
