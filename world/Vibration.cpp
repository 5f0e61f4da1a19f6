/*
 * Drives the Android vibrator through Java calls. Each Vibrate first passes Ready, which
 * initializes on demand and checks that the device can vibrate; it then picks the old call or a
 * VibrationEffect by API level. Initialize fills the handles, level and effect ids that the other
 * methods share, and isInitialized guards their use. On other platforms it returns early, so
 * requests end without effect.
 */
#include "world/Vibration.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game::VibrationEngine {

namespace {

constexpr int32_t kOreo = 26;  // vibration effects and amplitudes
constexpr int32_t kQ = 29;     // predefined effects
constexpr int32_t kMaxAmplitude = 255;

// Forces a value into 1 to 255: -5 becomes 1, 300 becomes 255.
int32_t ClampAmplitude(int32_t value) {
  return value < 1 ? 1 : (value > kMaxAmplitude ? kMaxAmplitude : value);
}

eng::JavaBridge& Java() { return eng::JavaBridge::Current(); }

}  // namespace

void Vibration::Log(logLevel level, std::string_view text) {
  // Disabled is tested by itself, so it silences every level; otherwise messages below LogLevel
  // are dropped.
  if (LogLevel == logLevel::Disabled || level < LogLevel) return;
  if (level == logLevel::Warning)
    eng::Log::Warning(text);
  else
    eng::Log::Message(text);
}

void Vibration::Initialize() {
  if (eng::Application::platform() != eng::RuntimePlatform::Android || isInitialized) return;
  eng::JavaBridge& java = Java();
  ApiLevel = java.GetStaticIntField(java.FindClass(eng::kBuildVersionClass), "SDK_INT");
  const eng::JavaObject activity =
      java.GetStaticObjectField(java.FindClass(eng::kPlayerActivityClass), "currentActivity");
  vibrator = java.CallObject(activity, "getSystemService", {"vibrator"});
  if (ApiLevel >= kOreo) {
    vibrationEffectClass = java.FindClass(eng::kVibrationEffectClass);
    defaultAmplitude = ClampAmplitude(java.GetStaticIntField(vibrationEffectClass, "DEFAULT_AMPLITUDE"));
    // The predefined effect ids exist from API 29, so on 26 to 28 they are not looked up.
    if (ApiLevel >= kQ) {
      EFFECT_CLICK = java.GetStaticIntField(vibrationEffectClass, "EFFECT_CLICK");
      EFFECT_DOUBLE_CLICK = java.GetStaticIntField(vibrationEffectClass, "EFFECT_DOUBLE_CLICK");
      EFFECT_HEAVY_CLICK = java.GetStaticIntField(vibrationEffectClass, "EFFECT_HEAVY_CLICK");
      EFFECT_TICK = java.GetStaticIntField(vibrationEffectClass, "EFFECT_TICK");
    }
  }
  // Set last, as Ready and Cancel take it as proof that the handles are filled.
  isInitialized = true;
  Log(logLevel::Info, "Vibration: initialized at API level " + std::to_string(ApiLevel));
}

bool Vibration::Ready() {
  // Makes an explicit Initialize call optional; off Android it is tried again on each request and
  // returns at once.
  if (!isInitialized) Vibration().Initialize();
  if (!isInitialized) return false;
  if (!Java().CallBool(vibrator, "hasVibrator")) {
    Log(logLevel::Warning, "Vibration: the device has no vibrator");
    return false;
  }
  return true;
}

void Vibration::Vibrate(int64_t milliseconds, int32_t amplitude) {
  if (!Ready()) return;
  eng::JavaBridge& java = Java();
  // Before API 26 there is no VibrationEffect, so the amplitude is ignored.
  if (ApiLevel < kOreo) {
    java.Call(vibrator, "vibrate", {milliseconds});
    return;
  }
  // Full strength is the fallback: 120 stays 120 with amplitude control and becomes 255 without
  // it; 300 and -1 become 255 either way.
  int32_t strength = kMaxAmplitude;
  if (amplitude == 0)
    strength = defaultAmplitude;
  else if (amplitude >= 1 && amplitude <= kMaxAmplitude - 1 && java.CallBool(vibrator, "hasAmplitudeControl"))
    strength = amplitude;
  const eng::JavaObject effect =
      java.CallStaticObject(vibrationEffectClass, "createOneShot", {milliseconds, strength});
  java.Call(vibrator, "vibrate", {effect});
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                        int32_t repeat) {
  if (!Ready()) return;
  eng::JavaBridge& java = Java();
  if (ApiLevel < kOreo) {
    java.Call(vibrator, "vibrate", {pattern, repeat});
    return;
  }
  // createWaveform needs one amplitude per pattern entry, so lists of different lengths fall back
  // to the timings alone.
  const bool withAmplitudes =
      amplitudes.size() == pattern.size() && java.CallBool(vibrator, "hasAmplitudeControl");
  eng::JavaObject effect;
  if (withAmplitudes) {
    std::vector<int32_t> clamped(amplitudes);
    for (int32_t& a : clamped) a = ClampAmplitude(a);
    effect = java.CallStaticObject(vibrationEffectClass, "createWaveform", {pattern, clamped, repeat});
  } else {
    effect = java.CallStaticObject(vibrationEffectClass, "createWaveform", {pattern, repeat});
  }
  java.Call(vibrator, "vibrate", {effect});
}

void Vibration::Cancel() {
  // Does not go through Ready, since before initialization there is nothing to cancel.
  if (isInitialized) Java().Call(vibrator, "cancel");
}

void Vibration::ResetForTests() {
  LogLevel = logLevel::Disabled;
  vibrator = {};
  vibrationEffectClass = {};
  defaultAmplitude = kMaxAmplitude;
  ApiLevel = 1;
  // Makes the next Vibrate run Initialize again.
  isInitialized = false;
  EFFECT_CLICK = EFFECT_DOUBLE_CLICK = EFFECT_HEAVY_CLICK = EFFECT_TICK = 0;
}

}  // namespace game::VibrationEngine
