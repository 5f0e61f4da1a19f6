/*
 * Drives the loading mask through a whole scene change: fade in, switch to "Loading", load the
 * next scene behind the mask, fade out and hide. StartLoading runs the first half as a routine.
 * Once it has ended, LoadSceneInternal starts the load of the scene named in GameManager, and the
 * end of that load sets off the fade-out. The mask, its current fade and the next scene are static
 * state, so they are reset around each test. Fixed frames make every alpha value exact, and the
 * tests count frames to pin down the timing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/RoutineHandler.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "loadinghandler/GameManager.h"
#include "screens/LoadingGUIHandler.h"
#include "screens/LoadingMaskGUI.h"

namespace {

using game::LoadingMaskGUI;

// Frames of an eighth of a second (exact in binary): each half of a fade is four of them.
constexpr float kDt = 0.125f;

class LoadingMaskTest : public ::testing::Test {
 protected:
  // The order matters: statics are cleared first, the template exists before anything asks for the
  // mask, and the listener is added after "Start" has loaded, so `loads` begins empty.
  void SetUp() override {
    LoadingMaskGUI::ResetForTests();
    vexa::GameManager::ResetForTests();
    world.RegisterTemplate("GUI/LoadingMaskGUI", [](eng::ObjectBuilder& root) {
      root.Rect();
      eng::Ref<LoadingMaskGUI> mask = root.Add<LoadingMaskGUI>();
      mask->BackGround = root.Child("BackGround").Rect().Add<eng::Image>();
      mask->images = {root.Child("Logo").Rect().Add<eng::Image>(),
                      root.Child("Spinner").Rect().Add<eng::Image>()};
      mask->texts = {root.Child("Label").Rect().Add<eng::Text>()};
    });
    world.RegisterScene("Start", [](eng::SceneBuilder& s) { s.Object("StartMarker"); });
    world.RegisterScene("Loading", [](eng::SceneBuilder& s) { s.Object("LoadingMarker"); });
    world.RegisterScene("Next", [](eng::SceneBuilder& s) { s.Object("NextMarker"); });
    world->LoadScene("Start");
    world.Frame(kDt);
    vexa::RoutineHandler::Initialize();
    world->sceneLoaded.Add([this](eng::Scene scene, eng::LoadSceneMode) { loads.push_back(scene.name()); });
  }
  void TearDown() override {
    LoadingMaskGUI::ResetForTests();
    vexa::GameManager::ResetForTests();
  }

  eng::RoutineHandle StartLoading() {
    return vexa::RoutineHandler::Instance()->StartRoutine(game::LoadingGUIHandler::InitializeInternal());
  }
  LoadingMaskGUI& mask() { return *LoadingMaskGUI::Instance(); }
  [[nodiscard]] float Backdrop() { return mask().BackGround->color().a; }
  // The artwork's colour, which every image and text shares.
  [[nodiscard]] eng::Color Artwork() {
    // The first image is the reference for all the others, so the template must supply at least
    // one. A mismatch is reported here and the caller's check still runs.
    const eng::Color c = mask().images.front()->color();
    for (const auto& image : mask().images) EXPECT_EQ(image->color(), c);
    for (const auto& text : mask().texts) EXPECT_EQ(text->color(), c);
    return c;
  }
  // Frames until `done`; the count, or -1 after `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 40) {
    // The condition is tested only after a frame, so the smallest result is 1, even if it already
    // held before the call.
    for (int n = 1; n <= limit; ++n) {
      world.Frame(kDt);
      if (done()) return n;
    }
    return -1;
  }

  eng::testing::TestWorld world;
  std::vector<std::string> loads;
};

TEST_F(LoadingMaskTest, FadesInLoadsTheNextSceneBehindItAndFadesOutOnRealTime) {
  // With scaled time stopped, the fades can only advance on unscaled time.
  world->SetTimeScale(0.f);
  const eng::RoutineHandle loading = StartLoading();
  ASSERT_TRUE(LoadingMaskGUI::Initialized());
  EXPECT_TRUE(mask().sceneObject()->activeInHierarchy());
  // The first step runs inside StartRoutine, before any frame. Half a fade is four steps, so the
  // backdrop is at 0.25 at once and needs three more frames.
  EXPECT_EQ(Backdrop(), 0.25f);
  EXPECT_EQ(Artwork(), (eng::Color{0.f, 0.f, 0.f, 0.f}));
  EXPECT_EQ(FramesUntil([&] { return Backdrop() == 1.f; }), 3) << "half a second with the first step";
  EXPECT_EQ(Artwork().a, 0.f);
  // The artwork starts only when the backdrop is full, so its half takes four whole frames.
  EXPECT_EQ(FramesUntil([&] { return Artwork().a == 1.f; }), 4);
  EXPECT_EQ(Artwork(), (eng::Color{1.f, 1.f, 1.f, 1.f}));
  EXPECT_TRUE(loading.IsRunning());
  EXPECT_EQ(FramesUntil([&] { return !loading.IsRunning(); }), 2) << "ends once \"Loading\" is there";
  EXPECT_EQ(loads, std::vector<std::string>{"Loading"});
  EXPECT_TRUE(mask().loaded);
  EXPECT_FALSE(LoadingMaskGUI::currentFadeRoutine.IsRunning());

  vexa::GameManager::NextScene = "Next";
  vexa::GameManager::NextSceneID = -1;
  // Spreading the load over three frames shows that the mask waits for its end and doesn't fade
  // out early.
  world->SetAsyncLoadFrames(3);
  game::LoadingGUIHandler::LoadSceneInternal();
  ASSERT_TRUE(mask().async);
  EXPECT_EQ(FramesUntil([&] { return loads.size() == 2; }), 3);
  EXPECT_EQ(loads.back(), "Next");
  EXPECT_TRUE(world->GetSceneByName("Next").isLoaded());
  EXPECT_TRUE(mask().sceneObject()->activeSelf()) << "the mask outlives the load";
  EXPECT_EQ(Artwork().a, 0.75f) << "the fade-out's first step ran in the load";
  EXPECT_EQ(FramesUntil([&] { return Artwork().a == 0.f; }), 3);
  // The fade-out lowers only the alpha and leaves the artwork white, unlike the fade-in, which
  // begins at transparent black.
  EXPECT_EQ(Artwork(), (eng::Color{1.f, 1.f, 1.f, 0.f}));
  EXPECT_EQ(Backdrop(), 1.f);
  EXPECT_EQ(FramesUntil([&] { return Backdrop() == 0.f; }), 4);
  // Hiding takes one frame more than the fade, and it also clears the handle. After the fade-in
  // the handle had merely stopped running.
  EXPECT_EQ(FramesUntil([&] { return !mask().sceneObject()->activeSelf(); }), 1);
  EXPECT_FALSE(LoadingMaskGUI::currentFadeRoutine);

  // Hidden, it lets later scene loads be.
  world->LoadScene("Start");
  // If the hidden mask still reacted to scene loads, this one would bring it back or log an error.
  world.Frames(3, kDt);
  EXPECT_FALSE(mask().sceneObject()->activeSelf());
  EXPECT_EQ(world.log().Count(eng::LogType::Exception) + world.log().Count(eng::LogType::Error), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
}

TEST_F(LoadingMaskTest, ASecondStartStopsTheRunningFadeAndStartsItsOwn) {
  const eng::RoutineHandle first = StartLoading();
  world.Frames(2, kDt);
  const eng::RoutineHandle firstFade = LoadingMaskGUI::currentFadeRoutine;
  ASSERT_TRUE(firstFade.IsRunning());
  // One step at the start and two frames make three quarters, so the second start clearly
  // interrupts an unfinished fade.
  EXPECT_EQ(Backdrop(), 0.75f);
  const eng::RoutineHandle second = StartLoading();
  EXPECT_FALSE(firstFade.IsRunning());
  EXPECT_TRUE(LoadingMaskGUI::currentFadeRoutine.IsRunning());
  EXPECT_FALSE(LoadingMaskGUI::currentFadeRoutine == firstFade);
  EXPECT_EQ(Backdrop(), 0.25f) << "the new fade starts from the start";
  // Nine frames are the length of an undisturbed run: three for the backdrop, four for the artwork
  // and two for the switch. The first routine ends along with the second.
  EXPECT_EQ(FramesUntil([&] { return !first.IsRunning() && !second.IsRunning(); }), 9);
  EXPECT_EQ(loads, std::vector<std::string>{"Loading"}) << "one switch to the loading scene";
}

TEST_F(LoadingMaskTest, TheNextSceneLoadsByBuildIndexUnlessItIsMinusOne) {
  const int next = world->scenes().BuildIndexOf("Next");
  ASSERT_GE(next, 0);
  // The name points to a different scene than the index, so arriving in "Next" proves that the
  // index takes precedence.
  vexa::GameManager::NextScene = "Start";
  vexa::GameManager::NextSceneID = next;
  const eng::RoutineHandle loading = StartLoading();
  ASSERT_GT(FramesUntil([&] { return !loading.IsRunning(); }), 0);
  game::LoadingGUIHandler::LoadSceneInternal();
  ASSERT_GT(FramesUntil([&] { return loads.size() == 2; }), 0);
  EXPECT_EQ(loads.back(), "Next");
  // The first change must be finished and the mask hidden before the second one starts.
  ASSERT_GT(FramesUntil([&] { return !mask().sceneObject()->activeSelf(); }), 0);

  // A scene that does not exist is refused by the engine: the mask stays over "Loading".
  vexa::GameManager::NextScene = "Nowhere";
  vexa::GameManager::NextSceneID = -1;
  const eng::RoutineHandle again = StartLoading();
  ASSERT_GT(FramesUntil([&] { return !again.IsRunning(); }), 0);
  game::LoadingGUIHandler::LoadSceneInternal();
  // A refused load leaves no operation to wait for, so nothing sets off the fade-out.
  EXPECT_FALSE(mask().async);
  world.Frames(5, kDt);
  EXPECT_TRUE(mask().sceneObject()->activeSelf());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "Nowhere"));
}

}  // namespace
