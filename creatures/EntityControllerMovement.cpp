// The generic creature's movement: patrol points, flight requests to its path mover, the
// repeating chase, turning, knock-back and what it does when it bumps into something.
#include <cmath>

#include "creatures/EntityController.h"
#include "creatures/FieldOfView.h"
#include "creatures/TestNewMovement.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/UtilsClass.h"
#include "game/VariableDataController.h"
#include "player/Duze.h"

namespace game {

namespace {

// Compared with squared lengths, so vectors shorter than 0.00001 units count as zero and targets
// closer together than that count as the same.
constexpr float kZeroSqr = 1e-10f;
constexpr int kMaxRedraws = 50;
constexpr float kProbeRadius = 0.2f;
constexpr float kSafeBandLow = 2.f;
constexpr float kSafeBandHigh = 5.f;
constexpr float kContinuousForce = 200.f;
constexpr float kCubeFlightForce = 1000.f;
constexpr float kFlightForce = 400.f;
constexpr float kNoiseFlightForce = 1000.f;
constexpr float kBounceSeconds = 0.3f;
constexpr float kTurnRate = 4.f;
constexpr float kChasePeriod = 1.f;

[[nodiscard]] bool IsZero(eng::Vector3 v) { return v.sqrMagnitude() < kZeroSqr; }

}  // namespace

// ======================= patrol points ======================================================

float EntityController::NextFloat(float min, float max) {
  // Scales one shared random draw linearly onto the range: a draw of 0.5 for 1 to 1.7 gives 1.35.
  return min + eng::Random::Shared().value() * (max - min);
}

// Both limits belong to the band: y = 2 and y = 5 are accepted, y = 1.99 is not. x is not checked.
bool EntityController::IsOutsideOfSafeArea(eng::Vector2 point) {
  return point.y < kSafeBandLow || point.y > kSafeBandHigh;
}

// Judges only the one collider that the overlap query returns, so the answer rests on that hit
// even where several colliders overlap.
bool EntityController::IsObjectHere(eng::Vector2 point) const {
  const eng::Ref<eng::Collider2D> hit = eng::Physics2D::OverlapCircle(point, kProbeRadius);
  if (!hit) return false;
  // Creatures move on; their place counts as free.
  return !hit->GetComponent<EntityController>();
}

// Draws a first candidate 1 to 1.7 units right of the base and up to 1 unit above or below it,
// then re-draws while the spot is occupied or outside the height band. A base at the world origin
// cannot be told from "no base given", so it also becomes the creature's position.
eng::Vector3 EntityController::GetTargetPoint(eng::Vector3 baseToUse, bool isRunningAway) {
  const eng::Vector3 base = IsZero(baseToUse) ? transform()->position() : baseToUse;
  const float a = NextFloat(1.f, 1.7f);
  const float b = NextFloat(-1.f, 1.f);
  eng::Vector3 candidate{base.x + a, base.y + b, base.z};
  const float r = isRunningAway ? 5.f : 3.f;
  // The last re-draw is taken as it comes, even inside a wall.
  for (int redraws = 0; redraws < kMaxRedraws; ++redraws) {
    const eng::Vector2 at{candidate.x, candidate.y};
    if (!IsObjectHere(at) && !IsOutsideOfSafeArea(at)) break;
    const eng::Vector2 p = eng::Random::Shared().insideUnitCircle();
    // The re-draw widens the first offset instead of replacing it, and fabs keeps the point to the
    // right. With base (10, 3), a = 1.2, b = 0.5, r = 3 and p = (-0.5, 0.2), the candidate is
    // (12.7, 4.1). A re-drawn point has z = 0, while the first candidate keeps the base's z.
    candidate = {base.x + a + std::fabs(r * p.x), base.y + b + r * p.y, 0.f};
  }
  return candidate;
}

// ======================= flights ============================================================

void EntityController::UpdatePathMovement(eng::Vector3 basePos, bool continuousMove, bool isRunningAway) {
  // The chosen point is stored even when there is no mover to fly to it.
  patrolTargetPoint = GetTargetPoint(basePos, isRunningAway);
  const eng::Ref<TestNewMovement> mover = Mover();
  if (!mover) return;
  mover->target = patrolTargetPoint;
  // Passed on as received, so a zero vector reaches the mover as zero and not as the position
  // GetTargetPoint used in its place.
  mover->basePos = basePos;
  mover->continuousMove = continuousMove;
  // Continuous flights get 200 for every creature type; the type matters only for single flights.
  // StartPatrol and RunForYourLife both ask for continuous ones.
  mover->speed = continuousMove                          ? kContinuousForce
                 : CurrentEntityType == EntityType::Cube ? kCubeFlightForce
                                                         : kFlightForce;
  mover->allowMove = true;
  mover->UpdatePath();
}

void EntityController::StartPatrol() {
  if (CurrentEntityType == EntityType::SquidBlob) return;
  // The cube's scan runs only once it is on screen.
  if (CurrentEntityType == EntityType::Cube && _fieldOfView) _fieldOfView->isOnScreen = true;
  // Patrols stay centred on the creation point rather than drifting with the creature, unless that
  // point is the zero vector, which GetTargetPoint replaces with the current position.
  UpdatePathMovement(startPos, true, false);
}

void EntityController::WaspStartPatrol() {
  if (Detector) Detector->SetRadius(PatrolRadius);
  // Set, like the detector radius, even when canPatrol is false: the wasp then stays put but is
  // still primed for the next contact.
  isReadyToRunAway = true;
  if (canPatrol) StartPatrol();
}

void EntityController::RunForYourLife() {
  // Only a Peaceful creature can be scared. The change to Scared makes further calls do nothing
  // until something sets the behaviour back to Peaceful.
  if (!Mover() || CurrentEntityBehaviour != EntityBehaviour::Peaceful) return;
  CurrentEntityBehaviour = EntityBehaviour::Scared;
  UpdatePathMovement(eng::Vector3::zero, true, false);
}

// Flies to the given position itself, without the free-spot and height tests of GetTargetPoint,
// and with a force of 1000 although the flight is continuous.
void EntityController::ReactToNoiseOrAttack(eng::Vector3 position) {
  patrolTargetPoint = position;
  const eng::Ref<TestNewMovement> mover = Mover();
  if (!mover) return;
  mover->target = position;
  mover->continuousMove = true;
  mover->speed = kNoiseFlightForce;
  mover->allowMove = true;
  mover->UpdatePath();
}

// ======================= the repeating chase ================================================

void EntityController::AttackDuze(bool force) {
  // A forced start skips every check. Otherwise the chase is refused during a knock-back, without
  // an enabled mover, or when the creature is neither Unfriendly nor Aggressive.
  if (!force) {
    const eng::Ref<TestNewMovement> mover = Mover();
    if (isBouncing || !mover || !mover->enabled() || !IsHostile()) return;
  }
  // The method is found by its name, so the string must stay in step with the ENG_INVOKABLE list
  // in the header and with CancelAttackDuze.
  InvokeRepeating("ContinueAttackDuze", 0.f, kChasePeriod);
}

void EntityController::ContinueAttackDuze() {
  Duze* ship = Ship();
  if (!ship) return;
  // Set again on each repeat and before the type check, so a cube marks the ship as fighting
  // although it gets no chase target here.
  ship->IsInFight = true;
  if (CurrentEntityType == EntityType::Cube) return;
  if (const eng::Ref<TestNewMovement> mover = Mover()) {
    // The target is a snapshot renewed once per second, so the ship may have moved on in between.
    // The mover's speed is left as the last flight request set it.
    mover->target = ship->GetPosition();
    mover->allowMove = true;
    mover->UpdatePath();
  }
}

// Stops only the repetition; the mover keeps its last target and its allowMove flag.
void EntityController::CancelAttackDuze() { CancelInvoke("ContinueAttackDuze"); }

// ======================= turning ============================================================

void EntityController::TurnLocalTowards(eng::Vector3 direction) {
  const float theta = UtilsClass::GetAngleFromVectorFloat(direction.normalized());
  eng::Transform* t = transform();
  // Covers a share of the remaining turn per call, so the turn slows as it nears its goal: a 0.02
  // s step covers 8 % of what is left.
  t->SetLocalRotation(eng::Quaternion::Slerp(t->localRotation(), eng::Quaternion::Euler(0.f, theta, 0.f),
                                             kTurnRate * eng::Time::deltaTime()));
}

void EntityController::RotateTowardsDuze() {
  Duze* ship = Ship();
  if (!ship) return;
  const eng::Vector3 shipPos = ship->GetPosition();
  if (CurrentEntityType != EntityType::Cube) {
    const eng::Vector3 position = transform()->position();
    TurnLocalTowards({shipPos.x - position.x, shipPos.y - position.y, shipPos.z});
    return;
  }
  // A cube points its vision cone (heading = rotation about y) at the ship instead.
  if (!FieldOfViewGo) return;
  eng::Transform* cone = FieldOfViewGo->transform();
  // Unlike the body turn, this works on the cone's world rotation, and the angle is mirrored into
  // a heading: theta 0 gives 90, theta 90 gives 0.
  const float theta = UtilsClass::GetAngleFromVectorFloat((shipPos - cone->position()).normalized());
  cone->SetRotation(eng::Quaternion::Slerp(cone->rotation(), eng::Quaternion::Euler(0.f, 90.f - theta, 0.f),
                                           kTurnRate * eng::Time::deltaTime()));
}

void EntityController::RotateTowardsTargetPosition(eng::Vector3 targetPosition) {
  // One turning step is taken per new target; repeating the same target does nothing.
  if ((targetPosition - prevTargetPosition).sqrMagnitude() < kZeroSqr) return;
  prevTargetPosition = targetPosition;
  const eng::Vector3 position = transform()->position();
  TurnLocalTowards({targetPosition.x - position.x, targetPosition.y - position.y, targetPosition.z});
}

// ======================= knock-back and bumps ===============================================

void EntityController::StartBounce(eng::Vector2 collPos, float force) {
  eng::Vector2 direction;
  if (collPos.sqrMagnitude() < kZeroSqr) {
    direction = eng::Vector2(-1.f, -1.f).normalized();
  } else {
    const eng::Vector3 position = transform()->position();
    // Points from the creature to the contact and is negated below. A creature at (2, 3) hit at
    // (3, 3) with force 5 gets velocity (-5, 0). The fallback direction is negated too, so a zero
    // contact point pushes up and to the right.
    direction = (collPos - eng::Vector2(position.x, position.y)).normalized();
  }
  // Holds off unforced chases in AttackDuze until StopBounce runs, even if there is no body to
  // push.
  isBouncing = true;
  if (const eng::Ref<eng::Rigidbody2D> body = GetComponent<eng::Rigidbody2D>())
    body->SetVelocity(-direction * force);
  Invoke("StopBounce", kBounceSeconds);
}

void EntityController::StopBounce() { isBouncing = false; }

void EntityController::OnHitBegin(const eng::Hit2D& hit) {
  if (!hit.sceneObject) return;
  const bool ship = hit.sceneObject->CompareTag("DUZE");
  if (CurrentEntityType == EntityType::Cube) {
    if (ship) StartAttacking();
    return;
  }
  const float bounce = VariableDataController::GetVariableSettings("bounce_force");
  if (ship) {
    StartBounce(hit.point, bounce);
    return;
  }
  if (const eng::Ref<TestNewMovement> mover = Mover()) {
    // Applies to bumps into other creatures as well, which then return below without a knock-back.
    const eng::Vector2 shift = GetNewTargetOnCollision();
    mover->target = mover->target + eng::Vector3(shift.x, shift.y, 0.f);
  }
  if (hit.sceneObject->GetComponent<EntityController>()) return;
  // A fleeing creature keeps its current speed; in any other state the bump resets it to the
  // normal chase speed.
  if (CurrentState != EntityState::Flee) currentAttackSpeed = AttackSpeed;
  StartBounce(hit.point, bounce);
}

eng::Vector2 EntityController::GetNewTargetOnCollision() const {
  const eng::Vector3 position = transform()->position();
  const eng::Vector2 origin{position.x, position.y};
  // A miss is told by the hit flag: a real hit can lie at the origin.
  for (const eng::Vector2 direction :
       {eng::Vector2(0.f, -1.f), eng::Vector2(1.f, 0.f), eng::Vector2(0.f, 1.f)}) {
    // The order decides when several ways are open. Over a floor with nothing to the right the
    // result is (1, 0), which moves a mover target of (4, 3) to (5, 3). Left is never probed.
    if (!eng::Physics2D::Raycast(origin, direction)) return direction;
  }
  return {-1.f, 0.f};
}

void EntityController::SetIdleStartPoint() { idleStartPos = transform()->position(); }

// ======================= route planning (no caller in the game) =============================

void EntityController::PlanRoute(bool isIdleRoute) {
  constexpr int kMaxTries = 5000;
  constexpr float kNodeStep = 0.4f;
  const eng::Vector3 start = isIdleRoute ? idleStartPos : transform()->localPosition();
  const float reach = isIdleRoute ? 1.f : 2.f;
  // Remains the end point if every try is blocked; the route is then a single node at the start.
  eng::Vector3 end = start;
  for (int tries = 0; tries < kMaxTries; ++tries) {
    const eng::Vector2 p = eng::Random::Shared().insideUnitCircle() * reach;
    const eng::Vector3 candidate{start.x + p.x, start.y + p.y, start.z};
    if (!IsObjectHere({candidate.x, candidate.y})) {
      end = candidate;
      break;
    }
  }
  ++planCounter;
  startPosition = start;
  _distance = eng::Vector3::Distance(start, end);
  // At least one node, so the division below never meets zero. A distance of 0.9 gives 2 nodes and
  // a scale of 0.5, placing them 0.45 and 0.9 units from the start.
  const int nodes = eng::Mathf::Max(1, eng::Mathf::RoundToInt(_distance / kNodeStep));
  _stepScale = 1.f / static_cast<float>(nodes);
  RouteNodes.clear();
  CurrentNode = 0;
  for (int i = 1; i <= nodes; ++i) {
    const eng::Vector3 node = eng::Vector3::Lerp(start, end, _stepScale * static_cast<float>(i));
    RouteNodes.push_back(node);
    if (eng::Ref<eng::SceneObject> ring = world().InstantiateTemplate("Rings")) {
      ring->transform()->SetPosition(node);
      ring->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    }
  }
}

void EntityController::CheckNode() {
  constexpr float kNodeSpeed = 1.2f;
  constexpr float kNodeDistance = 0.05f;
  // An empty route or an index past its end leaves the current leg untouched.
  if (CurrentNode < 0 || CurrentNode >= static_cast<int32_t>(RouteNodes.size())) return;
  Timer = 0.f;
  startPosition = transform()->position();
  CurrentPositionHolder = RouteNodes[static_cast<size_t>(CurrentNode)];
  // The lower bound keeps the division finite when the creature already sits on the node; the
  // scale then peaks at 24.
  _distance = eng::Mathf::Max(eng::Vector3::Distance(startPosition, CurrentPositionHolder), kNodeDistance);
  // Here the scale is a rate for the current leg, not PlanRoute's fraction per node: a leg of 0.6
  // units gives 2.
  _stepScale = kNodeSpeed / _distance;
}

}  // namespace game
