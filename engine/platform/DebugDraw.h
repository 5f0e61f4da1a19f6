#pragma once
// Editor debug lines and the editor console's clear. Nothing is drawn: while a world's
// recording is on (tests switch it on) the lines are kept for inspection, else they vanish.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

class World;

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  float duration = 0.f;
};

class DebugDraw {
 public:
  explicit DebugDraw(World&) {}

  [[nodiscard]] static DebugDraw& Of(World& world);
  // The current world's recorder, or null without a world.
  [[nodiscard]] static DebugDraw* Current();

  void SetRecording(bool on) { recording_ = on; }
  [[nodiscard]] bool recording() const { return recording_; }
  [[nodiscard]] const std::vector<DebugLine>& lines() const { return lines_; }
  [[nodiscard]] int consoleClears() const { return consoleClears_; }
  void Clear() { lines_.clear(); }

  void Record(const DebugLine& line) {
    if (recording_) lines_.push_back(line);
  }
  void CountConsoleClear() { ++consoleClears_; }

 private:
  bool recording_ = false;
  std::vector<DebugLine> lines_;
  int consoleClears_ = 0;
};

struct Debug {
  // A line in world space, kept for `duration` seconds by an editor (recorded only).
  static void DrawLine(Vector3 from, Vector3 to, Color color = Color::white, float duration = 0.f);
  // Clears the editor's console; nothing outside an editor (counted for tests).
  static void ClearDeveloperConsole();
};

}  // namespace eng
