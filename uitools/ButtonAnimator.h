#pragma once
// ButtonAnimator: grows a button by 5 % while it is selected, lets it pulse gently (between
// 1.04 and 1.06 times its size at creation), and shrinks it back when the selection leaves; the
// pointer leaving the button clears the selection. Nothing happens while an enclosing UI group
// forbids interaction. The moves are tasks bound to the component on the unscaled delta (at
// most five steps for a full grow or shrink); the pulse follows the real time since start-up.
// A grow and a shrink share one cancellation source, so the later takes over from where the
// earlier left the size; the pulse has its own.
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class ButtonAnimator : public eng::UiBehaviour,
                       public eng::IPointerDownHandler,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler,
                       public eng::ISelectHandler,
                       public eng::IDeselectHandler {
 public:
  static constexpr float kGrowth = 1.05f;
  // The largest step of a grow or shrink, and the step per second of real time.
  static constexpr float kMaxStep = 0.2f;
  static constexpr float kStepsPerSecond = 10.f;

  // Pulse also after shrinking back.
  bool PulsingOnNormal = false;
  ENG_STORED(ButtonAnimator, eng::UiBehaviour, PulsingOnNormal)

  void OnPointerDown(eng::PointerEventData& eventData) override { (void)eventData; }
  void OnPointerEnter(eng::PointerEventData& eventData) override { (void)eventData; }
  void OnPointerExit(eng::PointerEventData& eventData) override;
  void OnSelect(eng::BaseEventData& eventData) override;
  void OnDeselect(eng::BaseEventData& eventData) override;
  void PlayClick() {}

  // Nobody awaits these; each returns after its first step.
  eng::Task<> scaleUp();
  eng::Task<> scaleDown();
  eng::Task<> pulsing();

  // 0 at the size at creation, 1 grown; the pulse moves it between 0.8 and 1.2.
  [[nodiscard]] float scalePosition() const { return m_Scale; }
  [[nodiscard]] eng::Vector3 lastScale() const { return currentScale; }

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnGroupStateChanged() override;

 private:
  // The object has no button, or an interactable one.
  [[nodiscard]] bool ButtonAllows() const;
  void ApplyScale();
  [[nodiscard]] static float Step();
  // Cancels the running grow or shrink and the pulse; the source of the new move.
  eng::CancellationTokenSource TakeOverScale();

  eng::Vector3 originalScale{1.f, 1.f, 1.f};
  eng::Vector3 targetSize{kGrowth, kGrowth, kGrowth};
  eng::Vector3 currentScale{1.f, 1.f, 1.f};
  float m_Scale = 0.f;
  eng::Ref<eng::Transform> cachedTransform;
  bool m_GroupsAllowInteraction = true;
  std::optional<eng::CancellationTokenSource> _pulsingCancellationTokenSource;
  std::optional<eng::CancellationTokenSource> _scaleCancellationTokenSource;
};

}  // namespace vexa
