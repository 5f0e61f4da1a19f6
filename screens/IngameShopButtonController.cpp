/*
 * Keeps a shop button over a point on the first mothership and fades it by how far the ship has
 * flown on. Tick measures that distance, asks for a fade and then moves the button; the fade runs
 * as a cancellable job that reports alpha through SetAlpha. Pressing the button pauses the game
 * and opens the hangar on its shop tab.
 */
#include "screens/IngameShopButtonController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/IfAlive.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "game/DuzeDataController.h"
#include "game/GameHandler.h"
#include "game/HelperFunctions.h"
#include "player/Duze.h"
#include "screens/UpgradeGUI.h"
#include "task-extensions/ProgressJobs.h"
#include "world/MothershipController.h"
#include "world/Sounds.h"

namespace game {

void IngameShopButtonController::OnCreated() {
  rt = dynamic_cast<eng::RectTransform*>(transform());
  canvas = GetComponentInParent<eng::Canvas>();
}

void IngameShopButtonController::OnStarted() {
  _gameHandler = GameHandler::Find();
  isAvailable = DuzeDataController::GetCompleteShopTutorial();
  // Without a level manager, or before the shop tutorial is complete, the component switches
  // itself off.
  if (!_gameHandler || !isAvailable) SetEnabled(false);
}

void IngameShopButtonController::Tick() {
  if (!_gameHandler || !_gameHandler->EnergyButtonHe || !_gameHandler->EnergyButtonHe->isVisible()) return;
  const eng::Ref<eng::SceneObject>& mothership = _gameHandler->firstMothership;
  if (!mothership) return;
  const float shipX = Duze::Instance()->transform()->position().x;
  if (!(shipX > mothership->transform()->position().x)) return;

  // 0 means not yet recorded. The origin is the ship's x on the first tick past the mothership:
  // recorded at 120, a ship at 135 gives d = 15.
  if (duzeStartPos == 0.f) duzeStartPos = shipX;
  const float d = shipX - duzeStartPos;
  if (d > kOffDistance) {
    SetEnabled(false);  // for the rest of the level; the button stays as it is
    return;
  }
  if (d > kShowDistance)
    FadeOut();
  else
    FadeIn();

  if (!worldTransform) {
    if (const eng::Ref<MothershipController> controller = mothership->GetComponent<MothershipController>())
      worldTransform = controller->ShopButtonWorldPosition;
  }
  FollowWorldPoint();
}

void IngameShopButtonController::FollowWorldPoint() {
  if (!worldTransform || !rt || !canvas) return;
  const eng::Ref<eng::Camera> camera = eng::Camera::main();
  if (!camera) return;
  const eng::Vector3 screen = camera->WorldToScreenPoint(worldTransform->position());
  auto* canvasRect = dynamic_cast<eng::RectTransform*>(canvas->transform());
  if (!canvasRect) return;
  eng::Vector2 local;
  // The point goes from world to screen to the canvas's own space, because the button is placed in
  // local coordinates.
  canvasRect->ScreenPointToLocalPoint({screen.x, screen.y}, canvas->worldCamera().get(), local);
  rt->SetLocalPosition({local.x, local.y, 0.f});
}

void IngameShopButtonController::FadeIn() {
  if (isVisible) return;
  sceneObject()->SetActive(true);
  StartFade(true);
}

void IngameShopButtonController::FadeOut() {
  if (!isVisible) return;
  StartFade(false);
}

// Cancels the running fade first, so two jobs never write the alpha together. isVisible flips at
// the start, not the end, so the calls Tick repeats do not restart the fade. The new job receives
// percentage, the last alpha reported.
void IngameShopButtonController::StartFade(bool in) {
  CancelFade();
  isVisible = in;
  cts.emplace();
  auto report = eng::IfAlive(this, [this](float p) { SetAlpha(p); });
  if (in)
    vexa::ProgressJobs::ScaledJob(kFadeSeconds, report, cts->Token(), percentage).Forget();
  else
    vexa::ProgressJobs::ScaledBackwardJob(kFadeSeconds, report, cts->Token(), percentage).Forget();
}

void IngameShopButtonController::CancelFade() {
  if (!cts) return;
  cts->Cancel();
  cts.reset();
}

void IngameShopButtonController::SetAlpha(float alpha) {
  percentage = alpha;
  if (Image) Image->SetColor({1.f, 1.f, 1.f, alpha});
}

// Stops a fade still running when the button is destroyed.
void IngameShopButtonController::OnDestroyed() { CancelFade(); }

void IngameShopButtonController::DisableButton() { SetEnabled(false); }

void IngameShopButtonController::OnShopButton() {
  eng::AudioManager::Current().PlaySound(ToClip(Sounds::button_hit));
  if (!_gameHandler) return;
  HelperFunctions().PauseGame();
  const eng::Ref<Duze>& duze = Duze::Instance();
  duze->isOnPauseScreen = true;
  duze->StopMovement();
  _gameHandler->ShowPauseGUI();
  // The pause screen is opened and then hidden, so the hangar takes its place.
  _gameHandler->PauseGUI->SetActive(false);
  _gameHandler->UpgradeGUI->SetActive(true);
  const eng::Ref<UpgradeGUI> hangar = _gameHandler->UpgradeGUI->GetComponent<UpgradeGUI>();
  // Both fields are set before SetupEndPanel so that they are in place when it runs.
  hangar->defaultTabType = UpgradeGUI::UpgradeTabType::Shop;
  hangar->isFromPause = true;
  hangar->SetupEndPanel(true, false);
}

}  // namespace game
