/*
 * Plays the show and hide moves of a panel as cancellable tasks over one progress value. ShowAsync
 * and HideAsync set the visibility flag and the target, take over the stored cancellation source
 * through TakeOverRun, and await Execute, which steps the progress and applies the pose each
 * frame. The pose comes from a member function chosen once from the direction and cached. Since
 * the progress outlives a run, a new run continues from where the last one stopped.
 */
#include "uitools/HerpElement.h"

#include <cmath>
#include <limits>

#include "core/MathfHelper.h"
#include "core/VexaLogger.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "uitools/OptimizedCanvasScaler.h"

namespace vexa {

namespace {

float Curve(float start, float end, float perc) {
  return MathfHelper::Herp(start, end, perc, HerpElement::kAmplitude);
}

eng::RectTransform* RectTransformOf(const eng::Component& c) {
  return dynamic_cast<eng::RectTransform*>(c.transform());
}

bool SameSource(const eng::CancellationTokenSource& a, const eng::CancellationTokenSource& b) {
  return a.Token() == b.Token();
}

}  // namespace

// This first source belongs to no run; it only fills the slot until a run stores its own.
HerpElement::HerpElement() : _cancellationTokenSource(eng::CancellationTokenSource()) {}

void HerpElement::SetDirection(Direction value) {
  m_Direction = value;
  // Without this reset, currentAction() would go on returning the function of the old direction.
  m_currentAction = nullptr;
}

eng::CanvasGroup& HerpElement::interactivityCheckCanvasGroup() {
  if (!m_interactivityCheckCanvasGroup) {
    m_interactivityCheckCanvasGroup = GetComponent<eng::CanvasGroup>();
    if (!m_interactivityCheckCanvasGroup)
      m_interactivityCheckCanvasGroup = sceneObject()->AddComponent<eng::CanvasGroup>();
  }
  return *m_interactivityCheckCanvasGroup;
}

HerpElement::AnimationFunction HerpElement::currentAction() {
  if (!m_currentAction) m_currentAction = ChooseAction();
  return m_currentAction;
}

HerpElement::AnimationFunction HerpElement::ChooseAction() {
  switch (m_Direction) {
    case Direction::Up:
      return &HerpElement::upWithPosition;
    case Direction::Down:
      return &HerpElement::downWithPosition;
    case Direction::Left:
      return &HerpElement::leftWithPosition;
    case Direction::Right:
      return &HerpElement::rightWithPosition;
    case Direction::Auto_ClosestEdge:
      return ClosestEdgeAction();
    case Direction::Fall:
      return &HerpElement::fall;
    case Direction::Fade:
      return &HerpElement::fade;
    case Direction::Scale:
      break;
  }
  return &HerpElement::scale;  // also any value outside the kinds
}

// Compares the offsets from the canvas centre. With the canvas at (960, 540) and the element at
// (1000, 900), dx is 40 and dy 360, so it slides up. Equal offsets choose a horizontal slide, and
// an element exactly at the centre goes right. The result is cached by currentAction(), so later
// movement does not change the edge.
HerpElement::AnimationFunction HerpElement::ClosestEdgeAction() const {
  // The element must lie under a canvas: without one the look-up raises.
  const eng::Ref<eng::Canvas> canvas = GetComponentInParent<eng::Canvas>();
  const eng::Vector3 c = canvas->transform()->position();
  const eng::Vector3 e = transform()->position();
  const float dx = std::fabs(e.x - c.x);
  const float dy = std::fabs(e.y - c.y);
  if (dy > dx) return e.y >= c.y ? &HerpElement::upWithPosition : &HerpElement::downWithPosition;
  return e.x >= c.x ? &HerpElement::rightWithPosition : &HerpElement::leftWithPosition;
}

void HerpElement::show(bool startFromZero) {
  // Already shown: the run would end at its first step. Screens call this every frame, so the
  // task is spared.
  if (m_isVisible && enabled() && sceneObject()->activeSelf()) return;
  ShowAsync(std::nullopt, startFromZero, {}).Forget();
}

void HerpElement::show(Action onFinish) { ShowAsync(std::nullopt, false, std::move(onFinish)).Forget(); }

void HerpElement::hide(bool immediate, Action onFinish) {
  if (!isActiveAndEnabled()) return;
  if (!immediate) {
    if (!m_isVisible) return;  // already hidden or hiding: the run would end at once
    HideAsync(std::nullopt, std::move(onFinish)).Forget();
    return;
  }
  // The hidden state at once: no move, no callback.
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  m_isVisible = false;
  _percentage = 0.f;
  // The target is zeroed as well because OnDeactivated, which deactivating the object can trigger,
  // copies it into the progress.
  _targetPercentage = 0.f;
  Apply(0.f);
  interactivityCheckCanvasGroup().SetInteractable(false);
  UpdateVisibleState(false);
}

eng::CancellationTokenSource& HerpElement::TakeOverRun(
    const std::optional<eng::CancellationTokenSource>& given) {
  // A given source that is already the stored one is not cancelled, as that would end the new run
  // before its first step.
  if (_cancellationTokenSource && !(given && SameSource(*_cancellationTokenSource, *given)))
    _cancellationTokenSource->Cancel();
  _cancellationTokenSource = given ? *given : eng::CancellationTokenSource();
  return *_cancellationTokenSource;
}

void HerpElement::ForgetSource(const eng::CancellationTokenSource& own) {
  // A cancelled run may get here after a newer one has stored its source. Clearing that would
  // leave the newer run out of reach of forceStop and of later takeovers.
  if (_cancellationTokenSource && SameSource(*_cancellationTokenSource, own))
    _cancellationTokenSource.reset();
}

eng::Task<> HerpElement::ShowAsync(std::optional<eng::CancellationTokenSource> source, bool startFromZero,
                                   Action onFinish) {
  sceneObject()->SetActive(true);
  if (!enabled()) {
    eng::Log::Error("Cannot show herp element because not enabled");
    co_return;
  }
  if (m_isVisible) co_return;
  // Must come before the move, since vertical slides multiply by the height read here.
  ValidateReferenceSize();
  m_isVisible = true;
  UpdateVisibleState(true);
  interactivityCheckCanvasGroup().SetInteractable(true);
  if (startFromZero) _percentage = 0.f;
  _targetPercentage = 1.f;
  const eng::CancellationTokenSource run = TakeOverRun(source);
  co_await Execute(run);
  // Execute also returns normally when it sees a cancellation, so the callback follows a move that
  // was taken over or stopped, too.
  if (onFinish) onFinish();
}

eng::Task<> HerpElement::HideAsync(std::optional<eng::CancellationTokenSource> source, Action onFinish) {
  if (!enabled()) {
    eng::Log::Error("Cannot hide herp element because not enabled");
    co_return;
  }
  if (!m_isVisible) co_return;
  m_isVisible = false;
  // An object inactive in the hierarchy gets no move, only the final state and the callback.
  if (sceneObject()->activeInHierarchy()) {
    interactivityCheckCanvasGroup().SetInteractable(false);
    _targetPercentage = 0.f;
    const eng::CancellationTokenSource run = TakeOverRun(source);
    co_await Execute(run);
  }
  // Passes the current flag, not false: if a show took over during the await, the flag is true
  // again and the panel must stay visible.
  UpdateVisibleState(m_isVisible);
  if (onFinish) onFinish();
}

void HerpElement::forceStop() {
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
}

eng::Task<> HerpElement::Execute(eng::CancellationTokenSource source) {
  // Progress and target are read afresh on each step. With a Duration of 0.5 and a frame of 0.1
  // seconds, d is 0.2, so a full move takes about five steps.
  while (!source.IsCancellationRequested()) {
    float p = _percentage;
    const float t = _targetPercentage;
    // No positive duration (0, below 0, NaN): the whole move in one step, whatever the delta.
    const float d =
        Duration > 0.f ? eng::Time::unscaledDeltaTime() / Duration : std::numeric_limits<float>::infinity();
    bool arrived = false;
    if (p > t) {
      p -= d;
      arrived = !(p > t);
    } else {
      p += d;
      arrived = p >= t;
    }
    // Snapping to the target removes the overshoot of the last step, so the final pose is exact.
    _percentage = arrived ? t : p;
    Apply(_percentage);
    if (arrived) break;
    co_await eng::NextFrame();
  }
  ForgetSource(source);
}

void HerpElement::UpdateVisibleState(bool value) {
  switch (m_HerpStateChangeAction) {
    case HerpStateChangeActionEnum::None:
      break;
    case HerpStateChangeActionEnum::Active:
      sceneObject()->SetActive(value);
      break;
    case HerpStateChangeActionEnum::Scale:
      OwnTransform().SetLocalScale(value ? eng::Vector3{1.f, 1.f, 1.f} : eng::Vector3{0.f, 0.f, 0.f});
      break;
  }
}

void HerpElement::ValidateReferenceSize() {
  if (!isReferenceResolutionValidated && (m_Direction == Direction::Up || m_Direction == Direction::Down)) {
    eng::RectTransform* rect = nullptr;
    if (const auto scaler = GetComponentInParent<OptimizedCanvasScaler>()) {
      rect = scaler->rectTransform();
    } else if (const auto engineScaler = GetComponentInParent<eng::CanvasScaler>()) {
      rect = engineScaler->rectTransform();
    }
    if (rect) {
      ReferenceResolution.y = rect->sizeDelta().y;
    } else {
      VexaLogger::LogError("Dont have parent : ", sceneObject());
    }
  }
  // Set whatever the direction or the outcome, so the parents are searched at most once.
  isReferenceResolutionValidated = true;
}

void HerpElement::scale(float perc) { OwnTransform().SetLocalScale(VisibleScale * Curve(0.f, 1.f, perc)); }

// Uses the plain progress, because the overshooting ease would leave the 0 to 1 range of an alpha.
void HerpElement::fade(float perc) { interactivityCheckCanvasGroup().SetAlpha(perc); }

void HerpElement::fall(float perc) {
  const float h = Curve(kFallScale, 1.f, perc);
  OwnTransform().SetLocalScale({h, h, h});
}

// With VisiblePosition.y at 20 and a reference height of 1080, the hidden pose is at 20 + 1080 =
// 1100 and the shown one at 20. The other slides differ only in sign and axis.
void HerpElement::upWithPosition(float perc) {
  SetAnchoredPosition({VisiblePosition.x, VisiblePosition.y + Curve(1.f, 0.f, perc) * ReferenceResolution.y});
}

void HerpElement::downWithPosition(float perc) {
  SetAnchoredPosition(
      {VisiblePosition.x, VisiblePosition.y + Curve(-1.f, 0.f, perc) * ReferenceResolution.y});
}

void HerpElement::leftWithPosition(float perc) {
  SetAnchoredPosition(
      {VisiblePosition.x + Curve(-1.f, 0.f, perc) * ReferenceResolution.x, VisiblePosition.y});
}

void HerpElement::rightWithPosition(float perc) {
  SetAnchoredPosition({VisiblePosition.x + Curve(1.f, 0.f, perc) * ReferenceResolution.x, VisiblePosition.y});
}

void HerpElement::OnEditorReset() {
  // The place where the element stands in the editor becomes its shown pose.
  VisiblePosition = OwnRectTransform().anchoredPosition();
  if (const auto scaler = GetComponentInParent<OptimizedCanvasScaler>())
    ReferenceResolution = scaler->referenceResolution();
  m_State = true;
}

void HerpElement::OnCreated() {
  cachedRectTransform = eng::Ref<eng::RectTransform>(RectTransformOf(*this));
  cachedSceneObject = eng::Ref<eng::SceneObject>(sceneObject());
  cachedTransform = eng::Ref<eng::Transform>(transform());
  _percentage = 0.f;
  Apply(0.f);
  UpdateVisibleState(m_isVisible);
}

void HerpElement::OnDeactivated() {
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  // A move cut short by deactivation is completed at once, so the next one starts from a settled
  // pose.
  _percentage = _targetPercentage;
  Apply(_percentage);
}

eng::Transform& HerpElement::OwnTransform() {
  if (!cachedTransform) cachedTransform = eng::Ref<eng::Transform>(transform());
  return *cachedTransform;
}

eng::RectTransform& HerpElement::OwnRectTransform() {
  if (!cachedRectTransform) cachedRectTransform = eng::Ref<eng::RectTransform>(RectTransformOf(*this));
  return *cachedRectTransform;  // raises for an element without a rectangle transform
}

}  // namespace vexa
