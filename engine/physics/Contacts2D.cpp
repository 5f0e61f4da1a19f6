#include "engine/physics/Contacts2D.h"

#include "engine/scene/SceneObject.h"

namespace eng {

const std::string& Overlap2D::tag() const {
  static const std::string none;
  return sceneObject ? sceneObject->tag() : none;
}

Transform* Overlap2D::transform() const { return sceneObject ? sceneObject->transform() : nullptr; }

}  // namespace eng
