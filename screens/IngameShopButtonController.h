#pragma once
// The HUD's shop button: shown beside the first mothership's shop point while the ship is just
// past the point where it left the mothership, faded in and out on scaled time, and switched
// off for the rest of the level once the ship is more than 3 units past that point. It opens
// the hangar on its shop tab and keeps the game paused while the hangar is open.
#include <optional>

#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class GameHandler;

class IngameShopButtonController final : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> Image;  // its alpha fades
  ENG_STORED(IngameShopButtonController, eng::Behaviour, Image)
  ENG_INVOKABLE(IngameShopButtonController, eng::Behaviour, OnShopButton)

  // Seconds of scaled time of a whole fade.
  static constexpr float kFadeSeconds = 0.5f;
  // Ship distance past its start (metres) up to which the button fades in, and past which it
  // is switched off for good.
  static constexpr float kShowDistance = 0.5f;
  static constexpr float kOffDistance = 3.f;

  // Bound to the button.
  void OnShopButton();
  // Switches the component off; nothing calls it.
  void DisableButton();

  // The ship's x when it was first seen past the first mothership; 0 = not yet recorded.
  float duzeStartPos = 0.f;
  bool isAvailable = false;  // the shop tutorial is complete
  bool isVisible = false;    // last visibility asked for
  float percentage = 0.f;    // current alpha, 0..1
  eng::Ref<eng::RectTransform> rt;
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::CanvasRenderer> canvasRenderer;
  // The running fade's source; none between fades.
  std::optional<eng::CancellationTokenSource> cts;
  // The world point the button follows; taken from the first mothership once known.
  eng::Ref<eng::Transform> worldTransform;

 protected:
  void OnCreated() override;
  void OnStarted() override;
  void Tick() override;
  void OnDestroyed() override;

 private:
  void FadeIn();
  void FadeOut();
  void StartFade(bool in);
  void CancelFade();
  void SetAlpha(float alpha);
  void FollowWorldPoint();

  eng::Ref<GameHandler> _gameHandler;
};

}  // namespace game
