/*
 * Polls Escape from a component's tick and raises a static event while it is held; the start-up
 * method creates the object that does the polling.
 */
#include "android_package/AndroidInputChecker.h"

#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace vexa {

void AndroidInputChecker::Logic() {
  if (IsBackButtonPressed() && OnBackButtonPressed.Count() > 0) OnBackButtonPressed.Raise();
}

bool AndroidInputChecker::IsBackButtonPressed() {
  return eng::Input::keyboardPresent() && eng::Input::GetKey(eng::KeyCode::Escape);
}

void AndroidInputProxy::InitializePlugin() {
  eng::Ref<eng::SceneObject> checker = eng::World::Require().CreateObject("AndroidInputChecker");
  // Without this the next scene load could end the polling.
  checker->KeepAcrossLoads();
  checker->AddComponent<AndroidInputChecker>();
}

}  // namespace vexa
