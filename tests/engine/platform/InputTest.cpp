/*
 * Checks that input queued on InputState reaches the static Input queries when BeginFrame starts
 * the next frame. The tests queue events, begin a frame and read the result, often over several
 * frames to see when a state starts and ends. The fixture's scope makes its own services current,
 * so the static calls read the same state that input() writes.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformServices.h"

namespace {

using namespace eng;

class InputTest : public ::testing::Test {
 protected:
  InputState& input() { return services.input(); }
  // Must stay above scope: the scope refers to it and has to be destroyed first.
  PlatformServices services;
  PlatformServices::Scope scope{services};
};

TEST_F(InputTest, KeysBecomeVisibleAtTheNextFrameAndDownLastsOneFrame) {
  input().PressKey(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // not before the frame starts
  input().BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKeyDown());
  // A frame without new events ends the down state but leaves the key held.
  input().BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  input().PressKey(KeyCode::Escape);  // already held: no second down
  input().BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  input().ReleaseKey(KeyCode::Escape);
  input().BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  input().BeginFrame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TapsSpanTwoFrames) {
  // One call queues both press and release, and the release waits a frame; otherwise the down and
  // up states would fall together.
  input().TapKey(KeyCode::Space);
  input().ClickMouseButton(0);
  input().SetMousePosition({10.f, 20.f});
  input().BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::mousePosition().ExactlyEquals({10.f, 20.f, 0.f}));
  input().BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A button that was never pressed reads as up.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
  input().BeginTouch(3, {100.f, 50.f});
  input().BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // GetTouch takes a position in the list, not a finger id: finger 3 is at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  input().BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // From {100, 50} to {110, 45} gives the delta {10, -5} checked below.
  input().MoveTouch(3, {110.f, 45.f});
  input().BeginTouch(5, {1.f, 1.f});
  input().BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(Input::GetTouch(0).deltaPosition.ExactlyEquals({10.f, -5.f}));
  EXPECT_TRUE(Input::GetTouch(0).position.ExactlyEquals({110.f, 45.f}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  input().EndTouch(3);
  input().CancelTouch(5);
  input().BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);  // ended touches are reported for one frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  // The delta covers one frame only; finger 3 did not move in this one, so the earlier {10, -5} is
  // gone.
  EXPECT_TRUE(Input::GetTouch(0).deltaPosition.ExactlyEquals(Vector2::zero));

  input().BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  // With no touches left, even index 0 is out of range.
  EXPECT_THROW((void)Input::GetTouch(0), IndexOutOfRange);

  // Like a key tap, this spreads its begin and end over two frames.
  input().TapTouch(1, {5.f, 5.f});
  input().BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  input().BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AxesHoldTheirValueAndUnknownAxesReadZero) {
  input().SetAxis("Horizontal", -1.f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  input().BeginFrame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
  // Nothing is set before this frame, yet the axis keeps -1 until it is set again.
  input().BeginFrame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, EachWorldHasItsOwnSnapshot) {
  input().PressKey(KeyCode::A);
  input().BeginFrame();
  {
    PlatformServices other;
    // Static queries go to the inner services while this scope lives; its end brings back the
    // fixture's, where A is still held.
    PlatformServices::Scope inner(other);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
  }
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

}  // namespace
