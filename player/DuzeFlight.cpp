// The ship's flight: movement input, velocity, beam-held objects, tilt and the ground check.
#include "player/Duze.h"

namespace game {

void Duze::UpdateMovement(float horizontal, float vertical) {
  (void)horizontal;
  (void)vertical;
}

void Duze::MovePlayer(float horizontal, float vertical, bool isIntroMovement) {
  (void)horizontal;
  (void)vertical;
  (void)isIntroMovement;
}

void Duze::StopMovement() { StopDuzeMovement = true; }

void Duze::MoveObject(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical) {
  (void)gameObject;
  (void)horizontal;
  (void)vertical;
}

void Duze::ChangeSize(const eng::Ref<eng::SceneObject>& gameObject, float horizontal, float vertical) {
  (void)gameObject;
  (void)horizontal;
  (void)vertical;
}

void Duze::StopGravityObjectBounce() { isGravityObjectBouncing = false; }

void Duze::SetBoundaries(float setMinY, float setMaxY) {
  minY = setMinY;
  maxY = setMaxY;
}

eng::Vector2 Duze::GetBoundaries() const { return {minY, maxY}; }

void Duze::UpdateRotationTargets() {}

void Duze::SteadyRotation() {}

void Duze::ReadMovementInput() {}

void Duze::CheckGroundDistance() {}

}  // namespace game
