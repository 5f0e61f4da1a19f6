// Scene changes and the full-screen fades, with the music that follows them and the level start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "game/AbilityTypes.h"
#include "screens/MainMenuController.h"
#include "tests/game/GameFixture.h"
#include "world/Music.h"

namespace game {
namespace {

using Dir = FadeController::FadeDirection;

// Both helper objects are kept across loads because several tests replace the loaded scenes while
// a routine runs on the host and colours the image. The fade code reaches the image through the
// static FadeController::fadeOutUIImage, so SetUp points it at this world's image before a test
// starts a fade.
class SceneChangeTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Each scene gets a single root object named after it, such as MenuRoot for Menu. The tests
    // look that object up to tell whether a scene is present and switched on.
    for (const char* name : {"Menu", "Other", "galaxy", "EndGame_1", "Level_0", "Level_4", "Level_5",
                             "Level_7", "Level_9", "Desert_1"})
      world.RegisterScene(name, [name](eng::SceneBuilder& s) { s.Object(std::string(name) + "Root"); });
    world->LoadScene("Menu");
    world.Frame();
    host = world.Spawn("Host").KeepAcrossLoads().Add<SceneChanger>();
    image = world.Spawn("Fade").KeepAcrossLoads().Add<eng::Image>();
    // The image starts switched off, so the first In fade has to enable it itself.
    image->SetEnabled(false);
    FadeController::fadeOutUIImage = image;
  }

  // Runs the routine on the host, noting the image's alpha after the start and after each frame.
  std::vector<float> RunFade(eng::Routine routine, float dt, int maxFrames = 400) {
    std::vector<float> alphas;
    // The first alpha is read before a frame has run, so it shows what the routine does inside
    // StartRoutine, up to its first wait.
    eng::RoutineHandle handle = host->StartRoutine(std::move(routine));
    alphas.push_back(image->color().a);
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) {
      world.Frame(dt);
      alphas.push_back(image->color().a);
    }
    // The frame limit ends the loop for a routine that never finishes, and this check then turns
    // that into a failure instead of a hang.
    EXPECT_FALSE(handle.IsRunning());
    return alphas;
  }
  std::vector<std::string> LoadedScenes() {
    std::vector<std::string> out;
    for (int i = 0; i < world->sceneCount(); ++i) out.push_back(world->GetSceneAt(i).name());
    return out;
  }
  eng::AudioManager& audio() { return eng::AudioManager::Of(world.world()); }

  eng::Ref<SceneChanger> host;
  eng::Ref<eng::Image> image;
};

TEST_F(SceneChangeTest, FadesStepTheAlphaByTheScaledFrameTimeAndSwitchTheImage) {
  constexpr float dt = 1.f / 32.f;  // with fadeSpeed 1/8 a step is exactly 0.25
  FadeController::fadeSpeed = 0.125f;
  // A fade takes its first step while it is being started, with the delta of the frame before it.
  // This frame makes that delta equal to dt.
  world.Frame(dt);
  // The step is dt / fadeSpeed = (1/32) / (1/8) = 0.25. The alpha is applied and then stepped, so
  // 1 is still shown, and the closing frame finds the value past the end and leaves the picture
  // alone. That is why the last value appears twice. Exact comparison works because quarters have
  // exact float values.
  EXPECT_EQ(RunFade(FadeController::Fade(Dir::In, false), dt),
            (std::vector<float>{0.f, .25f, .5f, .75f, 1.f, 1.f}));
  EXPECT_TRUE(image->enabled()) << "an In fade leaves the image on";
  EXPECT_EQ(RunFade(FadeController::Fade(Dir::Out, false), dt),
            (std::vector<float>{1.f, .75f, .5f, .25f, 0.f, 0.f}));
  EXPECT_FALSE(image->enabled()) << "an Out fade switches it off";

  // A step that does not divide 1 stops just short of opaque (applied before it is stepped).
  FadeController::fadeSpeed = 0.1f;
  // Here the step is (1/32) / 0.1 = 0.3125, so 0, 0.3125, 0.625 and 0.9375 are applied, and the
  // next value, 1.25, is past the end and is not. The last alpha is therefore within one step of
  // 1, which gives the lower bound of about 1 - 0.3125.
  const std::vector<float> in = RunFade(FadeController::Fade(Dir::In, false), dt);
  EXPECT_LT(in.back(), 1.f);
  EXPECT_GT(in.back(), 0.68f);
}

TEST_F(SceneChangeTest, AFadeHoldsWhileTheTimeScaleIsZero) {
  FadeController::fadeSpeed = 1.f;
  world.Frame();
  eng::RoutineHandle handle = host->StartRoutine(FadeController::Fade(Dir::In, false));
  world.Frames(3);
  world->SetTimeScale(0.f);
  world.Frame();  // applies the step taken before the pause
  const float reached = image->color().a;
  // At the default 60 frames a second this is two seconds, twice the length of the whole fade, so
  // a fade that ignored the time scale would have ended by now.
  world.Frames(120);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(image->color().a, reached);
  world->SetTimeScale(1.f);
  // Seventy frames are a little over one second, enough for whatever remained of the one-second
  // fade.
  world.Frames(70);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SceneChangeTest, FromTheGalaxyTheMusicFollowsThePictureBetweenZeroAndTheSavedVolume) {
  // The saved volume is the ceiling of the fade and the audio manager's volume is what is heard.
  // Both are set so that they agree at the start.
  DuzeDataController::SetMusicVolume(0.3f);
  audio().SetMusicVolume(0.3f);
  FadeController::fadeSpeed = 1.f;
  world.Frame();

  std::vector<std::pair<float, float>> steps;  // alpha applied, music volume after the frame
  eng::RoutineHandle handle = host->StartRoutine(FadeController::Fade(Dir::In, true));
  while (handle.IsRunning()) {
    const float alpha = image->color().a;
    // Both values are read before the next frame runs, so each pair belongs to the same step of
    // the fade.
    steps.emplace_back(alpha, audio().musicVolume());
    world.Frame();
  }
  for (const auto& [alpha, volume] : steps) {
    SCOPED_TRACE(alpha);
    // The expected volume is the smaller of 1 - alpha and the saved 0.3. At alpha 0.5 the picture
    // would allow 0.5, so the music stays at 0.3; at alpha 0.8 it is down to 0.2.
    if (1.f - alpha > 0.3f) {
      EXPECT_EQ(volume, 0.3f) << "the music stays until the picture is 0.7 opaque";
    } else {
      EXPECT_EQ(volume, 1.f - alpha) << "then follows it down";
    }
  }
  // The loop does not sample the state after the routine's last frame, so the end is checked
  // separately. It must be exactly silent, whatever rounding the added steps have gathered.
  EXPECT_EQ(audio().musicVolume(), 0.f);

  float highest = 0.f;
  handle = host->StartRoutine(FadeController::Fade(Dir::Out, true));
  while (handle.IsRunning()) {
    // The peak is tracked because a volume that simply followed 1 - alpha would climb past 0.3 on
    // the way to a clear picture.
    highest = std::max(highest, audio().musicVolume());
    world.Frame();
  }
  EXPECT_LE(highest, 0.3f);
  EXPECT_EQ(audio().musicVolume(), 0.3f) << "and rises back to exactly the saved volume";
}

TEST_F(SceneChangeTest, FadeAndLoadSceneFindsTheGalaxyAndTheEndGameInAnyCase) {
  DuzeDataController::SetMusicVolume(0.5f);
  audio().SetMusicVolume(0.5f);
  FadeController::fadeSpeed = 0.25f;
  world.Frame();
  // The upper-case name is recognised as the galaxy for the music, yet no scene is registered
  // under it. The fade therefore runs in full and the load that follows leaves Menu in place.
  RunFade(FadeController::FadeAndLoadScene(Dir::In, "GALAXY"), 1.f / 60.f);
  EXPECT_EQ(audio().musicVolume(), 0.f) << "the music faded with the picture";
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Menu"}) << "scene names themselves are matched exactly";

  // The previous fade left the volume at 0. Without this reset the next silence check would pass
  // even if the music had not faded.
  audio().SetMusicVolume(0.5f);
  RunFade(FadeController::FadeAndLoadScene(Dir::In, "galaxy"), 1.f / 60.f);
  EXPECT_EQ(audio().musicVolume(), 0.f);
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"galaxy"});

  AppController::START_ENDGAME = true;
  RunFade(FadeController::FadeAndLoadScene(Dir::In, "EndGame_1"), 1.f / 60.f);
  // The ability and the flag are checked before the frames that show the new scene, so both
  // changes belong to the routine itself and not to anything in the loaded scene.
  EXPECT_TRUE(DuzeDataController::GetAbility(AbilityTypes::SpiderDroneGun));
  EXPECT_FALSE(AppController::START_ENDGAME);
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"EndGame_1"});
}

TEST_F(SceneChangeTest, LoadSceneReplacesEveryLoadedSceneWithoutWarnings) {
  // With two scenes loaded, the test can tell replacing all of them from replacing just the active
  // one.
  world->LoadScene("Other", eng::LoadSceneMode::Additive);
  world.Frame();
  ASSERT_EQ(LoadedScenes(), (std::vector<std::string>{"Menu", "Other"}));
  world.log().Clear();
  SceneChanger::LoadScene("galaxy");
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"galaxy"});
  EXPECT_EQ(world.log().Count(eng::LogType::Warning) + world.log().Count(eng::LogType::Error), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
  EXPECT_TRUE(host) << "objects kept across loads stay";
}

TEST_F(SceneChangeTest, AnUnknownSceneKeepsTheLoadedScenes) {
  world.log().Clear();
  SceneChanger::LoadScene("Nowhere");
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Menu"});
  EXPECT_TRUE(world->Find("MenuRoot"));
  // One bad request must give one error that names the scene, and the scene already loaded stays
  // usable.
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 1u);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "Nowhere"));
}

TEST_F(SceneChangeTest, TheAdditiveHistoryPausesAndRestoresTheActiveScene) {
  world.Frame();  // the host starts: "galaxy" opens the history
  EXPECT_EQ(SceneChanger::sceneHistory, std::vector<std::string>{"galaxy"});
  EXPECT_FALSE(SceneChanger::PreviousScene()) << "one name is no history";

  SceneChanger::LoadSceneAdditive("Other");
  // This is checked before a frame runs, so the roots are switched off inside the call and not
  // when the new scene arrives. The lookup passes over objects that are switched off.
  EXPECT_FALSE(world->Find("MenuRoot")) << "the active scene's roots are switched off";
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Menu", "Other"}));
  EXPECT_EQ(SceneChanger::sceneHistory, (std::vector<std::string>{"galaxy", "Other"}));

  EXPECT_TRUE(SceneChanger::PreviousScene());
  // The roots come back on within the call, while the removal of Other is checked two frames
  // later.
  EXPECT_TRUE(world->Find("MenuRoot"));
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(SceneChanger::activeSceneObjectsBeforeScenePaused.size(), 1u) << "the list keeps its entries";

  world->LoadScene("Other", eng::LoadSceneMode::Additive);
  world.Frame();
  // The reference is taken to the first copy of the root. It turns false once that object is
  // destroyed, which separates a real reload from a scene that was merely left alone.
  const eng::Ref<eng::SceneObject> before = world->Find("OtherRoot");
  SceneChanger::RestartScene("Other");
  world.Frames(2);
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Menu", "Other"}));
  EXPECT_FALSE(before) << "the old copy went";
  EXPECT_TRUE(world->Find("OtherRoot"));
}

TEST_F(SceneChangeTest, StartingALevelComputesItsNumberSceneAndAbilities) {
  struct Case {
    const char* prefix;
    int start;
    int selected;
    // The level number is start plus selected minus one, with a selection of 0 treated like 1.
    // Start 7 with selection 3 gives 9, and start 7 with selection 0 or 1 gives 7.
    int playLevel;
    const char* scene;
    // Among the Level scenes here the laser is absent at 0 and 4 and present from 5 upwards, while
    // Desert_1 has it despite its low number.
    bool laser;
  };
  for (const Case& c : {Case{"Level", 0, 1, 0, "Level_0", false}, Case{"Level", 7, 3, 9, "Level_9", true},
                        Case{"Level", 7, 0, 7, "Level_7", true}, Case{"Level", 7, 1, 7, "Level_7", true},
                        Case{"Level", 4, 1, 4, "Level_4", false}, Case{"Level", 5, 1, 5, "Level_5", true},
                        Case{"Desert", 1, 1, 1, "Desert_1", true}}) {
    SCOPED_TRACE(c.scene + std::string(" from ") + std::to_string(c.selected));
    // The cases share one world and its static data, so abilities granted by an earlier case must
    // go. Otherwise the laser gained at Level_9 would still be there when Level_4 expects none.
    DuzeDataController::RemoveAbility(AbilityTypes::LaserGun);
    DuzeDataController::RemoveAbility(AbilityTypes::MineralSensors);
    DuzeDataController::SetCompleteTutorial(false);
    // Every flag is raised first so that the check at the end proves the start lowered it.
    AppController::SHOW_TUTORIAL_HOME = AppController::SHOW_TUTORIAL_GALAXY =
        AppController::SHOW_TUTORIAL_START = AppController::SHOW_TUTORIAL_UPGRADE =
            AppController::START_ENDGAME = true;
    AppController::PLANET_LEVEL_PREFIX = c.prefix;
    AppController::PLANET_START_LEVEL_ID = c.start;
    AppController::PLANET_SELECTED_LEVEL_ID = c.selected;
    FadeController::ContinueStartLevel(false);
    world.Frames(2);
    EXPECT_EQ(AppController::PLAY_LEVEL, c.playLevel);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{c.scene});
    EXPECT_TRUE(DuzeDataController::GetAbility(AbilityTypes::MineralSensors));
    EXPECT_EQ(DuzeDataController::GetAbility(AbilityTypes::LaserGun), c.laser);
    EXPECT_TRUE(DuzeDataController::GetCompleteTutorial());
    EXPECT_FALSE(AppController::SHOW_TUTORIAL_HOME || AppController::SHOW_TUTORIAL_GALAXY ||
                 AppController::SHOW_TUTORIAL_START || AppController::SHOW_TUTORIAL_UPGRADE ||
                 AppController::START_ENDGAME);
  }
}

TEST_F(SceneChangeTest, StartingFromTheGalaxyKeepsTheMenuMusicPlaceAndEndsItsTutorial) {
  AppController::PLANET_LEVEL_PREFIX = "Level";
  MusicController::MAIN_MENU_LAST_TIMESTAMP = 12.5f;
  FadeController::ContinueStartLevel(true);
  EXPECT_EQ(MusicController::MAIN_MENU_LAST_TIMESTAMP, 12.5f) << "no menu music: nothing to keep";

  // The menu object is not kept across loads, so it is spawned after the frames that let a load
  // from the first start finish.
  world.Frames(2);
  auto menu = world.Spawn("GalaxyMap").Add<MainMenuController>();
  menu->IsTutorial = menu->HideHomeButton = menu->HideSatelliteButton = true;
  MusicController::MAIN_MENU_MUSIC = audio().PlayMusic(ToClip(Music::main_menu));
  world.Frames(30);  // half a second of music
  const float played = MusicController::MAIN_MENU_MUSIC.time();
  ASSERT_GT(played, 0.f);
  FadeController::ContinueStartLevel(true);
  // The position and the tutorial flags are read straight after the call, before a frame can
  // replace the scene that holds the menu.
  EXPECT_EQ(MusicController::MAIN_MENU_LAST_TIMESTAMP, played);
  EXPECT_FALSE(menu->IsTutorial || menu->HideHomeButton || menu->HideSatelliteButton);
}

}  // namespace
}  // namespace game
