/*
 * Keeps a registry of active aim targets and answers visibility and nearest-target queries from
 * it. Each controller fixes its aim point at creation, joins the registry on activation and leaves
 * it on deactivation. Both queries walk the registry in order, skip empty references and measure
 * to the aim point rather than to the object itself.
 */
#include "player/AutoShootTargetController.h"

#include <algorithm>

#include "engine/physics/Physics2D.h"
#include "player/Duze.h"

namespace game {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<eng::Ref<AutoShootTargetController>>& Registry() {
  static std::vector<eng::Ref<AutoShootTargetController>> list = [] {
    std::vector<eng::Ref<AutoShootTargetController>> v;
    v.reserve(AutoShootTargetController::kInitialCapacity);
    return v;
  }();
  return list;
}

}  // namespace

const std::vector<eng::Ref<AutoShootTargetController>>& AutoShootTargetController::instances() {
  return Registry();
}

void AutoShootTargetController::ResetForTests() {
  Registry().clear();
  Registry().reserve(kInitialCapacity);
}

void AutoShootTargetController::OnCreated() {
  if (AsTarget) {
    _transform = eng::Ref<eng::Transform>(AsTarget->transform());
  } else if (eng::Transform* child = transform()->Find("ASTarget")) {
    _transform = eng::Ref<eng::Transform>(child);
  } else {
    _transform = eng::Ref<eng::Transform>(transform());
  }
}

void AutoShootTargetController::OnActivated() { Registry().emplace_back(this); }

void AutoShootTargetController::OnDeactivated() {
  auto& list = Registry();
  const auto it = std::find(list.begin(), list.end(), eng::Ref<AutoShootTargetController>(this));
  // Erasing keeps the order of the rest, on which result order and ties depend; a controller that
  // is not listed changes nothing.
  if (it != list.end()) list.erase(it);
}

eng::Vector3 AutoShootTargetController::position() const {
  // Falls back to the object's own position when the aim point reference is empty.
  return _transform ? _transform->position() : transform()->position();
}

std::vector<eng::Ref<eng::Transform>> AutoShootTargetController::FindTargets() {
  // The ship is dereferenced unchecked, so one must exist; the other overload needs none.
  const eng::Ref<Duze>& duze = Duze::Instance();
  return FindTargets(duze->transform()->position(), duze->isInBossFight);
}

std::vector<eng::Ref<eng::Transform>> AutoShootTargetController::FindTargets(eng::Vector3 from,
                                                                             bool isInBossFight) {
  std::vector<eng::Ref<eng::Transform>> found;
  const float range = isInBossFight ? kBossFightRange : kRange;
  for (const auto& target : Registry()) {
    if (!target) continue;
    const eng::Vector3 aim = target->position();
    const float d = eng::Vector3::Distance(from, aim);
    // A target exactly at the limit still counts; one 7 units away is found only in a boss fight.
    if (d > range) continue;
    // The ray is only d long, so an obstacle behind the target does not hide it.
    const eng::Vector3 dir = (aim - from).normalized();
    // A target at the ship's own position is seen: a ray of length 0 hits nothing.
    if (eng::Physics2D::Raycast(from, dir, d, kSightBlockingMask)) continue;
    found.push_back(target->_transform ? target->_transform : eng::Ref<eng::Transform>(target->transform()));
  }
  return found;
}

eng::Ref<AutoShootTargetController> AutoShootTargetController::FindNearest(eng::Vector3 point) {
  eng::Ref<AutoShootTargetController> nearest;
  float best = 0.f;
  for (const auto& target : Registry()) {
    if (!target) continue;
    const float d = eng::Vector3::Distance(point, target->position());
    // best means nothing until nearest is set; distances 4, 2, 2 pick the second target.
    if (!nearest || d < best) {
      nearest = target;
      best = d;
    }
  }
  return nearest;
}

}  // namespace game
