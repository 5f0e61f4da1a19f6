// The HUD's mission rows.
#include "engine/scene/World.h"
#include "game/DuzeDataController.h"
#include "game/LocalizedText.h"
#include "screens/IngameGUIController.h"

namespace game {

// Builds a row in steps that may each end early with no row: the tutorial gate, the template, then
// its MissionItem component. MissionItems grows only after all of them succeed, so a failed call
// leaves the list unchanged.
eng::Ref<MissionItem> IngameGUIController::CreateMissionItem(MissionItem::MissionTypes missionType,
                                                             std::shared_ptr<LocalizedText> missionText,
                                                             int32_t missionPriority,
                                                             const std::string& iconItemName,
                                                             const std::string& itemText,
                                                             const std::string& completedMessage) {
  if (!DuzeDataController::GetCompleteTutorial()) return nullptr;
  eng::Ref<eng::SceneObject> made = eng::World::Require().InstantiateTemplate("GUI/MissionItem");
  if (!made) return nullptr;
  eng::Ref<MissionItem> row = made->GetComponent<MissionItem>();
  if (!row) {
    // The object already exists in the world, so it is destroyed before giving up; otherwise it
    // would stay behind without an owner.
    eng::Object::Destroy(made);
    return nullptr;
  }
  made->transform()->SetParent(MissionContainer ? MissionContainer->transform() : nullptr);
  // Written after SetParent, so the row ends at local scale 1 whatever the change of parent did to
  // it.
  made->transform()->SetLocalScale({1.f, 1.f, 1.f});
  row->SetMissionItem(missionType, std::move(missionText), missionPriority, iconItemName, itemText,
                      completedMessage);
  MissionItems.push_back(row);
  return row;
}

}  // namespace game
