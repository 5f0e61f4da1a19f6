// The boot from the logo scene to the first scene, under scripted services.
#include <gtest/gtest.h>

#include <string>

#include "app/Content.h"
#include "app/Startup.h"
#include "buildconfig/BuildConfigLoader.h"
#include "callbackmanager/CallbackManager.h"
#include "content/GameContent.h"
#include "engine/render/RenderPipelineDebug.h"
#include "engine/services/AdsAgent.h"
#include "engine/services/AssetCatalog.h"
#include "engine/services/EngineServices.h"
#include "engine/services/GameServices.h"
#include "engine/testing/TestWorld.h"
#include "loadinghandler/GameManager.h"
#include "loadinghandler/LoadingHandler.h"
#include "tests/app/GameBoot.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"

namespace {

using eng::AdsAgent;
using eng::EngineServices;
using game::AppController;
using game::DuzeDataController;
using game::Logo;

constexpr float kDt = 1.f / 64.f;  // exact in binary: a second is 64 frames
constexpr int kSecond = 64;

void ResetAll() { duze::testing::ResetAppStatics(); }

// The scripted sign-in answer: its outcome, and the frames that pass before it arrives.
struct SignIn {
  bool succeeds = true;
  int frames = 10;
};

// Installs the game into a fresh world and measures its boot in frames. A test scripts the
// services and the save first, then calls Run, which fills in the fade marks and the first scene.
class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Game state is held in statics that outlive a world, so it is cleared before the install and
    // again in TearDown.
    ResetAll();
    ASSERT_TRUE(duze::testing::InstallGame(world.world(), table));
    // Only the first scene other than "Logo" is noted, so a boot that passes through "Loading"
    // records that one and not the level behind it.
    world->sceneLoaded.Add([this](eng::Scene scene, eng::LoadSceneMode) {
      if (scene.name() != "Logo" && firstScene.empty()) {
        firstScene = scene.name();
        firstSceneFrame = world->clocks().frameCount;
      }
    });
  }
  void TearDown() override { ResetAll(); }

  void ScriptSignIn(const SignIn& signIn);
  // A local save with these flags, as a earlier run left it.
  void SaveProgress(bool seenIntro, bool tutorialComplete);

  // Boots and runs until the first scene is in; notes when the loading group began to fade in
  // and out (each fade's first step sets its start value, the next frame moves it).
  void Run(int maxFrames = 40 * kSecond) {
    // A test may have booted already to look at the first frame; Run then carries on from there.
    if (!world->booted()) world->Boot("Logo");
    logo = world->FindObjectOfType<Logo>();
    ASSERT_TRUE(logo);
    float last = logo->LoadingGroup->alpha();
    bool reachedOne = false;
    // The limit, 2560 frames by default, lets a stuck boot end with firstScene empty instead of
    // hanging the test.
    for (int i = 0; i < maxFrames && firstScene.empty(); ++i) {
      world.Frame(kDt);
      // The frame just run may have taken the logo away with its scene, so the reference is tested
      // before the alpha is read.
      if (!logo) continue;
      const float alpha = logo->LoadingGroup->alpha();
      const int frame = world->clocks().frameCount;
      // A change seen in frame 11 belongs to a fade that set its start value in frame 10, hence
      // the minus one.
      if (fadeInStart < 0 && alpha > 0.f) fadeInStart = frame - 1;
      if (alpha == 1.f) reachedOne = true;
      // A fall counts as the fade-out only after the group has been fully opaque.
      if (fadeOutStart < 0 && reachedOne && alpha < last) fadeOutStart = frame - 1;
      last = alpha;
    }
    world.Frames(2, kDt);
  }

  eng::testing::TestWorld world;
  vexa::StartupTable table;
  eng::Ref<Logo> logo;
  // Stays at -1 while the fade has not been seen, which the timeline test asserts against before
  // it subtracts.
  int fadeInStart = -1;
  int fadeOutStart = -1;
  std::string firstScene;
  int firstSceneFrame = -1;
};

// One boot under scripted services: how ads, engine services and sign-in answer, and how long the
// loading group must then stay up.
struct Timeline {
  const char* what;
  AdsAgent::Answer ads;  // after 30 frames unless Never
  EngineServices::Answer services;
  SignIn signIn;
  int upFrames;  // from the loading group's fade-in to its fade-out
  bool exceptionLogged;
};
// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const Timeline& c, std::ostream* os) { *os << c.what; }

constexpr int kLoadingFadeIn = kSecond / 2;

// In frames the rows come to 128 when all answer in time or the services fail, 362 without an ad
// answer, 682 with silent services and 672 with a failed sign-in. A silent or failing service
// therefore delays the boot but does not stop it.
const Timeline kTimelines[] = {
    {"AllInTime", AdsAgent::Answer::AfterFrames, EngineServices::Answer::Complete, {}, 2 * kSecond, false},
    {"NoAdAnswer",
     AdsAgent::Answer::Never,
     EngineServices::Answer::Complete,
     {},
     kLoadingFadeIn + 5 * kSecond + 10,
     false},
    {"ServicesFail", AdsAgent::Answer::AfterFrames, EngineServices::Answer::Fail, {}, 2 * kSecond, true},
    {"ServicesSilent",
     AdsAgent::Answer::AfterFrames,
     EngineServices::Answer::Never,
     {},
     kLoadingFadeIn + 10 * kSecond + 10,
     false},
    {"SignInFails",
     AdsAgent::Answer::AfterFrames,
     EngineServices::Answer::Complete,
     {false, 10},
     kLoadingFadeIn + 10 * kSecond,
     false},
};

class BootTimelineTest : public BootTest, public ::testing::WithParamInterface<Timeline> {};

// The answers are scripted before Run boots the world, so they are in place when the boot asks for
// them. Every row must still reach "Intro", as no progress is saved.
TEST_P(BootTimelineTest, TheWaitsOverlapTheLoadingTimeAndTheOptionalServicesCostTheirBudgetAtMost) {
  const Timeline& c = GetParam();
  AdsAgent::Of(world.world()).ScriptInitialization(c.ads, 30);
  // A failure arrives after 3 frames; the other answers are scripted with no delay.
  EngineServices::Of(world.world())
      .ScriptInitialization(c.services, c.services == EngineServices::Answer::Fail ? 3 : 0);
  ScriptSignIn(c.signIn);
  Run();
  ASSERT_GE(fadeInStart, 0);
  ASSERT_GE(fadeOutStart, 0);
  EXPECT_NEAR(fadeOutStart - fadeInStart, c.upFrames, 6);
  // The two fades out (half a second and a second), then the load in the next frame.
  EXPECT_EQ(firstScene, "Intro");
  // 32 frames for the first fade, 64 for the second and 1 for the load make 97, give or take 3.
  EXPECT_NEAR(firstSceneFrame - fadeOutStart, kSecond / 2 + kSecond + 1, 3);
  // A failed service start is logged as exactly one exception, and no row may log an error.
  EXPECT_EQ(world.log().Count(eng::LogType::Exception), c.exceptionLogged ? 1u : 0u)
      << ::testing::PrintToString(world.log().AllTexts());
  EXPECT_EQ(world.log().Count(eng::LogType::Error), 0u) << ::testing::PrintToString(world.log().AllTexts());
}

void BootTest::ScriptSignIn(const SignIn& signIn) {
  eng::GameServices::Of(world.world())
      .QueueSignInAnswer(eng::SignInAnswer::After(
          signIn.frames, signIn.succeeds ? eng::SignInStatus::Success : eng::SignInStatus::InternalError));
}

// Must run before the boot, which reads the record to choose the first scene. Only the two flags
// differ from the shared test record.
void BootTest::SaveProgress(bool seenIntro, bool tutorialComplete) {
  game::DuzeData record = game::testing::Record(0, "local");
  record.HasSeenIntro = seenIntro;
  record.HaveCompletedTutorial = tutorialComplete;
  game::testing::WriteLocal(record);
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Boot, BootTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const ::testing::TestParamInfo<Timeline>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(BootTest, TheStartStepHidesTheDebugUiAndTheLogoAndTheGlobalStateIsReadyAtTheEnd) {
  ScriptSignIn({});
  world->Boot("Logo");
  logo = world->FindObjectOfType<Logo>();
  // A single frame shows the start step alone: the logo's fade-in has barely begun, so its alpha
  // is still under 0.1.
  world.Frame(kDt);
  EXPECT_EQ(eng::RenderPipelineDebug::Of(world.world()).changes(), std::vector<bool>{false});
  EXPECT_EQ(logo->LogoImage->sprite(), logo->imageBootLogo);
  EXPECT_EQ(logo->sceneObject()->transform()->localScale().x, 0.7f);
  EXPECT_LT(logo->LogoImage->color().a, 0.1f);
  Run();
  EXPECT_TRUE(AppController::Instance().Initialized);
  EXPECT_TRUE(game::MusicController::Instance().Initialized);
  EXPECT_TRUE(EngineServices::Of(world.world()).analytics().collecting());
  EXPECT_TRUE(Logo::prewarmSource && Logo::prewarmSource->Status() == eng::TaskStatus::Succeeded);
  // Only the first ads call is pinned down; later ones are free to change.
  EXPECT_EQ(AdsAgent::Of(world.world()).calls().front(), "Init:");
}

struct FirstScene {
  const char* what;
  bool seenIntro;
  bool tutorialComplete;
  std::vector<std::string> loads;  // every scene loaded, in order
};
void PrintTo(const FirstScene& c, std::ostream* os) { *os << c.what; }

// An unseen intro leads to "Intro" and a finished tutorial to the galaxy. A player in between goes
// through "Loading" to the first tutorial level.
const FirstScene kFirstScenes[] = {
    {"NewPlayer", false, false, {"Logo", "Intro"}},
    {"TutorialDone", true, true, {"Logo", "galaxy"}},
    {"InTutorial", true, false, {"Logo", "Loading", "Tutorial_0"}},
};

class BootFirstSceneTest : public BootTest, public ::testing::WithParamInterface<FirstScene> {};

TEST_P(BootFirstSceneTest, TheSavedProgressPicksTheFirstScene) {
  const FirstScene& c = GetParam();
  SaveProgress(c.seenIntro, c.tutorialComplete);
  std::vector<std::string> loads;
  // Added before the boot so that it also catches "Logo", which the fixture's own listener skips.
  world->sceneLoaded.Add([&loads](eng::Scene scene, eng::LoadSceneMode) { loads.push_back(scene.name()); });
  ScriptSignIn({});
  // Values the boot has to overwrite: starting from 5 and "Desert", the later checks for 0 and
  // "Tutorial" cannot pass on leftovers.
  AppController::PLAY_LEVEL = 5;
  AppController::PLANET_LEVEL_PREFIX = "Desert";
  Run();
  // For the tutorial row Run stops at "Loading", so these extra frames let the level itself come
  // in.
  world.Frames(10, kDt);
  EXPECT_EQ(loads, c.loads);
  if (!c.tutorialComplete && c.seenIntro) {
    EXPECT_EQ(AppController::PLAY_LEVEL, 0);
    EXPECT_EQ(AppController::PLANET_LEVEL_PREFIX, "Tutorial");
    EXPECT_EQ(world->GetActiveScene().name(), "Tutorial_0");
  }
}

INSTANTIATE_TEST_SUITE_P(Boot, BootFirstSceneTest, ::testing::ValuesIn(kFirstScenes),
                         [](const ::testing::TestParamInfo<FirstScene>& info) {
                           return std::string(info.param.what);
                         });

// An empty asset type, there only to give the "preload" label something to load.
struct PreloadedSettings final : eng::DataAsset {};

TEST_F(BootTest, PreWarmTwiceLoadsTheCatalogueOnceAndBothFinishTogether) {
  auto& catalog = eng::AssetCatalog::Of(world.world());
  catalog.Register<PreloadedSettings>("game.Settings", {"preload"});
  catalog.Script("preload", eng::CatalogOutcome::Succeed(5));
  world.Frame(kDt);
  eng::Task<> first = Logo::PreWarm();
  eng::Task<> second = Logo::PreWarm();
  // The load is scripted to take 5 frames: after 4 both tasks must still wait, and the fifth
  // completes both.
  world.Frames(4, kDt);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted()) << "the second call waits for the first pre-warm";
  world.Frame(kDt);
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(catalog.loads().size(), 1u);
}

TEST_F(BootTest, AFailedPreWarmFailsItsLaterCallersInsteadOfHoldingThem) {
  auto& catalog = eng::AssetCatalog::Of(world.world());
  catalog.Register<PreloadedSettings>("game.Settings", {"preload"});
  catalog.Script("preload", eng::CatalogOutcome::Fail(2, "offline"));
  world.Frame(kDt);
  eng::Task<> first = Logo::PreWarm();
  // Ten frames are well past the scripted failure at 2, so the next call meets a pre-warm that has
  // already failed. No frame runs after it: the later task must be faulted at once.
  world.Frames(10, kDt);
  eng::Task<> later = Logo::PreWarm();
  EXPECT_TRUE(first.IsFaulted());
  EXPECT_TRUE(later.IsFaulted());
}

}  // namespace
