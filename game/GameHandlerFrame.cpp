// The level manager's frame, its HUD controls, screen switches and heat timers.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/AbilityTypes.h"
#include "game/ConstantsDataController.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "player/Duze.h"
#include "player/WeaponOnOffController.h"
#include "screens/CallMotherShipButtonController.h"
#include "world/Boundaries.h"
#include "world/CameraFollow.h"
#include "world/MusicController.h"
#include "world/PointerAttach.h"
#include "world/TutorialGUIController.h"

namespace game {

namespace {

// The heat timers' period, seconds of scaled time.
constexpr float kHeatPeriod = 0.5f;
// The intro flight slows by this much every frame (from 1: 143 frames of flight).
constexpr float kIntroSlowDown = 0.007f;
// No bound.
constexpr float kOpen = 9999.f;

// Scene references may be unset in a level, so a null object is skipped and callers in this code
// can switch optional HUD parts without testing them first.
void SetActive(const eng::Ref<eng::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// An unset object counts as inactive. The answer is the object's own flag, as SetActive above
// leaves it.
[[nodiscard]] bool IsActive(const eng::Ref<eng::SceneObject>& object) {
  return object && object->activeSelf();
}

// HUD elements held as HerpElement are switched by show and hide instead of by activation; an
// unset element is skipped.
void Show(const eng::Ref<vexa::HerpElement>& panel, bool shown) {
  if (!panel) return;
  if (shown)
    panel->show();
  else
    panel->hide();
}

// Anchors (min and max alike), pivot, and the anchored x: its size with the sign given, or a
// fixed value.
struct Placement {
  eng::Vector2 anchor;
  eng::Vector2 pivot;
  enum class X { Positive, Negative, Keep, Fixed } x;
  // Read only when x is Fixed; the other modes work from the x the object already has.
  float fixedX = 0.f;
};

// Repeating the call with the same placement gives the same result, which matters because
// ChangeButtonsState runs this on every frame after the intro. The sign is forced through fabs for
// that reason: a plain negation would flip the object from side to side on each call. The y offset
// is written back unchanged.
void Place(const eng::Ref<eng::SceneObject>& object, const Placement& placement) {
  if (!object) return;
  auto* rect = dynamic_cast<eng::RectTransform*>(object->transform());
  // An object whose transform is not a RectTransform has no anchors or pivot, so it stays where it
  // is.
  if (rect == nullptr) return;
  rect->SetAnchors(placement.anchor, placement.anchor);
  rect->SetPivot(placement.pivot);
  eng::Vector2 position = rect->anchoredPosition();
  switch (placement.x) {
    case Placement::X::Positive:
      position.x = std::fabs(position.x);
      break;
    case Placement::X::Negative:
      position.x = -std::fabs(position.x);
      break;
    case Placement::X::Fixed:
      position.x = placement.fixedX;
      break;
    case Placement::X::Keep:
      break;
  }
  rect->SetAnchoredPosition(position);
}

// The share of a volume heard at distance `d` (already doubled): full from 10, none at 0.
[[nodiscard]] float DistanceShare(float d) {
  // The callers double the distance, so full volume lasts until 5 units away. At 2 units d is 4
  // and the share is 0.4; once the ship has passed the object d is negative and the share is 0.
  if (d >= 10.f) return 1.f;
  if (d > 0.f) return d / 10.f;
  return 0.f;
}

}  // namespace

// The steps test for their own objects and flags, so a level without a given mission or mothership
// passes through them. IntroFlight is not limited to the start of a level: after the flight it
// still runs here, holds the ship at z 0 and refreshes the buttons.
void GameHandler::Tick() {
  EnableCallMothershipButtonIfNeeded();
  IntroFlight();
  UpdateCrystalPointers();
  UpdateMissionCounters();
  CheckLastMotherShipDistance();
  CheckWormBossEndDistance();
  CheckIfInFight();
}

// Chooses between the call button and its countdown button. If the ship allows the call, the
// countdown is hidden and the call button depends on the conditions below. Otherwise the countdown
// is shown, unless the ship is out of energy, in which case the call button takes its place with
// the progress circle.
void GameHandler::EnableCallMothershipButtonIfNeeded() {
  if (levelType == LevelType::EndGame) {
    SetActive(CallMothershipButton, false);
    return;
  }
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!ship) return;
  const eng::Ref<CallMotherShipButtonController> call =
      CallMothershipButton ? CallMothershipButton->GetComponent<CallMotherShipButtonController>()
                           : eng::Ref<CallMotherShipButtonController>();
  // Help already in progress cancels the out-of-energy state, so the button does not switch to the
  // progress circle while help is on its way.
  const bool outOfEnergy = Duze::stamina <= 0.f && !ship->isHelpInProgress;
  if (ship->allowCallMothershipButton) {
    SetActive(CallMothershipCountdownButton, false);
    using C = ConsumableButtonController::Consumables;
    // The call is offered only when the item the ship is missing is also out of stock. Missing
    // Energy with one Energy left gives false, and so does a MissingItem that is neither Energy
    // nor Repair.
    const bool lacksItem =
        (ship->MissingItem == C::Energy && DuzeDataController::GetConsumableCount(C::Energy) <= 0) ||
        (ship->MissingItem == C::Repair && DuzeDataController::GetConsumableCount(C::Repair) <= 0);
    SetActive(CallMothershipButton,
              !ship->isDead && ship->canCallMothership && levelType != LevelType::Worm && lacksItem);
    if (call) call->ShowWithProgressCircle = outOfEnergy;
    return;
  }
  // Without a countdown button there is nothing to choose between, and the call button keeps its
  // present state.
  if (!CallMothershipCountdownButton) return;
  // While the watch-ad view is showing, the code falls through to the countdown instead. A button
  // without the controller counts as having no ad on show.
  if (outOfEnergy && !(call && call->isWatchAdShowing)) {
    SetActive(CallMothershipCountdownButton, false);
    SetActive(CallMothershipButton, true);
    if (call) call->ShowWithProgressCircle = true;
    return;
  }
  SetActive(CallMothershipButton, false);
  SetActive(CallMothershipCountdownButton, !ship->isDead);
}

// Works in three stages kept in two flags. Until shouldPlayIntroMove is set, the ship waits for
// the mothership; while it is set and finishedIntroMove is not, the ship flies in; after that, the
// tail of the method runs on every frame. The buttons stay hidden through the first two stages.
void GameHandler::IntroFlight() {
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!ship) return;
  eng::Transform* shipTransform = ship->transform();
  const auto flamesOn = [&ship] {
    SetActive(ship->FlameBottomEffect, true);
    SetActive(ship->FlameLeftEffect, true);
    SetActive(ship->FlameRightEffect, true);
  };
  // The ship keeps the start position's depth during the intro; the tail of the method moves it to
  // z 0.
  const float startZ = DuzeStartPos ? DuzeStartPos->position().z : shipTransform->position().z;

  if (firstMothership) {
    const eng::Ref<eng::Animation> clips = firstMothership->GetComponent<eng::Animation>();
    // A mothership without clips counts as arrived, once.
    const bool arrived = clips
                             ? !clips->IsPlaying("mothership_arrive") && !clips->IsPlaying("mothership_idle")
                             : !shouldPlayIntroMove && !finishedIntroMove;
    // Neither clip playing means that the arrival has ended. Starting the idle clip here makes
    // this test false on the following frames while that clip plays, so the ship is not put back
    // at the mothership during its flight.
    if (arrived) {
      flamesOn();
      if (clips) clips->Play("mothership_idle");
      const eng::Vector3 m = firstMothership->transform()->position();
      shipTransform->SetPosition({m.x, m.y + 0.25f, startZ});
      shouldPlayIntroMove = true;
      // The limits are set from the mothership's present position before the camera is allowed to
      // follow, so that following starts with them in place.
      ChangeCameraBounds(false);
      if (cameraFollow) cameraFollow->canFollowPlayer = true;
      ChangeButtonsState(false);
      ChangePauseButtonState(false);
    }
  } else if (!shouldPlayIntroMove && !finishedIntroMove) {
    flamesOn();
    if (DuzeStartPos) shipTransform->SetPosition(DuzeStartPos->position());
    shouldPlayIntroMove = true;
    if (cameraFollow) cameraFollow->canFollowPlayer = true;
  }

  // The flight ends when the ship reaches x 0 or introSpeed drops below 0, whichever comes first.
  // Before shouldPlayIntroMove is set, introSpeed does not fall, so waiting for the mothership
  // uses up none of the flight.
  if (!finishedIntroMove && shipTransform->position().x < 0.f && introSpeed >= 0.f) {
    if (shouldPlayIntroMove) {
      ship->StopDuzeMovement = false;
      if (levelType == LevelType::Worm) {
        const float dt = eng::Time::deltaTime();
        const eng::Vector3 start = DuzeStartPos ? DuzeStartPos->position() : shipTransform->position();
        const eng::Vector3 target{start.x + 5.f, start.y, start.z};
        // Each frame covers the fraction dt of the remaining way to a point 5 units right of the
        // start. With dt 0.02 the first step is 0.1 units and later ones are shorter. The clamp
        // keeps a frame longer than a second from overshooting the target.
        shipTransform->SetPosition(
            eng::Vector3::Lerp(shipTransform->position(), target, eng::Mathf::Clamp01(dt)));
        shipTransform->SetRotation(
            eng::Quaternion::Slerp(shipTransform->rotation(), eng::Quaternion::identity, 2.f * dt));
        ship->IsPlayingIntroMove = true;
        if (ship->duzeAnimator) {
          ship->duzeAnimator->SetFloat("Vertical", 10.f);
          ship->duzeAnimator->SetFloat("Horizontal", 10.f);
        }
      } else {
        ship->MovePlayer(introSpeed, 0.f, true);
      }
      // The worm level does not move the ship by introSpeed, but still counts it down here, and
      // that is what ends its flight if x 0 is not reached.
      introSpeed -= kIntroSlowDown;
    }
    ChangeButtonsState(false);
    ChangePauseButtonState(false);
    return;
  }

  // From here on the lines run on every frame after the flight, not just once. Writing z 0 each
  // time keeps the ship in the plane of play.
  finishedIntroMove = true;
  shouldPlayIntroMove = false;
  ship->IsPlayingIntroMove = false;
  const eng::Vector3 p = shipTransform->position();
  shipTransform->SetPosition({p.x, p.y, 0.f});
  // While the flag is up, the method returns before the buttons are switched on, on the opening
  // frame and on later ones. Once it is lowered, moveTutorialOpened_ is cleared, so raising it
  // again opens the panel again.
  if (ShowMoveTutorialIfReady) {
    // Once per raising of the flag: each set-up restarts the panel's continue hint.
    if (moveTutorialOpened_) return;
    moveTutorialOpened_ = true;
    SetActive(ControllerGUI, false);
    SetActive(IngameGUI, false);
    SetActive(TutorialGUI, true);
    if (TutorialGUI) {
      if (eng::Ref<TutorialGUIController> panel = TutorialGUI->GetComponent<TutorialGUIController>()) {
        panel->SetupTutorialPanel("", LanguageController::GetStringForKey("welcome_duze_title"),
                                  LanguageController::GetStringForKey("welcome_duze_body"), false, "",
                                  LanguageController::GetStringForKey("tut_move"), false,
                                  TextAlignmentOptions::Center, 1.f, "", true, false);
      }
    }
    return;
  }
  moveTutorialOpened_ = false;
  ChangeButtonsState(tutorialCompleted);
  Show(PauseButtonHe, true);
}

// Searches by tag on every call, so crystals that appear or vanish during the level need no
// registration. Those without a PointerAttach or a pointer are skipped, and the target's depth is
// set to 0 whatever the crystal's own z.
void GameHandler::UpdateCrystalPointers() {
  for (const eng::Ref<eng::SceneObject>& crystal : eng::World::Require().FindObjectsWithTag("Mineral")) {
    const eng::Ref<PointerAttach> attach = crystal->GetComponent<PointerAttach>();
    if (!attach || !attach->MineralPointerSceneObject) continue;
    const eng::Vector3 p = crystal->transform()->localPosition();
    attach->MineralPointerSceneObject->targetPosition = {p.x, p.y, 0.f};
  }
}

// The crystal text stops changing once its mission is done, while the wasp nest and ore texts are
// rewritten on every call.
void GameHandler::UpdateMissionCounters() {
  if (collectCrystalMission && !collectCrystalMission->IsMissionDone()) {
    const int32_t collected = Duze::GetMineralVal(false);
    collectCrystalMission->UpdateItemText(std::to_string(collected) + "/" +
                                          std::to_string(Duze::maxMineralVal));
    if (collected == Duze::maxMineralVal)
      collectCrystalMission->SetCrystalMissionDone(std::to_string(Duze::maxMineralVal));
  }
  // The count is a divisor below, so a level with no infected nests must not get past this test.
  if (clearedWaspNestMission && infectedWaspNestCount > 0) {
    const eng::Ref<Duze>& ship = Duze::Instance();
    const int32_t cleared = ship ? ship->clearedWaspNestCount : 0;
    // Rounded to a whole percent: 2 of 3 nests give 67. Only the text is capped at 100; the
    // comparison with the required percentage uses the value before the cap.
    const int32_t percent = eng::Mathf::RoundToInt(static_cast<float>(cleared) /
                                                   static_cast<float>(infectedWaspNestCount) * 100.f);
    clearedWaspNestMission->UpdateItemText(std::to_string(std::min(percent, 100)) + "%");
    // The IsMissionDone test keeps the door clip from being started again on later frames once the
    // mission reports that it is done.
    if (ConstantsDataController::GetConstant("clear_wasp_nest_percent") <= static_cast<float>(percent) &&
        !clearedWaspNestMission->IsMissionDone()) {
      clearedWaspNestMission->SetWaspNestMissionDone(std::to_string(percent));
      eng::Animation::PlayOn(lastMothership, "mothership_stuck_open_door");
    }
  }
  if (collectOresMission) collectOresMission->UpdateItemText(std::to_string(Duze::oresVal));
}

// The state is a request, not the final word: a dead or cubed ship and the alien tutorial still
// hide the consumables. Without a ship neither dead nor cubed applies.
void GameHandler::ChangeButtonsState(bool state) {
  const eng::Ref<Duze>& ship = Duze::Instance();
  const bool dead = ship && ship->isDead;
  const bool cubed = ship && ship->isCubed;
  const bool alienTutorial = IsActive(AlienTutorialGUI);
  const bool showConsumables = state && !alienTutorial && !dead && !cubed;
  Show(EnergyButtonHe, showConsumables);
  Show(RepairKitButtonHe, showConsumables);
  Show(ShieldButtonHe, showConsumables);

  const bool holding = ship && (ship->ScaleObject || ship->GravityObject);
  // Holding an object shows the weapon button even when state is false or the laser gun is not
  // owned. The end-game level, hideWeaponButton and a cubed or dead ship overrule both ways of
  // showing it.
  const bool weaponOn = ((DuzeDataController::GetCompleteTutorial() &&
                          DuzeDataController::GetAbility(AbilityTypes::LaserGun) && state) ||
                         holding) &&
                        levelType != LevelType::EndGame && !hideWeaponButton && !cubed && !dead;
  SetActive(WeaponButton, weaponOn);
  // Must come before the grab button is handled below, because placing rewrites its anchors and
  // position. The x read afterwards is then the one for the current control side, and only y is
  // replaced.
  ChangeButtonsPosition();
  if (GrabReleaseButton) {
    const eng::Vector3 p = GrabReleaseButton->transform()->position();
    // With the weapon button hidden, the grab button takes over its height; with it shown or
    // absent, the grab button uses its default height.
    const float y = weaponOn || !WeaponButton ? GrabButtonDefYPos : WeaponButton->transform()->position().y;
    GrabReleaseButton->transform()->SetPosition({p.x, y, p.z});
  }
  if (weaponOn && alienTutorial) {
    if (eng::Ref<WeaponOnOffController> button = WeaponButton->GetComponent<WeaponOnOffController>())
      SetActive(button->TutorialArrowDown, true);
  }
}

// Control index 1 mirrors the layout. The sign of x changes together with the anchor, so a
// consumable at x 40 from anchor x 0 goes to x -40 from anchor x 1. The countdown button has a
// fixed x for each side, and the joysticks keep theirs and change only anchor and pivot.
void GameHandler::ChangeButtonsPosition() {
  using X = Placement::X;
  const bool left = DuzeDataController::GetCurrentControlInd() == 1;
  const Placement consumables =
      left ? Placement{{1, 1}, {1, 0}, X::Negative} : Placement{{0, 1}, {0, 0}, X::Positive};
  const Placement weapon =
      left ? Placement{{0, 0}, {1, 0}, X::Positive} : Placement{{1, 0}, {0, 0}, X::Negative};
  const Placement countdown =
      left ? Placement{{0, 1}, {1, 0}, X::Fixed, 260.f} : Placement{{1, 1}, {1, 0}, X::Fixed, -48.f};
  const Placement move = left ? Placement{{1, 0}, {1, 0}, X::Keep} : Placement{{0, 0}, {0, 0}, X::Keep};
  const Placement shoot = left ? Placement{{0, 0}, {1, 0}, X::Keep} : Placement{{1, 0}, {0, 0}, X::Keep};
  Place(EnergyButton, consumables);
  Place(RepairKitButton, consumables);
  Place(ShieldButton, consumables);
  Place(WeaponButton, weapon);
  Place(GrabReleaseButton, weapon);
  Place(CallMothershipCountdownButton, countdown);
  Place(Joystick, move);
  Place(ShootJoystick, shoot);
}

void GameHandler::ChangePauseButtonState(bool state) { Show(PauseButtonHe, state); }

// Each side is limited only if its mothership exists, and noBounds opens both. With the first
// mothership at x -10 the camera stops at -8 and the boundaries at -11.9; with the last at x 100
// they stop at 98 and 101.9. The values are taken once, so a mothership that moves later needs
// another call.
void GameHandler::ChangeCameraBounds(bool noBounds) {
  const bool first = !noBounds && firstMothership;
  const bool last = !noBounds && lastMothership;
  const float firstX = first ? firstMothership->transform()->position().x : 0.f;
  const float lastX = last ? lastMothership->transform()->position().x : 0.f;
  if (cameraFollow) {
    cameraFollow->minX = first ? firstX + 2.f : -kOpen;
    cameraFollow->maxX = last ? lastX - 2.f : kOpen;
  }
  if (boundaries) {
    boundaries->minX = first ? firstX - 1.9f : -kOpen;
    boundaries->maxX = last ? lastX + 1.9f : kOpen;
  }
}

// Fades the music as the ship nears the last mothership. The player's volume setting is read
// afresh each time, so a change to it is heard on the next frame, and a music volume set elsewhere
// is overwritten as long as both objects exist.
void GameHandler::CheckLastMotherShipDistance() {
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!lastMothership || !ship) return;
  const float d = (lastMothership->transform()->position().x - ship->GetPosition().x) * 2.f;
  eng::AudioManager::Current().SetMusicVolume(DuzeDataController::GetMusicVolume() * DistanceShare(d));
}

void GameHandler::CheckWormBossEndDistance() {
  if (levelType != LevelType::Worm || !wormBossSoundLoop.isPlaying() || !WormBossEndTriggerGo) return;
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!ship) return;
  const float d = (WormBossEndTriggerGo->transform()->position().x - ship->GetPosition().x) * 2.f;
  wormBossSoundLoop.SetVolume(DistanceShare(d));
}

// inFightTime counts from the start of a fight and goes on after it, so the music lasts for more
// than 5 seconds in total. After a 2 second fight it plays for about 3 more; after an 8 second one
// it fades out on the first frame without fighting. A fight resumed in between does not fade it in
// again, because the time is no longer 0.
void GameHandler::CheckIfInFight() {
  if (levelPrefix == "Vulcan") return;
  const eng::Ref<Duze>& ship = Duze::Instance();
  if (!ship) return;
  if (ship->IsInFight) {
    if (inFightTime == 0.f) MusicController::FadeInFightMusic();
    wasInFight = true;
    inFightTime += eng::Time::deltaTime();
    return;
  }
  if (inFightTime > 5.f) {
    wasInFight = false;
    inFightTime = 0.f;
    MusicController::FadeOutFightMusic();
  } else if (wasInFight) {
    inFightTime += eng::Time::deltaTime();
  }
}

// Heating and cooling must not run together, so the cooling timer is stopped first. Timers are
// known only by these strings, so starting and cancelling must spell them alike. The first change
// comes without delay, the next ones every half second.
void GameHandler::StartOverheat() {
  CancelInvoke("CoolDownDuze");
  // One heating timer: a second start (another hot zone) does not double the rate.
  CancelInvoke("ChangeOverheatValue");
  InvokeRepeating("ChangeOverheatValue", 0.f, kHeatPeriod);
}

// With coolDownDuze false only the heating stops, and a cooling timer that is already running goes
// on. Otherwise cooling is restarted, so repeated calls leave a single timer.
void GameHandler::CancelOverheat(bool coolDownDuze) {
  CancelInvoke("ChangeOverheatValue");
  if (!coolDownDuze) return;
  CancelInvoke("CoolDownDuze");
  InvokeRepeating("CoolDownDuze", 0.f, kHeatPeriod);
}

// Passes the value with its own sign, unlike CoolDownDuze, which makes it negative whatever the
// sign.
void GameHandler::ChangeOverheatValue() { Duze::SetOverheat(coldHeatChangeVal); }

void GameHandler::CoolDownDuze() {
  Duze::SetOverheat(-std::fabs(coldHeatChangeVal));
  // The timer ends itself here; without this it would go on calling SetOverheat until
  // StartOverheat cancelled it.
  if (Duze::overheat <= 0.f) CancelInvoke("CoolDownDuze");
}

void GameHandler::ShowPauseGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(PauseGUI, true);
}

void GameHandler::ShowTutorialGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(TutorialGUI, true);
}

// ChangeButtonsState reads this panel's active flag: while it is on, the consumables stay hidden
// and a visible weapon button gets its tutorial arrow.
void GameHandler::ShowAlienTutorialGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(TutorialGUI, false);
  SetActive(AlienTutorialGUI, true);
}

void GameHandler::ShowMotherShipConversationGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(TutorialGUI, false);
  SetActive(MotherShipConversationGUI, true);
}

// This dialog and the wasp queen's switch each other off, so opening one replaces the other.
void GameHandler::ShowSquidblobDialogGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(TutorialGUI, false);
  SetActive(WaspQueenDialogGUI, false);
  SetActive(SquidblobDialogGUI, true);
}

void GameHandler::ShowWaspQueenDialogGUI() {
  SetActive(ControllerGUI, false);
  SetActive(IngameGUI, false);
  SetActive(TutorialGUI, false);
  SetActive(SquidblobDialogGUI, false);
  SetActive(WaspQueenDialogGUI, true);
}

}  // namespace game
