#pragma once
// The HUD's crystal pointers. For now only the pointer records the level manager creates.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

class MineralPointer final : public eng::Behaviour {
 public:
  // One pointer, kept by its crystal (PointerAttach).
  struct MineralPoint {
    // The crystal's world position.
    eng::Vector3 targetPosition{};
  };

  std::vector<std::shared_ptr<MineralPoint>> _mineralPointList;

  // A new pointer aimed at `targetPosition`.
  std::shared_ptr<MineralPoint> CreatePointer(eng::Vector3 targetPosition) {
    auto point = std::make_shared<MineralPoint>();
    point->targetPosition = targetPosition;
    _mineralPointList.push_back(point);
    return point;
  }
  // Removes a pointer from the list (its screen object comes with the HUD's pointers).
  void DestroyPointer(const std::shared_ptr<MineralPoint>& mineralPoint) {
    std::erase(_mineralPointList, mineralPoint);
  }
};

}  // namespace game
