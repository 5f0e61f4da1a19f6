#pragma once
// An older results text panel: the title, the ore count and the ship's remaining gas and
// integrity with a score. Nothing opens it.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class EndGame final : public eng::Behaviour {
 public:
  // Set in the scene.
  eng::Ref<eng::Text> Restart;
  eng::Ref<eng::Text> Title;
  eng::Ref<eng::Text> Next;
  eng::Ref<eng::Text> Result;
  ENG_STORED(EndGame, eng::Behaviour, Restart, Title, Next, Result)

  void SetText(const std::string& s);
  // Shows the result and enables Next.
  void LevelCompleted();
  // Enables Result and writes the counts and the score:
  // collected ores x 1000 + (gas % + integrity %) x 40.
  void ShowResult();

 protected:
  // Next and Result start disabled.
  void OnCreated() override;
};

}  // namespace game
