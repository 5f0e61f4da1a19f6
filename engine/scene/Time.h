#pragma once
// eng::Time: the frame clocks of the current world (World::Current()), for game code.
// Seconds; scaled time stops at time scale 0, unscaled and real time go on. Inside a physics
// step deltaTime is the fixed step and time is the physics clock.
// Reading with no world gives zeros (and the defaults for fixedDeltaTime / timeScale).
namespace eng {

struct Time {
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float time();
  [[nodiscard]] static float unscaledTime();
  [[nodiscard]] static double timeAsDouble();
  [[nodiscard]] static float realtimeSinceStartup();
  [[nodiscard]] static double realtimeSinceStartupAsDouble();
  [[nodiscard]] static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  [[nodiscard]] static float fixedTime();
  [[nodiscard]] static float timeScale();
  static void SetTimeScale(float scale);
  [[nodiscard]] static int frameCount();
  [[nodiscard]] static bool inFixedTimeStep();
  // -1: the platform's default rate.
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace eng
