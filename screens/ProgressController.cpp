/*
 * Maps the ship's x between the two motherships onto the bar's width. The start measures the bar
 * and the level once; each tick then places the marker and slides the two icons in opposite
 * directions. Without both motherships, or with a bar of no width, a tick changes nothing.
 */
#include "screens/ProgressController.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "game/GameHandler.h"
#include "player/Duze.h"

namespace game {

namespace {

void MoveIconTowards(vexa::HerpElement& icon, float x, float targetY, float maxStep) {
  auto* rect = dynamic_cast<eng::RectTransform*>(icon.transform());
  if (!rect) return;
  const float y = eng::Mathf::MoveTowards(rect->anchoredPosition().y, targetY, maxStep);
  rect->SetAnchoredPosition({x, y});
}

}  // namespace

bool ProgressController::HasBothMotherships() const {
  return _gameHandler && _gameHandler->firstMothership && _gameHandler->lastMothership;
}

void ProgressController::OnStarted() {
  _gameHandler = GameHandler::Find();
  pbLength = ProgressRT->rect().width;
  if (!HasBothMotherships()) return;
  // The first icon shows from the start, as Tick leaves both alone until the ship is past the
  // first mothership.
  MothershipIcon1->show();
  lvlLength = _gameHandler->lastMothership->transform()->position().x -
              _gameHandler->firstMothership->transform()->position().x;
}

void ProgressController::Tick() {
  if (!HasBothMotherships() || !(pbLength > 0.f)) return;
  const float firstX = _gameHandler->firstMothership->transform()->position().x;
  const float shipX = Duze::Instance()->transform()->position().x;
  if (!(shipX > firstX)) return;
  // Both motherships at one x leave the marker at the start rather than at infinity.
  const float t = lvlLength != 0.f ? (shipX - firstX) / lvlLength : 0.f;
  const eng::Vector2 at = Tracker->anchoredPosition();
  // With a level of 200 m and a bar of 300 units, a ship 50 m in gives t = 0.25 and x = 75.
  Tracker->SetAnchoredPosition({t * pbLength, at.y});

  const bool nearLast = t > 0.5f;
  vexa::HerpElement& shown = nearLast ? *MothershipIcon2 : *MothershipIcon1;
  vexa::HerpElement& hidden = nearLast ? *MothershipIcon1 : *MothershipIcon2;
  shown.show();
  hidden.hide();
  // Scaled by frame time, so the 30 units between 40 and 10 take 0.75 s at any frame rate.
  const float step = kIconSpeed * eng::Time::deltaTime();
  MoveIconTowards(*MothershipIcon1, kIcon1X, nearLast ? kHiddenIconY : kShownIconY, step);
  MoveIconTowards(*MothershipIcon2, kIcon2X, nearLast ? kShownIconY : kHiddenIconY, step);
}

}  // namespace game
