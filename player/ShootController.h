#pragma once
// The ship's shooting. For now the laser shot call, recorded.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"

namespace game {

class ShootController final : public eng::Behaviour {
 public:
  struct LaserShot {
    bool useTapPositionAsTarget = false;
    eng::Vector3 tapPosition{};
    eng::Ref<eng::Transform> obj;
    bool isBurst = false;
    bool isEndGame = false;
  };
  // Every ShootLaser call so far, in order.
  std::vector<LaserShot> laserShots;

  // One shot of the current weapon.
  void ShootLaser(bool useTapPositionAsTarget = false, eng::Vector3 tapPosition = {},
                  eng::Ref<eng::Transform> obj = nullptr, bool isBurst = false, bool isEndGame = false) {
    laserShots.push_back({useTapPositionAsTarget, tapPosition, std::move(obj), isBurst, isEndGame});
  }
};

}  // namespace game
