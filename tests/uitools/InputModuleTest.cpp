// VexaInput's simulated taps and presses, the shared input module and its disc helper.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/uitools/UiToolsFixture.h"
#include "uitools/SharedEventSystem.h"

namespace vexa::test {
namespace {

// A simulated tap stands in for the engine's touches during two frames and then gives way to them
// again.
TEST(VexaInput, ASimulatedTapGoesDownInTheNextFrameAndUpInTheOneAfter) {
  UiToolsWorld world;
  world.Frame();
  world.input().BeginTouch(7, {10.f, 20.f});  // a real finger, held throughout
  world.Frame();
  VexaInput::SimulateTouchClick();
  // The frame of the request still reads the engine's touches.
  ASSERT_EQ(VexaInput::touchCount(), 1);
  EXPECT_EQ(VexaInput::GetTouch(0).fingerId, 7);
  // Kept because both steps of the tap must report this same point. The checks below hold it on
  // the screen, with the upper limits excluded.
  const eng::Vector2 point = VexaInput::simulatedTouchPoint;
  EXPECT_GE(point.x, 0.f);
  EXPECT_LT(point.x, 1920.f);
  EXPECT_LT(point.y, 1080.f);
  struct Step {
    eng::TouchPhase phase;
    int fingerId;
  };
  // The count stays at 1 while the real finger is down, so the simulated touch replaces it and is
  // not added to it. Finger 7 is back in the third frame.
  const Step steps[] = {
      {eng::TouchPhase::Began, 0}, {eng::TouchPhase::Ended, 0}, {eng::TouchPhase::Stationary, 7}};
  for (const Step& s : steps) {
    world.Frame();
    ASSERT_EQ(VexaInput::touchCount(), 1);
    const eng::Touch t = VexaInput::GetTouch(0);
    EXPECT_EQ(t.phase, s.phase);
    EXPECT_EQ(t.fingerId, s.fingerId);
    if (s.fingerId == 0) {
      EXPECT_EQ(t.position, point);
    }
  }
  world.input().EndTouch(7);
  // An ended touch is still reported for a frame, so the list is empty after the second.
  world.Frames(2);
  EXPECT_EQ(VexaInput::touchCount(), 0);
  // Index 0 may be read without a finger. The result has finger id 0 like a simulated touch, so
  // callers must go by touchCount().
  EXPECT_EQ(VexaInput::GetTouch(0).fingerId, 0);  // no finger: the all-zero touch
  EXPECT_EQ(VexaInput::GetTouch(0).position, eng::Vector2::zero);
}

// A simulated press waits until it is read and the first read uses it up, whichever button is
// asked for.
TEST(VexaInput, ASimulatedMousePressIsReadOnce) {
  UiToolsWorld world;
  world.Frame();
  EXPECT_FALSE(VexaInput::GetMouseButtonDown(0));
  VexaInput::SimulateMouseButtonDown();
  EXPECT_TRUE(VexaInput::GetMouseButtonDown(0));
  EXPECT_FALSE(VexaInput::GetMouseButtonDown(0));
  VexaInput::SimulateMouseButtonDown();
  world.Frame();
  EXPECT_TRUE(VexaInput::mousePresent());  // presence does not use the press up
  // The press came before the frame change and survived it. It was made without naming a button
  // and answers for button 1 too.
  EXPECT_TRUE(VexaInput::GetMouseButtonDown(1));
  world.Frame();
  EXPECT_FALSE(VexaInput::GetMouseButtonDown(1));
  world.input().SetMousePresent(false);
  world.Frame();
  EXPECT_FALSE(VexaInput::mousePresent());
}

// A button over the whole test screen, so a simulated tap hits it wherever its point falls. The
// listener points back at this struct, which must therefore stay in place.
struct TapScene {
  explicit TapScene(UiToolsWorld& world) {
    SharedEventSystem::Initilize();
    auto canvas = world.Spawn("Canvas").Rect().Add<eng::Canvas>();
    canvas.Add<eng::GraphicRaycaster>();
    auto b = world.Spawn("Button").Rect();
    b.transform()->SetParent(canvas.transform(), false);
    static_cast<eng::RectTransform*>(b.transform())->SetSizeDelta({1920.f, 1080.f});
    b.Add<eng::Image>();
    button = b.Add<eng::Button>().component();
    button->onClick.AddListener([this] { ++clicks; });
    // Lets the event system and the canvas get ready before the first touch.
    world.Frames(2);
  }
  eng::Ref<eng::Button> button;
  int clicks = 0;
};

TEST(SharedInputModule, ASimulatedTapClicksWhatLiesUnderIt) {
  UiToolsWorld world;
  TapScene scene(world);
  VexaInput::SimulateTouchClick();  // between frames: the next frame presses
  world.Frame();
  EXPECT_TRUE(scene.button->isPointerDown());
  // The press alone is no click. That comes with the release in the next frame.
  EXPECT_EQ(scene.clicks, 0);
  world.Frame();
  EXPECT_EQ(scene.clicks, 1);
  world.Frame();
  EXPECT_EQ(scene.clicks, 1);
  // A real tap goes the same way.
  world.Click("Canvas/Button");
  EXPECT_EQ(scene.clicks, 2);
}

// Switching the module off releases the button it held, and the later release of the finger must
// not count as a click.
TEST(SharedInputModule, DeactivationEndsTheHeldPressWithoutAClick) {
  UiToolsWorld world;
  TapScene scene(world);
  world.Press("Canvas/Button");
  EXPECT_TRUE(scene.button->isPointerDown());
  auto module = SharedEventSystem::Instance()->GetComponent<SharedInputModule>();
  module->SetEnabled(false);
  world.Release();
  EXPECT_EQ(scene.clicks, 0);
  EXPECT_EQ(eng::EventSystem::current()->currentInputModule(), nullptr);
  module->SetEnabled(true);
  // The module needs a frame to become current again before it can handle a click.
  world.Frame();
  world.Click("Canvas/Button");
  EXPECT_EQ(scene.clicks, 1);
}

TEST(SharedInputModule, CircleFillsADiscAndSkipsPixelsOutsideTheTexture) {
  eng::Texture2D texture(8, 8);
  // A cleared texture, so that each red pixel counted below comes from Circle.
  texture.Fill(eng::Color::clear);
  SharedInputModule::Circle(texture, 1, 1, 2, eng::Color::red);
  int filled = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (texture.GetPixel(x, y) == eng::Color::red) ++filled;
  // i = 0: j 0..2; i = 1: j 0..2 (ceil √3); i = 2: j 0; mirrored and clipped at the corner.
  EXPECT_TRUE(texture.GetPixel(1, 3) == eng::Color::red);
  EXPECT_TRUE(texture.GetPixel(3, 1) == eng::Color::red);
  EXPECT_TRUE(texture.GetPixel(2, 3) == eng::Color::red);
  // Offset (2, 1) stays empty while (1, 2) is filled: the height is rounded up per column, so the
  // disc is not symmetric across its diagonal.
  EXPECT_FALSE(texture.GetPixel(3, 2) == eng::Color::red);
  // Columns 0, 1 and 2 have rows 0 to 3 filled, which is 12, and column 3 adds one. Column -1 and
  // row -1 fall outside.
  EXPECT_EQ(filled, 13);
}

}  // namespace
}  // namespace vexa::test
