#pragma once
// eng::AudioListener: the ears of the scene (on the camera). The component carries only its
// enabled flag; the listener's volume and pause are the world's, through the statics below
// (the current world's AudioManager). Pausing freezes every voice, position and fade.
#include "engine/scene/Behaviour.h"

namespace eng {

class AudioListener final : public Behaviour {
 public:
  // 0..1 (clamped), multiplied into every voice's loudness.
  [[nodiscard]] static float volume();
  static void SetVolume(float volume);
  [[nodiscard]] static bool pause();
  static void SetPause(bool paused);
};

}  // namespace eng
