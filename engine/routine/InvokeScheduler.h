#pragma once
// Pending invoke-by-name calls of a world, on scaled time (the rule of TimedWait.h). Run at phase
// 7 after the routines:
// every call whose due time has come fires, by due time then request order. A call requested
// during a pass waits for the next pass, so a call never runs inside the call that asked for
// it. Nothing fires while the time scale is 0. Calls outlive deactivation; the world cancels
// them when their component is destroyed, and a call holds its target by a checked handle, so
// none ever reaches a destroyed component.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Component;
struct InvokableMethod;
namespace detail {
struct ObjectSlot;
}

class InvokeScheduler {
 public:
  // `period` < 0: once; otherwise repeated every `period` seconds after the first call.
  void Schedule(Component& target, const InvokableMethod& method, double due, float period);
  void Cancel(const Component& target);
  void Cancel(const Component& target, std::string_view method);
  [[nodiscard]] bool IsInvoking(const Component& target) const;
  [[nodiscard]] bool IsInvoking(const Component& target, std::string_view method) const;

  // Fires the due calls; `now` is scaled time.
  void Run(double now, float timeScale);

  [[nodiscard]] size_t PendingCount() const;

 private:
  struct Call {
    std::shared_ptr<detail::ObjectSlot> target;
    const InvokableMethod* method;
    double due;
    float period;
    uint64_t order;
    bool live;
  };
  struct Due {
    double due;
    uint64_t order;
    size_t index;
  };

  void Compact();

  std::vector<Call> calls_;
  std::vector<Due> due_;
  uint64_t nextOrder_ = 1;
  size_t dead_ = 0;
};

}  // namespace eng
