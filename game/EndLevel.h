#pragma once
// On the 2D trigger at a level's last mothership: when the ship flies in, the music and the
// ship's engine flames stop, the mothership leaves with the ship pushed inside and, after a
// short pause, the level results open; at the end of the first tutorial run the galaxy map
// opens instead.
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/HelperFunctions.h"

namespace game {

class EndLevel final : public eng::Behaviour {
 public:
  // Seconds of scaled time before the results, and before the galaxy map.
  static constexpr float kVictoryDelay = 3.f;
  static constexpr float kGalaxyDelay = 2.f;
  // How far the ship is pushed into the mothership, in metres to the right.
  static constexpr float kPushInside = 7.5f;

  // The mothership the ship entered, looked up when the trigger fires.
  eng::Ref<eng::SceneObject> lastMothership;
  // Made when the component starts.
  std::optional<HelperFunctions> _helperFunctions;

  // The closing sequence: bounds opened, the controls hidden, the mothership leaving, then the
  // results or, after the first tutorial run, the galaxy map.
  void ShowEndScreen();
  // Marks the ship as on a pause screen, waits kVictoryDelay, then opens the results panel.
  eng::Routine ShowVictoryGUI();
  // Waits kGalaxyDelay, sets the galaxy flags and loads "galaxy".
  eng::Routine ShowGalaxyGUI();

 protected:
  void OnStarted() override;
  void OnOverlapBegin(const eng::Overlap2D& other) override;
};

}  // namespace game
