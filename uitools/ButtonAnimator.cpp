/*
 * Animates a button's size from its selection and pointer events. The handlers start scaleUp or
 * scaleDown, which move m_Scale a step per frame, and ApplyScale turns that value into the
 * transform's size. A finished grow hands over to pulsing, which runs until it is cancelled.
 * TakeOverScale has to come first in a new move, so that two tasks never write m_Scale in turns.
 */
#include "uitools/ButtonAnimator.h"

#include <algorithm>

#include "core/Extensions/UIExtension.h"
#include "core/Extensions/Vector3Extension.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace vexa {

void ButtonAnimator::OnCreated() {
  cachedTransform = eng::Ref<eng::Transform>(transform());
  originalScale = cachedTransform->localScale();
  targetSize = originalScale * kGrowth;
}

void ButtonAnimator::OnActivated() {
  eng::UiBehaviour::OnActivated();
  eng::EventSystem* system = eng::EventSystem::current();
  if (system && system->currentSelectedGameObject() == sceneObject()) {
    system->SetSelectedGameObject(nullptr);
    system->SetSelectedGameObject(sceneObject());
    scaleUp().Forget();
  } else {
    scaleDown().Forget();
  }
}

void ButtonAnimator::OnGroupStateChanged() {
  m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(transform());
}

bool ButtonAnimator::ButtonAllows() const {
  const auto button = GetComponent<eng::Button>();
  return !button || button->IsInteractable();
}

void ButtonAnimator::OnPointerExit(eng::PointerEventData& eventData) {
  (void)eventData;
  if (!m_GroupsAllowInteraction || !ButtonAllows()) return;
  if (eng::EventSystem* system = eng::EventSystem::current()) system->SetSelectedGameObject(nullptr);
}

void ButtonAnimator::OnSelect(eng::BaseEventData& eventData) {
  (void)eventData;
  if (m_GroupsAllowInteraction && ButtonAllows()) scaleUp().Forget();
}

void ButtonAnimator::OnDeselect(eng::BaseEventData& eventData) {
  (void)eventData;
  // The button itself is not asked here, so one that was disabled while grown still shrinks back.
  if (m_GroupsAllowInteraction) scaleDown().Forget();
}

// At 60 frames per second a step is about 0.17. At 10 it would be 1, and the cap makes it 0.2, so
// a slow frame cannot finish the move in one jump.
float ButtonAnimator::Step() { return std::min(eng::Time::unscaledDeltaTime() * kStepsPerSecond, kMaxStep); }

void ButtonAnimator::ApplyScale() {
  // The pulse takes m_Scale to 1.2, which must give 1.06 times the original size, so this Lerp may
  // not stop at 1.
  currentScale = Vector3Extension::Lerp(originalScale, targetSize, m_Scale);
  if (!cachedTransform) cachedTransform = eng::Ref<eng::Transform>(transform());
  cachedTransform->SetLocalScale(currentScale);
}

eng::CancellationTokenSource ButtonAnimator::TakeOverScale() {
  if (_pulsingCancellationTokenSource) _pulsingCancellationTokenSource->Cancel();
  if (_scaleCancellationTokenSource) _scaleCancellationTokenSource->Cancel();
  _scaleCancellationTokenSource = eng::CancellationTokenSource();
  // The task keeps this copy and relies on a later Cancel through the member reaching it.
  return *_scaleCancellationTokenSource;
}

eng::Task<> ButtonAnimator::scaleUp() {
  const eng::CancellationTokenSource source = TakeOverScale();
  while (m_Scale < 1.f) {
    m_Scale += Step();
    ApplyScale();
    co_await eng::NextFrame();
    // Checked straight after the wait, because a newer move may have started meanwhile and m_Scale
    // then belongs to it.
    if (source.IsCancellationRequested()) co_return;
  }
  // The last step can overshoot, for example from 0.9 to 1.1. Coming from a pulse above 1 the loop
  // is skipped, and this line alone sets the size.
  m_Scale = 1.f;
  ApplyScale();
  pulsing().Forget();
}

eng::Task<> ButtonAnimator::scaleDown() {
  const eng::CancellationTokenSource source = TakeOverScale();
  while (m_Scale > 0.f) {
    m_Scale -= Step();
    ApplyScale();
    co_await eng::NextFrame();
    if (source.IsCancellationRequested()) co_return;
  }
  m_Scale = 0.f;
  ApplyScale();
  if (PulsingOnNormal) pulsing().Forget();
}

eng::Task<> ButtonAnimator::pulsing() {
  if (_pulsingCancellationTokenSource) _pulsingCancellationTokenSource->Cancel();
  _pulsingCancellationTokenSource = eng::CancellationTokenSource();
  // A local copy, because the member is replaced when another pulse starts, and this one must
  // still see its own cancellation.
  const eng::CancellationTokenSource source = *_pulsingCancellationTokenSource;
  while (!source.IsCancellationRequested()) {
    // Swings between 0.8 and 1.2 about every 0.63 seconds.
    m_Scale = eng::Mathf::Sin(eng::Time::realtimeSinceStartup() * 10.f) * 0.2f + 1.f;
    ApplyScale();
    co_await eng::NextFrame();
  }
}

}  // namespace vexa
