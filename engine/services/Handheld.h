#pragma once
// eng::Handheld: the device's plain default vibration (no length or strength of its own).
// Nothing vibrates here: each call is counted by the current world's HandheldDevice.
namespace eng {

class World;

struct Handheld {
  static void Vibrate();
};

class HandheldDevice {
 public:
  [[nodiscard]] static HandheldDevice& Of(World& world);
  [[nodiscard]] int vibrations() const { return vibrations_; }

 private:
  friend struct Handheld;
  int vibrations_ = 0;
};

}  // namespace eng
