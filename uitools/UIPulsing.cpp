/*
 * Drives the pulse with a per-frame coroutine that activation starts and deactivation cancels. The
 * end scales are worked out once at creation, so a later change to Amp has no effect on them,
 * while Speed and Unscaled are read again on each step.
 */
#include "uitools/UIPulsing.h"

#include <algorithm>
#include <cmath>

#include "core/Extensions/UIExtension.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/task/TaskScheduler.h"

namespace vexa {

void UIPulsing::OnCreated() {
  cachedTransform = eng::Ref<eng::Transform>(transform());
  OriginalSize = cachedTransform->localScale();
  FromSize = OriginalSize * (1.f - Amp);
  ToSize = OriginalSize * (1.f + Amp);
}

void UIPulsing::OnActivated() {
  eng::UiBehaviour::OnActivated();
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  _cancellationTokenSource = eng::CancellationTokenSource();
  OnUpdate(*_cancellationTokenSource).Forget();
  size.x = OriginalSize.x;
  size.y = OriginalSize.y;
}

eng::Task<> UIPulsing::OnUpdate(eng::CancellationTokenSource source) {
  while (!source.IsCancellationRequested()) {
    const float t = Unscaled ? eng::Time::unscaledTime() : eng::Time::time();
    const float k = std::min(std::fabs(eng::Mathf::Sin(t * Speed)), 1.f);
    // With an x scale of 2 at creation and Amp 0.05 the ends are 1.9 and 2.1, so k = 0.5 gives
    // 2.0. Both axes get this value, whatever the y scale was.
    const float s = FromSize.x + (ToSize.x - FromSize.x) * k;
    size.x = s;
    size.y = s;
    cachedTransform->SetLocalScale({s, s, size.z});
    co_await eng::NextFrame();
  }
}

void UIPulsing::RestoreSize() {
  if (cachedTransform) cachedTransform->SetLocalScale(OriginalSize);
}

void UIPulsing::OnDeactivated() {
  eng::UiBehaviour::OnDeactivated();
  // Cancel before restoring, so a later step of the loop cannot overwrite the restored scale.
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  RestoreSize();
}

void UIPulsing::OnDestroyed() {
  eng::UiBehaviour::OnDestroyed();
  RestoreSize();
}

void UIPulsing::OnGroupStateChanged() {
  if (CanCanvasOverride) SetEnabled(UIExtension::IsCanvasGroupInteractable(transform()));
}

}  // namespace vexa
