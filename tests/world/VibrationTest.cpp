/*
 * Checks which Java calls a vibration leads to, depending on the API level, the device's abilities
 * and the on/off switch. VibrationManager holds the switch and passes requests to its engine, and
 * Vibration turns them into calls on the bridge. The tests script a device, make requests and
 * compare the bridge's log as plain text. Vibration reads the device once and keeps the result in
 * static fields, so a new device counts only after a reset and before Initialize. The last test
 * covers the simpler engine, which uses the handheld vibration instead of the bridge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/Handheld.h"
#include "engine/services/JavaBridge.h"
#include "tests/world/WorldFixture.h"
#include "world/HandeldVibrationEngine.h"
#include "world/Vibration.h"
#include "world/VibrationManager.h"

namespace {

using game::VibrationManager;
using game::VibrationEngine::Vibration;

// Differs from 255 and from the amplitudes requested in the one-shot table, so a result of 100
// there can only come from the device's default.
constexpr int kDefaultAmplitude = 100;

class VibrationTest : public game::testing::WorldFixture {
 protected:
  eng::JavaBridge& java() { return eng::JavaBridge::Of(world.world()); }
  // Installs the engine on a device of this kind, switched on, with the bridge log cleared.
  void Start(int apiLevel, bool amplitudeControl = true, bool hasVibrator = true) {
    // The order matters: the reset makes Initialize read the device again, the device must be
    // scripted before that, and the log is cleared last so that neither the reading nor the
    // switching on appears in Calls.
    game::testing::ResetWorldStatics();
    java().ScriptDevice({.apiLevel = apiLevel,
                         .hasVibrator = hasVibrator,
                         .hasAmplitudeControl = amplitudeControl,
                         .defaultAmplitude = kDefaultAmplitude});
    VibrationManager::Initialize();
    VibrationManager::IsEnabled(true);
    java().ClearCalls();
  }
  // The calls since Start, without the object ids.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    using K = eng::JavaCall::Kind;
    for (const auto& c : java().calls()) {
      // Class lookups and static field reads are written by name alone, other calls as a name with
      // their arguments in brackets.
      if (c.kind == K::FindClass) {
        out.push_back("class " + c.className);
        continue;
      }
      if (c.kind == K::GetStaticIntField || c.kind == K::GetStaticObjectField) {
        out.push_back(c.member);
        continue;
      }
      std::string line = c.member + "(";
      for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + Plain(c.args[i]);
      out.push_back(line + ")");
    }
    return out;
  }
  // Cuts an argument at its '#', so an object is compared by its class name. Arguments without a
  // '#' stay as they are.
  static std::string Plain(const std::string& arg) {
    const auto hash = arg.find('#');
    return hash == std::string::npos ? arg : arg.substr(0, hash);
  }
};

TEST_F(VibrationTest, OneShotStrengthByAmplitudeDeviceAndApiLevel) {
  // Negative amplitudes mean full strength and 0 means the device's default, with or without
  // amplitude control. From 1 to 255 the value is used as it is if the device can control it,
  // otherwise it becomes 255. A value of 256 is cut to 255.
  struct Case {
    int amplitude;
    int withControl;     // the strength asked of a device with amplitude control
    int withoutControl;  // ... and of one without
  } cases[] = {{-2, 255, 255},  {-1, 255, 255}, {0, kDefaultAmplitude, kDefaultAmplitude},
               {1, 1, 255},     {60, 60, 255},  {254, 254, 255},
               {255, 255, 255}, {256, 255, 255}};
  for (const Case& c : cases) {
    for (bool control : {true, false}) {
      SCOPED_TRACE(std::to_string(c.amplitude) + (control ? " with" : " without") + " amplitude control");
      Start(26, control);
      VibrationManager::Vibrate(200, c.amplitude);
      const std::vector<std::string> calls = Calls();
      // Guards the index size() - 2 below. What is called between the first call and the last two
      // is left open.
      ASSERT_GE(calls.size(), 3u);
      EXPECT_EQ(calls.front(), "hasVibrator()");
      EXPECT_EQ(calls[calls.size() - 2],
                "createOneShot(200L, " + std::to_string(control ? c.withControl : c.withoutControl) + ")");
      EXPECT_EQ(calls.back(), "vibrate(android.os.VibrationEffect)");
      // Below API level 26 no effect object is created, so the amplitude is dropped and just the
      // duration is passed on.
      Start(25, control);
      VibrationManager::Vibrate(200, c.amplitude);
      EXPECT_EQ(Calls(), (std::vector<std::string>{"hasVibrator()", "vibrate(200L)"}));
    }
  }
}

TEST_F(VibrationTest, PatternAmplitudesAreClampedOrDropped) {
  const std::vector<int64_t> pattern{0, 100, 50, 100};
  // Amplitudes are brought into 1 to 255: 0 and -5 become 1, 300 becomes 255 and 128 stays. They
  // are left out altogether if the device cannot control them, if their number differs from the
  // four timings, as with {40}, or below API level 26. The final 1 is the repeat index and is
  // passed on in each case.
  struct Case {
    int apiLevel;
    bool control;
    std::vector<int32_t> amplitudes;
    std::string call;
  } cases[] = {
      {26, true, {0, 300, -5, 128}, "createWaveform(long[0L, 100L, 50L, 100L], int[1, 255, 1, 128], 1)"},
      {26, false, {0, 300, -5, 128}, "createWaveform(long[0L, 100L, 50L, 100L], 1)"},
      {26, true, {40}, "createWaveform(long[0L, 100L, 50L, 100L], 1)"},
      {26, true, {}, "createWaveform(long[0L, 100L, 50L, 100L], 1)"},
      {25, true, {0, 300, -5, 128}, "vibrate(long[0L, 100L, 50L, 100L], 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call + " " + std::to_string(c.amplitudes.size()));
    Start(c.apiLevel, c.control);
    VibrationManager::Vibrate(pattern, c.amplitudes, 1);
    const std::vector<std::string> calls = Calls();
    // Searched for anywhere in the list, because the calls around it differ with the API level and
    // the device.
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end()) << ::testing::PrintToString(calls);
  }
}

TEST_F(VibrationTest, TheShieldPatternKeepsAFaintVibrationUntilCancelled) {
  Start(30);
  // The first step lasts 0 ms and the second 20 seconds. The second's amplitude of 0 is raised to
  // 1, the weakest strength, so the motor keeps running. Repeating from index 0 makes the pattern
  // loop until Cancel.
  VibrationManager::Vibrate({0, 20000}, {40, 0}, 0);
  VibrationManager::Cancel();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hasVibrator()", "hasAmplitudeControl()",
                                               "createWaveform(long[0L, 20000L], int[40, 1], 0)",
                                               "vibrate(android.os.VibrationEffect)", "cancel()"}));
}

TEST_F(VibrationTest, SwitchedOffNothingReachesTheEngineAndSwitchingOffCancels) {
  Start(30);
  VibrationManager::IsEnabled(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"cancel()"}));
  java().ClearCalls();
  VibrationManager::Vibrate(200, 60);
  VibrationManager::Vibrate({0, 20000}, {40, 0}, 0);
  // Even Cancel stays silent here, since switching off has already sent the one that was needed.
  VibrationManager::Cancel();
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(VibrationManager::IsEnabled());
  // Without an engine every call is silent.
  VibrationManager::ResetForTests();
  VibrationManager::IsEnabled(true);
  VibrationManager::Vibrate(200, 60);
  VibrationManager::IsEnabled(false);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(VibrationTest, ADeviceWithoutVibratorDoesNothingAndLogsNothing) {
  Start(30, true, false);
  VibrationManager::Vibrate(200, 60);
  VibrationManager::Vibrate({0, 20000}, {40, 0}, 0);
  // One question per request, and nothing after the answer no.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hasVibrator()", "hasVibrator()"}));
  EXPECT_TRUE(world.log().AllTexts().empty());
}

TEST_F(VibrationTest, InitializeReadsTheDeviceOnce) {
  const std::string kVersion = std::string("class ") + eng::kBuildVersionClass;
  const std::string kPlayer = std::string("class ") + eng::kPlayerActivityClass;
  const std::string kEffect = std::string("class ") + eng::kVibrationEffectClass;
  // The API level decides how much is read: 25 stops at the vibrator service, 26 adds the default
  // amplitude, and 29 also adds the four effect constants.
  struct Case {
    int apiLevel;
    int defaultAmplitude;
    std::vector<std::string> calls;
  } cases[] = {
      {25, 100, {kVersion, "SDK_INT", kPlayer, "currentActivity", "getSystemService(vibrator)"}},
      {26,
       -1,
       {kVersion, "SDK_INT", kPlayer, "currentActivity", "getSystemService(vibrator)", kEffect,
        "DEFAULT_AMPLITUDE"}},
      {29,
       300,
       {kVersion, "SDK_INT", kPlayer, "currentActivity", "getSystemService(vibrator)", kEffect,
        "DEFAULT_AMPLITUDE", "EFFECT_CLICK", "EFFECT_DOUBLE_CLICK", "EFFECT_HEAVY_CLICK", "EFFECT_TICK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apiLevel);
    // Without this the static state of the previous case would count as initialized, and the new
    // device would not be read.
    game::testing::ResetWorldStatics();
    java().ClearCalls();
    java().ScriptDevice({.apiLevel = c.apiLevel,
                         .hasVibrator = true,
                         .hasAmplitudeControl = true,
                         .defaultAmplitude = c.defaultAmplitude});
    VibrationManager::Initialize();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Vibration::ApiLevel, c.apiLevel);
    EXPECT_TRUE(Vibration::isInitialized);
    EXPECT_EQ(Vibration::vibrator.className, eng::kVibratorClass);
    // The device's default is forced into 1 to 255, so -1 becomes 1 and 300 becomes 255. Below 26
    // it is not read and stays at 255.
    EXPECT_EQ(Vibration::defaultAmplitude, c.apiLevel >= 26 ? std::clamp(c.defaultAmplitude, 1, 255) : 255);
    java().ClearCalls();
    // A second Initialize must find the work done and ask the device nothing.
    VibrationManager::engine->Initialize();
    EXPECT_TRUE(Calls().empty());
  }
  // Holds because the last case has API level 29, where the effect constants are read.
  EXPECT_EQ(Vibration::EFFECT_HEAVY_CLICK, 5);
}

TEST_F(VibrationTest, AnEngineNotYetInitializedInitializesOnItsFirstVibration) {
  Vibration engine;
  engine.Cancel();  // not initialized: nothing
  EXPECT_TRUE(java().calls().empty());
  // Used directly, without VibrationManager, so the engine itself has to set up its static state
  // before it vibrates.
  engine.Vibrate(200, 60);
  EXPECT_TRUE(Vibration::isInitialized);
  EXPECT_EQ(Calls().back(), "vibrate(android.os.VibrationEffect)");
}

TEST(HandeldVibrationEngine, EveryVibrationIsThePlainDefaultOne) {
  eng::testing::TestWorld world;
  game::HandeldVibrationEngine engine;
  engine.Initialize();
  engine.Vibrate(200, 60);
  // This engine ignores duration, strength and pattern, so each of the two requests counts as one
  // vibration. Cancel adds nothing.
  engine.Vibrate({0, 20000}, {40, 0}, 0);
  engine.Cancel();
  EXPECT_EQ(eng::HandheldDevice::Of(world.world()).vibrations(), 2);
  EXPECT_TRUE(eng::JavaBridge::Of(world.world()).calls().empty());
}

}  // namespace
