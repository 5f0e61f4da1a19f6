#pragma once
// The in-level HUD: the level title, the stamina, health and overheat bars with their low-value
// warnings, the ship's thought bubble and its warning loops, the enemy (boss) bar against the
// progress tracker, the final fight's progress slot, the mission list and the pause button.
// Widgets are set in the scene; the enemy fields are written by the bosses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MissionContainerController.h"
#include "game/MissionItem.h"
#include "screens/ConsumableButtonController.h"
#include "uitools/HerpElement.h"

namespace game {

class BubbleController;
class Duze;
class GameHandler;
class LocalizedText;

class IngameGUIController final : public vexa::VexaSingleton<IngameGUIController> {
 public:
  eng::Ref<eng::Text> mineralCount;  // not used by the code
  eng::Ref<eng::Text> robitCount;    // not used by the code
  // Container of the gun overheat bar: active while the overheat is above 0.
  eng::Ref<eng::SceneObject> OverheatSceneObject;
  eng::Ref<eng::SceneObject> LaserGunOverheatSceneObject;  // optional
  // The bars: the horizontal local scale is the filled share.
  eng::Ref<eng::SceneObject> StaminaBar;
  eng::Ref<eng::SceneObject> HealthBar;
  eng::Ref<eng::SceneObject> OverheatBar;
  eng::Ref<eng::SceneObject> LaserGunOverheatBar;
  // Only stamina and health are recoloured.
  eng::Ref<eng::Image> StaminaBarImg;
  eng::Ref<eng::Image> HealthBarImg;
  eng::Ref<eng::Image> OverheatBarImg;
  // Icons whose scale pulses.
  eng::Ref<eng::SceneObject> StaminaBarIconImg;
  eng::Ref<eng::SceneObject> HealthBarIconImg;
  eng::Ref<eng::SceneObject> OverheatBarIconImg;
  eng::Ref<eng::SceneObject> LaserGunOverheatBarIconImg;
  eng::Ref<eng::SceneObject> TopPanel;      // the bars and the title
  eng::Ref<eng::Text> ExploredPercent;      // the level title
  eng::Ref<eng::Text> ExploredText;         // the planet name
  eng::Ref<vexa::HerpElement> Progress;     // the progress tracker panel
  eng::Ref<vexa::HerpElement> EnemyHealth;  // the enemy bar panel
  // The enemy whose bar shows; none when no enemy bar is wanted. Written by the bosses.
  eng::Ref<eng::SceneObject> Enemy;
  eng::Ref<eng::SceneObject> EnemyHealthBar;  // horizontal scale = current / maximum
  eng::Ref<vexa::HerpElement> FightProgress;  // optional: the final fight's progress panel
  eng::Ref<eng::SceneObject> FightProgressBar;
  float EnemyMaxHealth = 0.f;
  float EnemyCurrentHealth = 0.f;
  eng::Ref<eng::Text> EnemyName;
  eng::Ref<eng::SceneObject> MissionPanel;
  eng::Ref<eng::SceneObject> MissionContainer;                            // parent of the mission rows
  eng::Ref<game::MissionContainerController> MissionContainerController;  // the rows' sorter; not used here
  ENG_STORED(IngameGUIController, vexa::VexaSingleton<IngameGUIController>, mineralCount, robitCount,
             OverheatSceneObject, LaserGunOverheatSceneObject, StaminaBar, HealthBar, OverheatBar,
             LaserGunOverheatBar, StaminaBarImg, HealthBarImg, OverheatBarImg, StaminaBarIconImg,
             HealthBarIconImg, OverheatBarIconImg, LaserGunOverheatBarIconImg, TopPanel, ExploredPercent,
             ExploredText, Progress, EnemyHealth, Enemy, EnemyHealthBar, FightProgress, FightProgressBar,
             EnemyMaxHealth, EnemyCurrentHealth, EnemyName, MissionPanel, MissionContainer,
             MissionContainerController)
  ENG_INVOKABLE(IngameGUIController, vexa::VexaSingleton<IngameGUIController>, OnPauseButton)

  // The rows CreateMissionItem made, in creation order.
  std::vector<eng::Ref<MissionItem>> MissionItems;

  // Warning pulse: p = sin(time x kPulseSpeed) clamped to 0..1 on scaled time; a low bar's icon
  // scales from 1 towards kPulseScale by p.
  static constexpr float kPulseSpeed = 8.f;
  static constexpr float kPulseScale = 1.4f;

  // "sf_short", a blank and the level number with at least two digits.
  [[nodiscard]] static std::string LevelTitle(int32_t levelNumber);
  // The bar colour moved towards red by the pulse while the bar is low.
  [[nodiscard]] static eng::Color WarningColor(eng::Color plain, bool low, float pulse);

  // A new row from "GUI/MissionItem" under MissionContainer, filled with the arguments; none
  // before the tutorial is complete (callers must accept that).
  eng::Ref<MissionItem> CreateMissionItem(MissionItem::MissionTypes missionType,
                                          std::shared_ptr<LocalizedText> missionText, int32_t missionPriority,
                                          const std::string& iconItemName, const std::string& itemText,
                                          const std::string& completedMessage);

  // Bound to the pause button.
  void OnPauseButton();

 protected:
  // Finds the level manager, writes the titles and shows the panels the tutorial allows.
  void VexaAwake() override;
  void Tick() override;
  void OnDeactivated() override;

 private:
  enum class WarningSound { None, Warning, Mineral };
  using Consumables = ConsumableButtonController::Consumables;

  WarningSound UpdateBubble(Duze& duze, bool healthLow, bool staminaLow, bool mineralNearby);
  void ShowBubbleIcon(eng::SceneObject* bubble, Consumables icon);
  void UpdateEnemyBar();
  void UpdateWarningLoops(const Duze& duze, bool play, WarningSound sound);
  void StopWarningLoops();

  eng::Ref<GameHandler> _gameHandler;
  eng::AudioSource _mineralSound;                // the running mineral-nearby loop, or none
  eng::AudioSource _warningSound;                // the running warning loop, or none
  eng::Ref<BubbleController> _bubbleController;  // the ship bubble's, looked up once
};

}  // namespace game
