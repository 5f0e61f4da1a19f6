/*
 * Drives the in-level HUD from the ship's state on every Tick. The bars are written first, and
 * their widths are then read back to decide which warnings apply; those flags colour the bars,
 * pulse the icons and choose the bubble's icon. The bubble step also returns the sound that
 * belongs to its choice, which the loop step turns into at most one running loop. The enemy panel
 * and the progress tracker share a place, so one hides the other.
 */
#include "screens/IngameGUIController.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/text/CaseMap.h"
#include "game/AppController.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "player/BubbleController.h"
#include "player/Duze.h"
#include "screens/PauseGUIController.h"
#include "world/Sounds.h"

namespace game {

namespace {

using Consumables = ConsumableButtonController::Consumables;

// A bar's filled share; a zero divisor (a damaged table) or a value that is not a number
// gives an empty bar rather than a bar drawn at infinity.
float Fraction(float value, float maximum) {
  // The share is not clamped: 120 of 100 gives 1.2, a bar wider than full.
  if (maximum == 0.f) return 0.f;
  const float fraction = value / maximum;
  return std::isfinite(fraction) ? fraction : 0.f;
}

void SetWidthScale(eng::SceneObject& bar, float x) {
  eng::Transform* t = bar.transform();
  eng::Vector3 scale = t->localScale();
  scale.x = x;
  t->SetLocalScale(scale);
}

float WidthScale(const eng::SceneObject& bar) { return bar.transform()->localScale().x; }

// At pulse 0.5 the icon stands at 1.2, halfway between 1 and kPulseScale; when the warning ends it
// returns to exactly 1.
void SetIconScale(eng::SceneObject& icon, bool pulsing, float pulse) {
  const float s = pulsing ? eng::Mathf::Lerp(1.f, IngameGUIController::kPulseScale, pulse) : 1.f;
  icon.transform()->SetLocalScale({s, s, s});
}

void SetLoop(eng::AudioSource& loop, Sounds sound, eng::Transform* at) {
  loop = eng::AudioManager::Current().PlaySoundLoop(ToClip(sound), at);
}

// The handle is emptied as well as stopped, because UpdateWarningLoops starts a loop only when its
// handle is empty.
void StopLoop(eng::AudioSource& loop) {
  loop.Stop();
  loop = {};
}

}  // namespace

// Pads one digit: 7 becomes "07", while 12 stays "12".
std::string IngameGUIController::LevelTitle(int32_t levelNumber) {
  std::string number = std::to_string(levelNumber);
  if (levelNumber <= 9) number.insert(0, "0");
  return LanguageController::GetStringForKey("sf_short") + " " + number;
}

void IngameGUIController::VexaAwake() {
  VexaSingleton<IngameGUIController>::VexaAwake();
  _gameHandler = GameHandler::Find();
  const bool endGame = _gameHandler && _gameHandler->levelType == GameHandler::LevelType::EndGame;
  // PLAY_LEVEL counts from 0, so level index 0 is titled "01". The end-game level shows the "home"
  // text and no planet name instead.
  ExploredPercent->SetText(endGame ? LanguageController::GetStringForKey("home")
                                   : LevelTitle(AppController::PLAY_LEVEL + 1));
  ExploredText->SetText(endGame ? std::string() : eng::text::ToUpperInvariant(AppController::PLANET_NAME));
  const bool tutorialComplete = DuzeDataController::GetCompleteTutorial();
  TopPanel->SetActive(tutorialComplete);
  MissionPanel->SetActive(tutorialComplete);
  // FightProgressBar is used without its own check, so a scene that sets FightProgress must set
  // both.
  if (FightProgress) {
    FightProgress->hide();
    FightProgressBar->SetActive(false);
  }
}

void IngameGUIController::Tick() {
  Duze& duze = *Duze::Instance();

  // Bars.
  SetWidthScale(*StaminaBar, Fraction(Duze::stamina, duze.GetStartStamina()));
  SetWidthScale(*HealthBar, Fraction(Duze::health, static_cast<float>(DuzeDataController::GetMaxHealth())));
  const bool overheated = Duze::overheat > 0.f;
  OverheatSceneObject->SetActive(overheated);
  // Overheat is a percentage, so 40 gives a width of 0.4. At 0 the container is hidden and the
  // width keeps its last value.
  if (overheated) SetWidthScale(*OverheatBar, Duze::overheat / 100.f);
  if (LaserGunOverheatSceneObject) {
    const bool laserOverheated = Duze::laserGunOverheat > 0.f;
    LaserGunOverheatSceneObject->SetActive(laserOverheated);
    if (laserOverheated) SetWidthScale(*LaserGunOverheatBar, Duze::laserGunOverheat / 100.f);
  }

  // Warnings: the low bars pulse towards red on the game's clock.
  const float pulse = eng::Mathf::Clamp01(eng::Mathf::Sin(eng::Time::time() * kPulseSpeed));
  // The limits are percentages: a limit of 25 would warn at a width of 0.25 or less. An empty bar
  // from Fraction's guard therefore counts as low too.
  const bool healthLow = WidthScale(*HealthBar) <= AppController::HEALTH_BAR_RED_LIMIT / 100.f;
  const bool staminaLow = WidthScale(*StaminaBar) <= AppController::STAMINA_BAR_RED_LIMIT / 100.f;
  HealthBarImg->SetColor(WarningColor(AppController::HEALTH_BAR_COLOR, healthLow, pulse));
  SetIconScale(*HealthBarIconImg, healthLow, pulse);
  StaminaBarImg->SetColor(WarningColor(AppController::STAMINA_BAR_COLOR, staminaLow, pulse));
  SetIconScale(*StaminaBarIconImg, staminaLow, pulse);
  const float overheatLimit = AppController::OVERHEAT_BAR_RED_LIMIT / 100.f;
  // Here the warning is for a high value, so the comparison is the reverse of the health and
  // stamina ones.
  SetIconScale(*OverheatBarIconImg, WidthScale(*OverheatBar) >= overheatLimit, pulse);
  if (LaserGunOverheatSceneObject && LaserGunOverheatBarIconImg)
    SetIconScale(*LaserGunOverheatBarIconImg, WidthScale(*LaserGunOverheatBar) >= overheatLimit, pulse);

  const bool mineralNearby = duze.GetIsMineralNearby();
  const WarningSound sound = UpdateBubble(duze, healthLow, staminaLow, mineralNearby);
  UpdateEnemyBar();
  // This can be true while sound is None, for example with low health during the backpack-full
  // alert. UpdateWarningLoops then starts nothing and leaves a running loop alone.
  const bool play = (mineralNearby && !duze.isDead) || healthLow || staminaLow;
  UpdateWarningLoops(duze, play, sound);
}

eng::Color IngameGUIController::WarningColor(eng::Color plain, bool low, float pulse) {
  return low ? eng::Color::Lerp(plain, eng::Color::red, pulse) : plain;
}

// Picks one state by priority: dead, low health, low stamina, then a nearby mineral. The
// backpack-full alert suppresses all but the first. Apart from the icon it keeps MissingItem and
// MissingItem2 in step with the choice.
IngameGUIController::WarningSound IngameGUIController::UpdateBubble(Duze& duze, bool healthLow,
                                                                    bool staminaLow, bool mineralNearby) {
  eng::SceneObject* bubble = duze.Bubble.get();
  if (duze.isDead) {
    if (bubble) bubble->SetActive(false);
    return WarningSound::None;
  }
  const bool alert = duze.isBackpackFullAlertActive;
  if (healthLow && !alert) {
    ShowBubbleIcon(bubble, Consumables::Repair);
    // Must run before MissingItem is overwritten, as it reads the old value. If Energy was missing
    // and health now drops as well, Repair takes the first slot and Energy moves to the second.
    duze.MissingItem2 =
        staminaLow || duze.MissingItem == Consumables::Energy ? Consumables::Energy : Consumables::None;
    duze.MissingItem = Consumables::Repair;
    return WarningSound::Warning;
  }
  if (staminaLow && !alert) {
    ShowBubbleIcon(bubble, Consumables::Energy);
    duze.MissingItem = Consumables::Energy;
    return WarningSound::Warning;
  }
  if (!mineralNearby || alert) {
    // The intro move and the backpack-full text own the bubble while they last.
    if (!duze.IsPlayingIntroMove && !alert) {
      if (bubble) bubble->SetActive(false);
      duze.MissingItem = Consumables::None;
      duze.MissingItem2 = Consumables::None;
    }
    return WarningSound::None;
  }
  ShowBubbleIcon(bubble, Consumables::Mineral);
  duze.MissingItem = Consumables::None;
  duze.MissingItem2 = Consumables::None;
  return WarningSound::Mineral;
}

void IngameGUIController::ShowBubbleIcon(eng::SceneObject* bubble, Consumables icon) {
  if (!bubble) return;
  bubble->SetActive(true);
  // The component is looked up again only when the bubble is another object than last time, which
  // spares a lookup on every frame of a warning.
  if (!_bubbleController || _bubbleController->sceneObject() != bubble)
    _bubbleController = bubble->GetComponent<BubbleController>();
  if (_bubbleController) _bubbleController->ChangeIcon(icon);
}

void IngameGUIController::UpdateEnemyBar() {
  if (Enemy) {
    if (Progress) Progress->hide();
    EnemyHealth->show();
    SetWidthScale(*EnemyHealthBar, Fraction(EnemyCurrentHealth, EnemyMaxHealth));
    return;
  }
  // Without an enemy the tracker returns only on Regular and Desert levels; other levels show
  // neither panel.
  EnemyHealth->hide();
  if (!Progress) return;
  const bool tracked = _gameHandler && (_gameHandler->levelType == GameHandler::LevelType::Regular ||
                                        _gameHandler->levelType == GameHandler::LevelType::Desert);
  if (tracked)
    Progress->show();
  else
    Progress->hide();
}

void IngameGUIController::UpdateWarningLoops(const Duze& duze, bool play, WarningSound sound) {
  // A dead or cubed ship, or one at the end of the level, is silent even if a bar is still low.
  if (!play || duze.isDead || duze.isCubed || duze.isEndReached) {
    StopWarningLoops();
    return;
  }
  // The empty-handle test keeps the loop from restarting each frame. The other loop is stopped
  // first, so the two never overlap.
  if (sound == WarningSound::Warning && !_warningSound) {
    if (_mineralSound) StopLoop(_mineralSound);
    SetLoop(_warningSound, Sounds::duze_warning, transform());
  } else if (sound == WarningSound::Mineral && !_mineralSound) {
    if (_warningSound) StopLoop(_warningSound);
    SetLoop(_mineralSound, Sounds::duze_mineral_detected, transform());
  }
}

void IngameGUIController::StopWarningLoops() {
  StopLoop(_mineralSound);
  StopLoop(_warningSound);
}

// Tick is what normally ends the loops, so they are stopped here when the HUD goes inactive.
void IngameGUIController::OnDeactivated() { StopWarningLoops(); }

void IngameGUIController::OnPauseButton() {
  eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit));
  const eng::Ref<Duze>& duze = Duze::Instance();
  // The ship is flagged and halted before the level manager is checked, so this happens even when
  // no pause panel can open.
  duze->isOnPauseScreen = true;
  duze->StopMovement();
  if (!_gameHandler) return;
  // Called before PauseGUI is used, so the panel is set up only after it has been asked to show.
  _gameHandler->ShowPauseGUI();
  _gameHandler->PauseGUI->GetComponent<PauseGUIController>()->SetupPausePanel(true, true);
}

}  // namespace game
