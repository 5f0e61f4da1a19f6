#pragma once
// The level's end panels as the level kit ships them ("Kit/EndPanels"), under a level manager
// with a hangar stand-in and a fade image, in a world with the game's statics reset, a cloud
// slot that records every upload and an initialised advertisement service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/content/SceneFiles.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/services/AdsAgent.h"
#include "engine/time/DateClock.h"
#include "engine/ui/Image.h"
#include "game/GameHandler.h"
#include "icloud/Cloud.h"
#include "player/Duze.h"
#include "screens/LevelEndGUIController.h"
#include "screens/LevelEndResultGUIController.h"
#include "screens/ScreensTypes.h"
#include "screens/UpgradeGUI.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"
#include "tests/game/TestCloud.h"
#include "uitools/UiToolsComponentTypes.h"
#include "world/Sounds.h"

namespace game::testing {

// A cloud slot whose saves finish at once; keeps every upload.
class RecordingCloud final : public TestCloudBase {
 public:
  eng::Task<bool> SaveData(Bytes data, std::shared_ptr<const vexa::CloudMetadata>) override {
    uploads.emplace_back(data.begin(), data.end());
    return eng::Task<bool>::FromResult(true);
  }

  std::vector<std::string> uploads;
};

class EndPanelsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Duze::ResetForTests();
    RegisterScreensTypes();
    auto cloudPlugin = std::make_unique<RecordingCloud>();
    cloud = cloudPlugin.get();
    vexa::Cloud::ResetPlugin(std::move(cloudPlugin));
    Resource("Settings/Variables", R"([{"CommonKey": "science_point_per_level", "Value": 20}])");
    Resource("Settings/FathershipProgress", "[]");
    Resource("Settings/Constants", "[]");
    for (const char* name : {"galaxy", "Level_0", "Level_1", "Level_2", "Level_3", "Desert_12", "Vulcan_7"})
      world.RegisterScene(name, [name](eng::SceneBuilder& s) { s.Object(std::string(name) + "Root"); });
    world->LoadScene("Level_0");
    world.Frame();

    world->dataAssets().Register<AdMediationService>("AdMediationService", [](AdMediationService&) {});
    ads().ScriptInitialization(eng::AdsAgent::Answer::AtOnce);
    AdMediationService::Instance()->StartInitialization();

    eng::ComponentTypes& types = eng::ComponentTypes::Of(world.world());
    vexa::RegisterUiToolsComponentTypes(types);
    RegisterScreensComponentTypes(types);
    (void)eng::SceneFiles::Of(world.world());

    gameHandler = world.Spawn("GameHandler").KeepAcrossLoads().Add<GameHandler>();
    gameHandler->SetEnabled(false);  // only its references are used here
    panels = world->InstantiateTemplate("Kit/EndPanels");
    ASSERT_TRUE(panels) << ::testing::PrintToString(world.log().AllTexts());
    panels->KeepAcrossLoads();  // the level manager and its panels outlive the scene changes tested
    gameHandler->LevelEndResultGUI = Child("LevelEndResultGUI");
    gameHandler->LevelEndGUI = Child("LevelEndGUI");
    gameHandler->UpgradeGUI = world.Spawn("UpgradeGUI").KeepAcrossLoads().Active(false);
    hangar = gameHandler->UpgradeGUI->AddComponent<UpgradeGUI>();
    gameHandler->FadeImage = world.Spawn("Fade").KeepAcrossLoads().Add<eng::Image>();
    gameHandler->FadeImage->SetEnabled(false);
    results = gameHandler->LevelEndResultGUI->GetComponent<LevelEndResultGUIController>();
    menu = gameHandler->LevelEndGUI->GetComponent<LevelEndGUIController>();

    world.Frame();  // the canvas lays the panels out

    AppController::PLANET_LEVEL_PREFIX = "Level";
    AppController::PLANET_START_LEVEL_ID = 0;
    AppController::PLANET_SELECTED_LEVEL_ID = 1;
    AppController::PLAY_LEVEL = 0;
  }

  // A descendant of the kit's root by path ("LevelEndGUI/Panel/ExitButton").
  eng::Ref<eng::SceneObject> Child(const std::string& path) {
    eng::Transform* t = panels->transform()->Find(path);
    return t ? eng::Ref<eng::SceneObject>(t->sceneObject()) : eng::Ref<eng::SceneObject>();
  }
  eng::Ref<eng::Button> ButtonAt(const std::string& path) { return Child(path)->GetComponent<eng::Button>(); }
  std::string TextAt(const std::string& path) { return Child(path)->GetComponent<eng::Text>()->text(); }
  eng::AdsAgent& ads() { return eng::AdsAgent::Of(world.world()); }

  // The level's results as the end sequence opens them.
  void OpenResults() {
    gameHandler->LevelEndResultGUI->SetActive(true);
    results->SetupEndPanel();
  }
  // The menu as "collect" opens it.
  void OpenMenu() {
    gameHandler->LevelEndGUI->SetActive(true);
    menu->SetupEndPanel();
  }
  // Runs frames until the current scene is `name` or the frames are spent.
  bool RunUntilScene(const std::string& name, int maxFrames = 400) {
    return world.RunUntil([&] { return world->GetActiveScene().name() == name; }, maxFrames);
  }

  static inline const eng::DateTime kNow{2030, 6, 1, 12, 0, 0, eng::DateTimeKind::Utc};

  eng::ManualDateClock clock{kNow};
  RecordingCloud* cloud = nullptr;
  eng::Ref<GameHandler> gameHandler;
  eng::Ref<eng::SceneObject> panels;
  eng::Ref<LevelEndResultGUIController> results;
  eng::Ref<LevelEndGUIController> menu;
  eng::Ref<UpgradeGUI> hangar;
};

}  // namespace game::testing
