/*
 * Reorders the mission rows by sorting them into three lists and then rewriting their sibling
 * indices. It reads the type and priority stored on each MissionItem, so a row must have both set
 * before it asks for a sort.
 */
#include "game/MissionContainerController.h"

#include <algorithm>
#include <vector>

#include "game/MissionItem.h"

namespace game {

void MissionContainerController::SortGroup() {
  if (!MissionContainer) return;
  eng::Transform* list = MissionContainer->transform();
  std::vector<eng::Ref<MissionItem>> main;
  std::vector<eng::Ref<MissionItem>> side;
  std::vector<eng::Ref<MissionItem>> done;
  // Rows are gathered before any is moved, since moving one would shift the children still to be
  // visited. Children without a MissionItem are passed over and end up behind the rows.
  for (int i = 0; i < list->childCount(); ++i) {
    eng::Ref<MissionItem> row = list->GetChild(i)->sceneObject()->GetComponent<MissionItem>();
    if (!row) continue;
    switch (row->MissionType) {
      case MissionItem::MissionTypes::Main:
        main.push_back(row);
        break;
      case MissionItem::MissionTypes::Side:
        side.push_back(row);
        break;
      case MissionItem::MissionTypes::Done:
        done.push_back(row);
        break;
    }
  }
  const auto byPriority = [](const eng::Ref<MissionItem>& a, const eng::Ref<MissionItem>& b) {
    return a->MissionPriority < b->MissionPriority;
  };
  std::stable_sort(main.begin(), main.end(), byPriority);
  std::stable_sort(side.begin(), side.end(), byPriority);
  std::stable_sort(done.begin(), done.end(), byPriority);
  int index = 0;
  // One index runs through all groups: two main rows, one done and one side get 0 and 1, 2, and 3.
  for (const auto* group : {&main, &done, &side}) {
    for (const eng::Ref<MissionItem>& row : *group) row->transform()->SetSiblingIndex(index++);
  }
}

}  // namespace game
