#pragma once
// One pooled job of the callback manager. Jobs live as long as their list and are recycled:
// every start, finish and cancel bumps Version, so a JobCancellationToken taken earlier can never
// reach the job's next use.
#include <cstdint>

#include "callbackmanager/fwd.h"
#include "engine/scene/Ref.h"

namespace vexa {

class BaseJob {
 public:
  // Worker types: what one run of the job does and when it ends.
  static constexpr uint8_t WORKER_TYPE_UPDATE = 0;         // OnCallback(MethodID, dt) each run
  static constexpr uint8_t WORKER_TYPE_DELAYED_CALL = 1;   // once, when CurrentDelay > Delay
  static constexpr uint8_t WORKER_TYPE_REPEAT_CALL = 2;    // each time CurrentDelay > Delay
  static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL = 3;  // progress 0 .. 1 over Delay
  static constexpr uint8_t WORKER_TYPE_ONCE_CALL = 4;      // at its first run
  static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK = 5;
  static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_INVERSE = 6;  // progress 1 .. 0 over Delay
  static constexpr uint8_t WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE = 7;
  static constexpr uint8_t WORKER_TYPE_NEXT_FRAME_CALL = 8;  // in the first run from Frame + 1

  explicit BaseJob(IJobFinish* owner) : worker(owner) {}
  BaseJob(const BaseJob&) = delete;
  BaseJob& operator=(const BaseJob&) = delete;

  int Version = 0;
  int Frame = 0;  // target frame of a next-frame job
  IJobFinish* worker = nullptr;
  ICallbackReceiver* CallbackHandler = nullptr;
  int MethodID = 0;
  int EndMethodID = 0;       // the extra final callback of kinds 5 and 7
  float Delay = 0.f;         // seconds: delay, period or duration
  float CurrentDelay = 0.f;  // seconds gathered (left, for the inverse kinds)
  uint8_t WorkerType = 0;
  uint8_t RunnerType = 0;  // 0 frame update, 1 late update, 3 physics step
  bool IsUnscaled = false;
  bool IsActive = false;
  bool IsPaused = false;
  bool IsPersistent = false;

  // Sets the receiver; a receiver that is an engine object is checked for existence at each run.
  void SetReceiver(ICallbackReceiver* receiver);

  // One run with the manager's stored deltas (the fixed step on the physics runner).
  void Advance();
  // One run with these deltas; the job picks the unscaled one when IsUnscaled.
  void Advance(float delta, float unscaledDelta);
  // Ends the job at once with its final callbacks; update and repeat jobs are left alone.
  void ForceFinish();
  // Ends the job without a callback and tells its list.
  void Cancel();
  // Forward and inverse progress swap (3 <-> 6, 5 <-> 7); the progress value stays.
  void Reverse();
  // Live again from the start.
  void Reset();
  void SetFinishedState();

 private:
  // False (and the job cancelled) when the receiver was an engine object that is gone.
  bool ReceiverAlive();
  // Calls the receiver; a failure is logged and the job goes on.
  void Call(int methodID, float time);
  // The end of the job: version first, so the receiver's token is already stale inside the
  // final callbacks, then the callbacks, then the cancel.
  void Finish(float finalValue, bool withEndCallback);

  eng::Ref<eng::Object> receiverObject_;
  bool receiverIsObject_ = false;
};

}  // namespace vexa
