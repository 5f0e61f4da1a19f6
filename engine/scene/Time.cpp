/*
 * Answers time queries from the clocks of the current world and passes changes of the fixed step
 * and time scale on to that world. With no current world, reads fall back to default-constructed
 * clocks, while the two world setters go through World::Require(). The target frame rate is kept
 * by the platform application instead.
 */
#include "engine/scene/Time.h"

#include "engine/platform/PlatformServices.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
const Clocks& C() {
  // Static because the function returns a reference, which must outlive the call when there is no
  // world.
  static const Clocks none;
  World* w = World::Current();
  return w ? w->clocks() : none;
}
}  // namespace

float Time::deltaTime() { return C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() {
  const Clocks& c = C();
  return static_cast<float>(c.inFixedTimeStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
// Near 100000 s a float moves in steps of about 0.008 s, so fine timing over long runs needs this
// form.
double Time::timeAsDouble() {
  const Clocks& c = C();
  return c.inFixedTimeStep ? c.fixedTime : c.time;
}
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return C().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { World::Require().SetFixedDeltaTime(seconds); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { World::Require().SetTimeScale(scale); }
int Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixedTimeStep; }
int Time::targetFrameRate() { return PlatformServices::Current().application().targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { PlatformServices::Current().application().SetTargetFrameRate(fps); }

}  // namespace eng
