#pragma once
// The ship's shots (on the ship's object): every call of ShootLaser fires one bolt of the
// current weapon, or starts the beam for the beam weapons. The input side that decides when
// to shoot is ShootTapController.
#include <string>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace game {

class ShootController final : public eng::Behaviour {
 public:
  // Bolts start here, turned half a turn about y, and are then set free in the world.
  static constexpr float kBoltOffset = -0.5f;

  // --- laser ---
  // Bolt template; replaced by WeaponController::currentBullet at every shot when that is set.
  eng::Ref<eng::SceneObject> Bullet;
  // The muzzle: bolts are spawned here and tap aim is measured from here.
  eng::Ref<eng::SceneObject> ShootPos;
  // Given to every bolt; follows the current weapon each frame.
  std::string tag;
  // Seconds the ship's tap-aim flag stays set after the last tap shot.
  float waitTime = 2.f;
  float timer = 0.f;
  // Set from the start of a tap shot to its bolt; shots started meanwhile fire nothing.
  bool alreadyShootingBurst = false;

  // --- beams ---
  eng::Ref<eng::SceneObject> CurrentTarget;
  float defaultGravity = 0.f;
  bool isShooting = false;
  bool isConnected = false;
  eng::Ref<eng::Transform> connectedObj;

  ENG_STORED(ShootController, eng::Behaviour, Bullet, ShootPos, tag, waitTime)

  // One shot of the current weapon (see the class comment). `tapPosition` is the aim in world
  // space when useTapPositionAsTarget; in "as" mode the closest target replaces it.
  void ShootLaser(bool useTapPositionAsTarget = false, eng::Vector3 tapPosition = {},
                  eng::Ref<eng::Transform> obj = {}, bool isBurst = false, bool isEndGame = false);
  // The routine of one laser shot: exactly one bolt, or none without a weapon in hand.
  eng::Routine ShootOneLaser(bool useTapPositionAsTarget, eng::Vector3 tapPosition, bool isBurst,
                             bool isEndGame);
  // Charges the ship's stamina for one shot or one beam frame (free with the alternate gun).
  void ChangeStaminaForGun();

  // Starts a beam of the current beam weapon. Only recorded here: the beam itself is not part
  // of this build yet.
  void ShootScaler(bool useTapPositionAsTarget, eng::Ref<eng::Transform> obj, eng::Vector3 tapPosition);
  struct BeamStart {
    bool useTapPositionAsTarget = false;
    eng::Ref<eng::Transform> obj;
    eng::Vector3 tapPosition;
  };
  // Every beam start asked for, oldest first.
  std::vector<BeamStart> beamStarts;

 protected:
  void Tick() override;

 private:
  // Copies Bullet at the muzzle, facing left (yaw 180°) or right, keeping the gun's roll.
  void SpawnBolt(bool facingLeft);
};

}  // namespace game
