#include "world/PickupDropController.h"

#include <string>
#include <vector>

#include "core/Extensions/ListExtension.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "player/Duze.h"
#include "world/SciencePointValue.h"

namespace game {

namespace {
const std::string kRepairKit = "Repair_Kit";
const std::string kEnergyCell = "Energy_Cell";
const std::string kShield = "Shield_Pickup";
const std::string kSciencePoint = "Science_Point";
}  // namespace

void PickupDropController::OnDestroyed() {
  // A scene change or the end of the process destroys everything: nothing may appear then.
  if (IsSceneUnloading() || !sceneObject()->scene().isLoaded()) return;
  if (!Duze::CheckDropIsAvailableByLastDropTime()) return;

  std::vector<std::string> candidates;
  if (canDropRepairKit) candidates.push_back(kRepairKit);
  if (canDropEnergyCell) candidates.push_back(kEnergyCell);
  if (canDropShield) candidates.push_back(kShield);
  if (canDropSciencePoint) candidates.push_back(kSciencePoint);
  if (candidates.empty()) return;

  std::string drop = candidates.front();
  if (candidates.size() > 1) {
    // Two distinct names at least, so a pick other than the last drop always exists.
    do {
      drop = vexa::ListExtension::Random(candidates);
    } while (drop == Duze::GetLastDropName());
  }

  Duze::SetLastDropName(drop);
  Duze::SetLastDropTime();
  const eng::Ref<eng::SceneObject> copy = world().InstantiateTemplate(drop);
  if (!copy) return;
  if (drop == kSciencePoint) {
    if (const eng::Ref<SciencePointValue> value = copy->GetComponent<SciencePointValue>())
      value->Value = sciencePointValue;
  }
  // The copy sits at the scene root, so it takes the destroyed object's world position.
  copy->transform()->SetPosition(transform()->position());
}

}  // namespace game
