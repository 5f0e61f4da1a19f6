#pragma once
// The frame clocks a world keeps (read through eng::Time).
namespace eng {

// Times are kept in double, read as float.
struct Clocks {
  int frameCount = 0;
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  bool inFixedTimeStep = false;
};

}  // namespace eng
