/*
 * The creation callback hands Destroy the whole scene object, not just this component.
 */
#include "buildconfig/DestroyInNonDevelopmentBuild.h"

#include "engine/platform/Application.h"
#include "engine/scene/SceneObject.h"

namespace vexa {

void DestroyInNonDevelopmentBuild::OnCreated() {
  if (!eng::Application::isDevelopmentBuild()) eng::Object::Destroy(sceneObject());
}

}  // namespace vexa
