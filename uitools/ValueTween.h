#pragma once
// The chase shared by FloatTween and IntTween: the owner sets a target `amount`; a task closes
// the gap between target and shown value exponentially (a share of Speed × the scaled frame
// delta per frame), repaints each step and reports the finish. Tweens come from a pool and are
// handed out by shared ownership; a running chase keeps its tween alive, and neither Release
// nor Clear stops it (the next owner's target only moves its gap).
//
// `Self` provides: `static ObjectPool<Self>& Pool()`, `static constexpr float kFinishGap`, and
// `Amount ShownGap() const` (the gap as the shown value differs from the target).
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "core/ObjectPool.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"

namespace vexa {

template <class Self, class Amount>
class ValueTween : public std::enable_shared_from_this<Self> {
 public:
  static constexpr float kDefaultSpeed = 3.f;

  std::function<bool()> Enabled;                               // when set and false, the chase stops
  std::function<void(Amount shown, Amount target)> OnRepaint;  // each shown step
  std::function<void()> OnFinish;                              // the gap has closed
  float Speed = kDefaultSpeed;                                 // chase rate per second

  // A tween from the pool (a new one when it is empty).
  [[nodiscard]] static std::shared_ptr<Self> Get() { return Self::Pool().Get(); }
  // Back to the pool, which clears it; the handle becomes empty. A running chase goes on.
  static void Release(std::shared_ptr<Self>& tween) {
    if (!tween) return;
    Self::Pool().Release(tween);
    tween.reset();
  }

  void Clear() {
    m_amount = Amount{};
    m_diff = 0.f;
    Speed = kDefaultSpeed;
    Enabled = nullptr;
    OnRepaint = nullptr;
    OnFinish = nullptr;
  }

  [[nodiscard]] Amount amount() const { return m_amount; }
  // The same target repaints it once; another one adds to the gap, and the chase starts from
  // the new target's point of view.
  void SetAmount(Amount value) {
    if (value == m_amount) {
      Repaint(m_amount, m_amount);
      return;
    }
    const float gap = static_cast<float>(value - m_amount + self().ShownGap());
    m_amount = value;
    SetDiff(gap);
  }

  // A gap starts a chase unless one is running; none cancels it, repaints at the target and
  // reports the finish.
  void SetDiff(float value) {
    m_diff = value;
    if (value != 0.f) {
      if (!IsRunning()) {
        _cancellationTokenSource = eng::CancellationTokenSource();
        _runningTask = RunAsync(*_cancellationTokenSource);
      }
      return;
    }
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    Repaint(m_amount, m_amount);
    Finish();
  }

  // A chase started with a source that has not been cancelled is under way.
  [[nodiscard]] bool IsRunning() const {
    return !_runningTask.IsCompleted() && _cancellationTokenSource &&
           !_cancellationTokenSource->IsCancellationRequested();
  }

  // The chase: one step per frame at the update phase, the first inside the call.
  eng::Task<> RunAsync(eng::CancellationTokenSource source) {
    const std::shared_ptr<Self> keepAlive = this->weak_from_this().lock();
    while (!source.IsCancellationRequested()) {
      if (Enabled && !Enabled()) co_return;
      m_diff -= m_diff * eng::Mathf::Clamp01(eng::Time::deltaTime() * Speed);
      // A closed gap, or one that can never close (a target that is not finite).
      if (!std::isfinite(m_diff) || std::fabs(m_diff) < Self::kFinishGap) {
        m_diff = 0.f;
        Repaint(m_amount, m_amount);
        Finish();
        co_return;
      }
      Repaint(static_cast<Amount>(m_amount - self().ShownGap()), m_amount);
      co_await eng::NextFrame();
    }
  }

 protected:
  ValueTween() = default;

  void Repaint(Amount shown, Amount target) {
    if (OnRepaint) OnRepaint(shown, target);
  }
  void Finish() {
    if (OnFinish) OnFinish();
  }
  void CancelChase() {
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  }

  Amount m_amount{};
  float m_diff = 0.f;

 private:
  [[nodiscard]] const Self& self() const { return static_cast<const Self&>(*this); }

  eng::Task<> _runningTask;
  std::optional<eng::CancellationTokenSource> _cancellationTokenSource;
};

}  // namespace vexa
