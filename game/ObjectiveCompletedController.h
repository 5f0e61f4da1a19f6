#pragma once
// The banner shown for a few seconds when a mission is done; its alpha moves toward the target
// by one unit per second of scaled time.
#include <string>

#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

class ObjectiveCompletedController final : public eng::Behaviour {
 public:
  eng::Ref<eng::TextMesh> Title;
  eng::Ref<eng::TextMesh> Message;
  eng::Ref<eng::CanvasGroup> ObjectCompletedCG;
  bool canChangeAlpha = false;
  float targetAlpha = 0.f;
  ENG_STORED(ObjectiveCompletedController, eng::Behaviour, Title, Message, ObjectCompletedCG, canChangeAlpha,
             targetAlpha)

  void SetupMessage(const std::string& message);

 protected:
  void OnStarted() override;
  void Tick() override;
};

}  // namespace game
