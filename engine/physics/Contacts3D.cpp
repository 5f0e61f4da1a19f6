/*
 * Answers the 3D payload's tag and transform queries through helpers taking its object handle.
 */
#include "engine/physics/Contacts3D.h"

#include "engine/physics/ContactDelivery.h"

namespace eng {

const std::string& Overlap3D::tag() const { return detail::TagOf(sceneObject); }

Transform* Overlap3D::transform() const { return detail::TransformOf(sceneObject); }

}  // namespace eng
