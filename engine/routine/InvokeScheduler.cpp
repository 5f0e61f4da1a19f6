/*
 * Keeps a list of delayed method calls and fires those whose time has come. Cancelling only marks
 * an entry dead and counts it; dead entries are erased in one sweep when a pass ends, so the
 * indices a pass has gathered stay usable while the called methods schedule or cancel more. A pass
 * first collects the due entries, then sorts them, then rechecks each one right before calling it.
 */
#include "engine/routine/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/routine/Invokable.h"
#include "engine/routine/TimedWait.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {

void InvokeScheduler::Schedule(Component& target, const InvokableMethod& method, double due, float period) {
  // Only the address of the method entry is kept, so it must outlive the call.
  calls_.push_back({target.slot(), &method, due, period, nextOrder_++, true});
}

void InvokeScheduler::Cancel(const Component& target) {
  for (Call& c : calls_) {
    if (c.live && c.target == target.slot()) {
      c.live = false;
      ++dead_;
    }
  }
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
  for (Call& c : calls_) {
    if (c.live && c.target == target.slot() && c.method->name == method) {
      c.live = false;
      ++dead_;
    }
  }
}

bool InvokeScheduler::IsInvoking(const Component& target) const {
  for (const Call& c : calls_)
    if (c.live && c.target == target.slot()) return true;
  return false;
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view method) const {
  for (const Call& c : calls_)
    if (c.live && c.target == target.slot() && c.method->name == method) return true;
  return false;
}

size_t InvokeScheduler::PendingCount() const { return calls_.size() - dead_; }

void InvokeScheduler::Run(double now, float timeScale) {
  if (timeScale == 0.f || calls_.empty()) {
    // Cancelled entries are dropped even while time stands still, so they do not pile up.
    Compact();
    return;
  }
  const uint64_t requestedBefore = nextOrder_;
  due_.clear();
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (c.live && WaitOver(now, c.due) && c.order < requestedBefore) due_.push_back({c.due, c.order, i});
  }
  std::sort(due_.begin(), due_.end(),
            [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (const Due& d : due_) {
    // Earlier calls of this pass may have cancelled this one (indices stay valid until Compact).
    Call& c = calls_[d.index];
    if (!c.live || c.order != d.order) continue;
    // Both pointers are read before the call, because a method that schedules can grow calls_ and
    // leave c dangling.
    auto* target = static_cast<Component*>(c.target->object);
    const InvokableMethod* method = c.method;
    if (target == nullptr || c.period < 0.f) {
      c.live = false;  // gone before it runs: IsInvoking inside the call answers for the others
      ++dead_;
    } else {
      // Due 1.0 with period 0.5 becomes 1.5 when now is 1.2; when now is 2.7, 1.5 is already past
      // and the next line moves it to 2.7.
      c.due += c.period > 0.f ? c.period : 0.0;
      if (c.due <= now) c.due = now;  // a long frame fires a repeating call once, not in a burst
    }
    if (target == nullptr) continue;
    try {
      method->call(*target);
    } catch (const std::exception& e) {
      Log::Exception(e, target);
    } catch (...) {
      Log::Write(LogType::Exception, "System.Exception: unknown failure in an invoked method", target);
    }
  }
  Compact();
}

void InvokeScheduler::Compact() {
  if (dead_ == 0) return;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.live; }),
               calls_.end());
  dead_ = 0;
}

}  // namespace eng
