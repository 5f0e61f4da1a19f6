/*
 * Drives a simulated Java bridge in the way Android vibration code would: look up classes, read
 * static fields, fetch the vibrator service and call it. Return values follow a scripted device
 * description, and each call is recorded as a line of text that the tests compare in full. Objects
 * obtained from one call serve as targets or arguments of later ones, so the text also proves
 * which object was used. Calls on absent handles and the plain vibration counter are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Handheld.h"
#include "engine/services/JavaBridge.h"
#include "engine/testing/TestWorld.h"

namespace {

// Keeps the order of the calls, so a comparison with the result checks sequence as well as
// content.
std::vector<std::string> Texts(const eng::JavaBridge& java) {
  std::vector<std::string> out;
  for (const auto& c : java.calls()) out.push_back(c.Text());
  return out;
}

TEST(JavaBridge, ObjectsFromCallsAnswerInstanceCallsAsTheDeviceIsScripted) {
  eng::testing::TestWorld world;
  auto& java = eng::JavaBridge::Of(world.world());
  // The values differ from one another, so an answer taken from the wrong field would show: 25 and
  // 128 come back as static fields, the two flags as method results.
  java.ScriptDevice(
      {.apiLevel = 25, .hasVibrator = true, .hasAmplitudeControl = false, .defaultAmplitude = 128});
  const eng::JavaClass version = java.FindClass(eng::kBuildVersionClass);
  EXPECT_EQ(java.GetStaticIntField(version, "SDK_INT"), 25);
  const eng::JavaClass player = java.FindClass(eng::kPlayerActivityClass);
  const eng::JavaObject activity = java.GetStaticObjectField(player, "currentActivity");
  const eng::JavaObject vibrator = java.CallObject(activity, "getSystemService", {"vibrator"});
  EXPECT_EQ(vibrator.className, eng::kVibratorClass);
  EXPECT_TRUE(java.CallBool(vibrator, "hasVibrator"));
  EXPECT_FALSE(java.CallBool(vibrator, "hasAmplitudeControl"));
  const eng::JavaClass effects = java.FindClass(eng::kVibrationEffectClass);
  EXPECT_EQ(java.GetStaticIntField(effects, "DEFAULT_AMPLITUDE"), 128);
  // The element types matter, since the bridge records them: 64-bit values appear as long[0L,
  // 20000L] and 32-bit ones as int[40, 1], while the bare 0 is printed without a suffix.
  const eng::JavaObject effect = java.CallStaticObject(
      effects, "createWaveform", {std::vector<int64_t>{0, 20000}, std::vector<int32_t>{40, 1}, 0});
  java.Call(vibrator, "vibrate", {effect});
  // The explicit 64-bit type makes this a Java long, recorded as 200L; a plain 200 would be an
  // int.
  java.Call(vibrator, "vibrate", {int64_t{200}});
  // Numbers after # tell objects apart. They fit one count shared by classes and objects: two
  // classes, activity 3, vibrator 4, the effect class, then effect 6. An extra lookup would shift
  // those after it.
  EXPECT_EQ(Texts(java), (std::vector<std::string>{
                             "FindClass android.os.Build$VERSION",
                             "GetStaticIntField android.os.Build$VERSION.SDK_INT -> 25",
                             "FindClass com.vexa.engine.PlayerActivity",
                             "GetStaticObjectField com.vexa.engine.PlayerActivity.currentActivity -> "
                             "com.vexa.engine.PlayerActivity#3",
                             "CallObject com.vexa.engine.PlayerActivity#3.getSystemService(vibrator) -> "
                             "android.os.Vibrator#4",
                             "CallBool android.os.Vibrator#4.hasVibrator() -> true",
                             "CallBool android.os.Vibrator#4.hasAmplitudeControl() -> false",
                             "FindClass android.os.VibrationEffect",
                             "GetStaticIntField android.os.VibrationEffect.DEFAULT_AMPLITUDE -> 128",
                             "CallStaticObject android.os.VibrationEffect.createWaveform(long[0L, 20000L], "
                             "int[40, 1], 0) -> android.os.VibrationEffect#6",
                             "Call android.os.Vibrator#4.vibrate(android.os.VibrationEffect#6)",
                             "Call android.os.Vibrator#4.vibrate(200L)",
                         }));
}

TEST(JavaBridge, AbsentHandlesAreRecordedAndAnswerNothing) {
  eng::testing::TestWorld world;
  auto& java = eng::JavaBridge::Of(world.world());
  // A default-built handle stands for a Java null. Calls on it give an empty object, false or 0
  // and don't throw, so callers may chain them.
  const eng::JavaObject none;
  EXPECT_FALSE(java.CallObject(none, "getSystemService", {"vibrator"}));
  EXPECT_FALSE(java.CallBool(none, "hasVibrator"));
  EXPECT_EQ(java.GetStaticIntField(eng::JavaClass{}, "SDK_INT"), 0);
  EXPECT_FALSE(java.CallStaticObject(eng::JavaClass{}, "createOneShot", {int64_t{1}, 2}));
  java.Call(none, "cancel");
  // All five calls are recorded although none had a target. The last one's text has number 0 and
  // no class name in front of it.
  ASSERT_EQ(java.calls().size(), 5u);
  EXPECT_EQ(java.calls().back().Text(), "Call #0.cancel()");
}

TEST(Handheld, EachPlainVibrationIsCounted) {
  eng::testing::TestWorld world;
  // Takes no world as argument, so the world has to exist before the call for the vibration to be
  // counted on its device.
  eng::Handheld::Vibrate();
  eng::Handheld::Vibrate();
  EXPECT_EQ(eng::HandheldDevice::Of(world.world()).vibrations(), 2);
}

}  // namespace
