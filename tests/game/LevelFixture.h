#pragma once
// A small level for the level manager: the manager, the ship, motherships under parents that
// carry their x, the HUD's mission list and its row template, tuning tables of the test's
// choosing and an empty resource folder (the shipped records stay out).
#include <filesystem>
#include <string>
#include <string_view>

#include "content/GameContent.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppController.h"
#include "game/GameHandler.h"
#include "game/MissionContainerController.h"
#include "game/MissionItem.h"
#include "player/Duze.h"
#include "player/WeaponController.h"
#include "player/PlayerTypes.h"
#include "screens/IngameGUIController.h"
#include "tests/game/GameFixture.h"
#include "world/Boundaries.h"
#include "world/MineralSettings.h"

namespace game::testing {

class LevelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ResetLevelStatics();
    RegisterPlayerTypes();
    RegisterProjectSettings();
    const std::filesystem::path resources = world.dataDir() / "resources";
    std::filesystem::create_directories(resources);
    world->platform().resources().SetRoot(resources);
    Resource("Settings/Variables",
             R"([{"CommonKey":"duze_max_speed","Value":8},{"CommonKey":"duze_max_speed_in_ss","Value":5},)"
             R"({"CommonKey":"duze_max_health","Value":100},{"CommonKey":"duze_max_stamina","Value":100}])");
    Resource("Settings/Constants", "[]");
    AppController::PLANET_LEVEL_PREFIX = "Desert";
    AppController::PLAY_LEVEL = 3;
    world.RegisterTemplate("GUI/MissionItem", [](eng::ObjectBuilder& row) {
      row.Rect();
      auto background = row.Add<eng::Image>();
      auto main = row.Child("MissionIcon");
      auto side = row.Child("MissionIconSide");
      auto done = row.Child("MissionIconDone");
      auto text = row.Child("MissionText").Add<eng::TextMesh>();
      auto icon = row.Child("IconItem").Rect().Add<eng::Image>();
      auto item = row.Child("ItemText").Add<eng::TextMesh>();
      auto m = row.Add<MissionItem>();
      m->BackgroundImage = background.component();
      m->MissionIcon = main.ref();
      m->MissionIconSide = side.ref();
      m->MissionIconDone = done.ref();
      m->MissionText = text.component();
      m->IconItem = icon.component();
      m->ItemText = item.component();
      m->IconItemSprites = {eng::Sprite("Sprites/mineral"), eng::Sprite("Sprites/robit")};
    });
  }
  void TearDown() override {
    ResetLevelStatics();
    GameFixture::TearDown();
  }
  static void ResetLevelStatics() {
    Duze::ResetForTests();
    GameHandler::ResetForTests();
    WeaponController::ResetForTests();
  }

  // The level manager; the scene's references are set by the test before the first frame.
  GameHandler& Manager() {
    auto o = world.Spawn("GameHandler");
    startPos = o.Child("DuzeStartPos", {-8.f, 1.f, 0.f}).ref()->transform();
    manager = o.Add<GameHandler>().component();
    manager->DuzeStartPos = startPos;
    return *manager;
  }
  // A ship without gravity.
  Duze& Ship(eng::Vector3 at = {}) {
    auto o = world.Spawn("Duze", at).Tag("DUZE");
    o.Add<eng::Rigidbody2D>(eng::Rigidbody2D::Def{.gravityScale = 0.f});
    o.Add<Boundaries>();
    ship = o.Add<Duze>().component();
    return *ship;
  }
  // A level mothership under a parent at x, with its clips.
  eng::Ref<eng::SceneObject> Mothership(float x, std::string name = "Mothership") {
    auto parent = world.Spawn(name + "Parent", {x, 0.f, 0.f});
    auto m = parent.Child(name).Tag("Mothership");
    auto clips = m.Add<eng::Animation>();
    clips->playAutomatically = false;
    const auto clip = [](const char* name, float length, eng::WrapMode wrap) {
      eng::AnimationClip c;
      c.name = name;
      c.length = length;
      c.wrapMode = wrap;
      return c;
    };
    clips->AddClip(clip("mothership_arrive", 2.f, eng::WrapMode::Once));
    clips->AddClip(clip("mothership_idle", 2.f, eng::WrapMode::Loop));
    clips->AddClip(clip("mothership_stuck_close_door", 1.f, eng::WrapMode::Once));
    clips->AddClip(clip("mothership_stuck_open_door", 1.f, eng::WrapMode::Once));
    return m.ref();
  }
  // The HUD with its mission list (rows are made once the tutorial is complete).
  IngameGUIController& Hud() {
    auto o = world.Spawn("HUD");
    auto list = o.Child("MissionContainer");
    list.Add<MissionContainerController>()->MissionContainer = list.ref();
    hud = o.Add<IngameGUIController>().component();
    hud->MissionContainer = list.ref();
    return *hud;
  }
  [[nodiscard]] std::string Counter(const eng::Ref<MissionItem>& row) const {
    return row && row->ItemText ? row->ItemText->text : "<no row>";
  }

  eng::Ref<GameHandler> manager;
  eng::Ref<eng::Transform> startPos;
  eng::Ref<Duze> ship;
  eng::Ref<IngameGUIController> hud;
};

}  // namespace game::testing
