#pragma once
// Opens and closes the radial weapon menu above the weapon button.
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"
#include "screens/RadialHUD.h"

namespace game {

class DuzeHUDSpawner final : public eng::Behaviour {
 public:
  // The live spawner (the last one created).
  static inline eng::Ref<DuzeHUDSpawner> instance;
  static void ResetForTests() { instance = {}; }

  eng::Ref<RadialHUD> hudTemplate;
  ENG_STORED(DuzeHUDSpawner, eng::Behaviour, hudTemplate)

  // The open menu, or absent.
  eng::Ref<RadialHUD> instantiatedRadialHUD;
  bool isOpened = false;

  // Opens the menu (once: a second call while open does nothing).
  void SpawnMenu();
  // Closes the menu and puts the weapon button's idle icon and its label "weapon" back.
  void HideMenu();

 protected:
  void OnCreated() override;
};

}  // namespace game
