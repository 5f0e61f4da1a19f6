/*
 * Answers input queries from frame stamps when a simulated press is due and from the engine
 * otherwise. The queries also move the simulation on: GetTouch schedules the release while
 * handling the press, so a tap whose press frame passes without that call gets no release.
 */
#include "uitools/VexaInput.h"

#include "engine/math/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"

namespace vexa {

int VexaInput::touchCount() {
  const int frame = eng::Time::frameCount();
  if (simulateNextTouchPressFrame == frame || simulateNextTouchReleaseFrame == frame) return 1;
  return eng::Input::touchCount();
}

eng::Touch VexaInput::GetTouch(int index) {
  const int frame = eng::Time::frameCount();
  eng::Touch touch{};
  touch.fingerId = 0;
  touch.position = simulatedTouchPoint;
  if (simulateNextTouchPressFrame == frame) {
    // A tap requested in frame 10 is pressed in 11 and released in 12. Repeated calls in frame 11
    // set the same value, and index plays no part in either frame.
    simulateNextTouchReleaseFrame = frame + 1;
    touch.phase = eng::TouchPhase::Began;
    return touch;
  }
  if (simulateNextTouchReleaseFrame == frame) {
    simulateNextTouchPressFrame = 0;
    touch.phase = eng::TouchPhase::Ended;
    return touch;
  }
  simulateNextTouchReleaseFrame = 0;
  if (index >= 0 && index < eng::Input::touchCount()) return eng::Input::GetTouch(index);
  return eng::Touch{};
}

bool VexaInput::GetMouseButtonDown(int index) {
  // A request in frame 10 stores 11, so the first query in frame 10 or 11 takes it, for whichever
  // button is asked; from frame 12 it has lapsed.
  if (simulateNextMouseButtonDownFrame < eng::Time::frameCount())
    return eng::Input::GetMouseButtonDown(index);
  simulateNextMouseButtonDownFrame = 0;
  return true;
}

bool VexaInput::mousePresent() { return eng::Input::mousePresent(); }

void VexaInput::SimulateTouchClick() {
  simulateNextTouchPressFrame = eng::Time::frameCount() + 1;
  eng::Random& random = eng::Random::Shared();
  const int x = random.Range(0, eng::Screen::width());
  const int y = random.Range(0, eng::Screen::height());
  simulatedTouchPoint = {static_cast<float>(x), static_cast<float>(y)};
}

void VexaInput::SimulateMouseButtonDown() { simulateNextMouseButtonDownFrame = eng::Time::frameCount() + 1; }

void VexaInput::ResetForTests() {
  simulateNextMouseButtonDownFrame = 0;
  simulateNextTouchPressFrame = 0;
  simulateNextTouchReleaseFrame = 0;
  simulatedTouchPoint = {};
}

}  // namespace vexa
