/*
 * Answers tag and transform queries by passing the payload's object handle to shared helpers.
 */
#include "engine/physics/Contacts2D.h"

#include "engine/physics/ContactDelivery.h"

namespace eng {

const std::string& Overlap2D::tag() const { return detail::TagOf(sceneObject); }

Transform* Overlap2D::transform() const { return detail::TransformOf(sceneObject); }

}  // namespace eng
