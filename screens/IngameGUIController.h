#pragma once
// The in-level HUD. For now the mission list: rows are created here for the level manager and
// the conversations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/content/HandleType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "game/MissionItem.h"

namespace game {

class LocalizedText;

class IngameGUIController final : public vexa::VexaSingleton<IngameGUIController> {
 public:
  // --- missions ---
  // Parent of the mission rows.
  eng::Ref<eng::SceneObject> MissionContainer;
  ENG_STORED(IngameGUIController, vexa::VexaSingleton<IngameGUIController>, MissionContainer)

  // The rows CreateMissionItem made, in creation order.
  std::vector<eng::Ref<MissionItem>> MissionItems;

  // A new row from "GUI/MissionItem" under MissionContainer, filled with the arguments; none
  // before the tutorial is complete (callers must accept that).
  eng::Ref<MissionItem> CreateMissionItem(MissionItem::MissionTypes missionType,
                                          std::shared_ptr<LocalizedText> missionText, int32_t missionPriority,
                                          const std::string& iconItemName, const std::string& itemText,
                                          const std::string& completedMessage);
};

}  // namespace game
