#pragma once
// On the scene object of the audio manager: keeps that object across scene loads, so the
// audio set-up, the current music and its volumes carry over from scene to scene.
#include "engine/scene/Behaviour.h"

namespace game {

class AudioManangerHelper final : public eng::Behaviour {
 protected:
  void OnCreated() override;
};

}  // namespace game
