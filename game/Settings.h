#pragma once
// The game's settings step of the start-up: the frame rate follows the display.
#include <memory>

namespace game {

class Settings {
 public:
  // Made by OnCreated.
  static inline std::unique_ptr<Settings> instance;

  // Makes the instance and sets the target frame rate to the screen's highest refresh rate,
  // at least 60.
  static void OnCreated();

  static void ResetForTests() { instance.reset(); }
};

}  // namespace game
