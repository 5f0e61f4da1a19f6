#pragma once
// The vibration engine over Android's vibrator service, reached from the engine's player
// activity over the Java bridge. Its state is static (kept for the process).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/services/JavaBridge.h"
#include "world/IVibrationEngine.h"

namespace game::VibrationEngine {

class Vibration final : public IVibrationEngine {
 public:
  enum class logLevel : int32_t { Disabled = 0, Info = 1, Warning = 2 };

  // Disabled: the engine logs nothing.
  static inline logLevel LogLevel = logLevel::Disabled;
  static inline eng::JavaObject vibrator;
  static inline eng::JavaClass vibrationEffectClass;
  static inline int32_t defaultAmplitude = 255;
  static inline int32_t ApiLevel = 1;
  static inline bool isInitialized = false;
  // Android's predefined effects, read from API level 29 on (the game plays none).
  static inline int32_t EFFECT_CLICK = 0;
  static inline int32_t EFFECT_DOUBLE_CLICK = 0;
  static inline int32_t EFFECT_HEAVY_CLICK = 0;
  static inline int32_t EFFECT_TICK = 0;

  // Once, on Android: the API level, the vibrator service, and from API level 26 on the
  // vibration-effect class and its default amplitude (clamped to 1..255).
  void Initialize() override;
  // Amplitudes are dropped when their count differs from the pattern's or the device has no
  // amplitude control, and are otherwise clamped each to 1..255.
  void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
               int32_t repeat) override;
  // From API level 26 on the strength is the amplitude for 1..254 on a device with amplitude
  // control, defaultAmplitude for 0, and 255 otherwise (-1, values outside -1..255, 255, and
  // devices without amplitude control).
  void Vibrate(int64_t milliseconds, int32_t amplitude) override;
  void Cancel() override;

  static void ResetForTests();

 private:
  // Initialized (initializing when needed) and the device has a vibrator.
  static bool Ready();
  static void Log(logLevel level, std::string_view text);
};

}  // namespace game::VibrationEngine
