#pragma once
// The older level controller. The rest of the game uses only the selected weapon and the
// control flag; the map look-up runs when it starts.
#include <vector>

#include "core/VexaSingleton.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "player/Weapons.h"

namespace game {

class GameControl final : public vexa::VexaSingleton<GameControl> {
 public:
  enum class ControlType : int32_t {
    Static = 0,
    Mining = 1,
    Mixed = 2,
    WaitingForPick = 3,
    MovingObject = 4
  };

  static inline ControlType DuzeControl = ControlType::Static;
  static inline ControlType CameraControl = ControlType::Static;
  static inline std::vector<eng::Vector3> CameraPath;
  static inline bool ControlEnabled = false;
  static inline eng::Ref<eng::SceneObject> Mine;
  // Written and read by the ship's weapon change and shooting.
  static inline Weapons SelectedWeapon = Weapons::UnEquipped;

  eng::Ref<eng::SceneObject> Map;
  eng::Event<void()> LevelReset;
  eng::Event<void()> LevelInitEnded;
  eng::Event<void()> LevelBecameToStart;
  eng::Event<void()> LevelStart;

  // Takes the scene's TileMap into TileMap::currentMap and destroys its object.
  static void LoadMap();
  // Map of the instance when set, else Mine.
  [[nodiscard]] static eng::Ref<eng::SceneObject> GetCurrentMap();
  // The last point of CameraPath (IndexOutOfRange when it is empty).
  [[nodiscard]] static eng::Vector3 GetEndPoint();
  // Each takes the controls away; only MotherLostDuze has a caller.
  static void MotherLostDuze();
  static void OutOfIntegrity();
  static void OutOfGas();
  static void LevelComplete();
  // SelectedWeapon is Gravity, Smaller, Laser or Sonic.
  [[nodiscard]] static bool isWeaponEquipped();
  // The transform's object carries a MovableObject.
  [[nodiscard]] static bool IsShootableObject(const eng::Ref<eng::Transform>& transform);
  static void SetupLevel() {}
  static void MoveDuze() {}

  static void ResetForTests();

  ENG_STORED(GameControl, vexa::VexaSingleton<GameControl>, Map)

 protected:
  void OnStarted() override;
};

}  // namespace game
