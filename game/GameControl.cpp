/*
 * Keeps the control flag, selected weapon and camera path in static members, so other code reaches
 * them without an instance, while the map reference and level events belong to the component. On
 * start it runs the singleton's own start, takes the scene's TileMap and then raises
 * LevelInitEnded, so listeners find currentMap already looked up. The ways to lose or finish a
 * level all clear the same control flag.
 */
#include "game/GameControl.h"

#include "engine/core/Exceptions.h"
#include "world/MovableObject.h"
#include "world/TileMap.h"

namespace game {

void GameControl::OnStarted() {
  VexaSingleton<GameControl>::OnStarted();
  LoadMap();
  LevelInitEnded.Raise();
}

void GameControl::LoadMap() {
  TileMap::currentMap = eng::World::Require().FindObjectOfType<TileMap>();
  if (TileMap::currentMap) eng::Object::Destroy(TileMap::currentMap->sceneObject());
}

eng::Ref<eng::SceneObject> GameControl::GetCurrentMap() {
  const eng::Ref<GameControl>& self = Instance();
  if (self && self->Map) return self->Map;
  return Mine;
}

eng::Vector3 GameControl::GetEndPoint() {
  // Calling back() on an empty vector is undefined, hence the explicit exception.
  if (CameraPath.empty()) throw eng::IndexOutOfRange();
  return CameraPath.back();
}

void GameControl::MotherLostDuze() { ControlEnabled = false; }
void GameControl::OutOfIntegrity() { ControlEnabled = false; }
void GameControl::OutOfGas() { ControlEnabled = false; }
void GameControl::LevelComplete() { ControlEnabled = false; }

bool GameControl::isWeaponEquipped() {
  return SelectedWeapon == Weapons::Gravity || SelectedWeapon == Weapons::Smaller ||
         SelectedWeapon == Weapons::Laser || SelectedWeapon == Weapons::Sonic;
}

bool GameControl::IsShootableObject(const eng::Ref<eng::Transform>& transform) {
  return static_cast<bool>(transform->sceneObject()->GetComponent<MovableObject>());
}

// Static state outlives the component, so it has to be put back by hand between tests.
void GameControl::ResetForTests() {
  DuzeControl = ControlType::Static;
  CameraControl = ControlType::Static;
  CameraPath.clear();
  ControlEnabled = false;
  Mine = nullptr;
  SelectedWeapon = Weapons::UnEquipped;
  TileMap::ResetForTests();
}

}  // namespace game
