#pragma once
// CallbackManager: a static scheduler of timed callbacks that allocates nothing once its job
// list has grown to the peak number of simultaneous jobs. A receiver asks for a job of one of
// nine kinds and gets a JobCancellationToken back; the hidden CallbackManagerBehaviour runs the
// jobs from its Tick (runner 0), LateTick (runner 1) and PhysicsTick (runner 3).
//
// Main thread only. Callbacks may create and cancel jobs; a job made during a pass runs in
// that pass. A callback that throws is logged and the pass goes on.
#include <cstdint>
#include <memory>

#include "callbackmanager/BaseJob.h"
#include "callbackmanager/IJobFinish.h"
#include "callbackmanager/JobCancellationToken.h"
#include "core/BufferedList.h"

namespace vexa {

class CallbackManager {
 public:
  static constexpr uint8_t RUNNER_TYPE_UPDATE = 0;
  static constexpr uint8_t RUNNER_TYPE_LATE_UPDATE = 1;
  static constexpr uint8_t RUNNER_TYPE_FIXED_UPDATE = 3;  // there is no runner 2

  // The one job list. Jobs are owned by pointer so that tokens keep naming them while the list
  // grows and compacts.
  class Worker : public BufferedList<std::unique_ptr<BaseJob>>, public IJobFinish {
   public:
    static constexpr int DEFAULT_INDEX = -1;

    // After each compaction: the live jobs fill slots 0 .. lastActiveIndex - 1 in their earlier
    // order, every later slot holds a finished job, and firstAvailableIndex = lastActiveIndex
    // when there is such a slot (else -1).
    int firstAvailableIndex = DEFAULT_INDEX;
    int lastActiveIndex = 0;
    bool needCheckConsistency = false;  // a job finished since the last compaction
    bool isActive = false;              // the list may hold live jobs

    // A live job: a recycled one when a finished slot is free, else a new one at the end.
    BaseJob& GetJob();
    // Runs every live, unpaused job of this runner, then compacts.
    void Invoke(uint8_t runnerType);
    // Compaction: live jobs to the front, order kept. Left to the end of a running pass.
    void Sort();
    void OnJobFinish() override { needCheckConsistency = true; }

    [[nodiscard]] bool InPass() const { return passDepth_ > 0; }

   private:
    int passDepth_ = 0;
  };

  static Worker BaseWorker;
  // Stored at the start of each frame update (Tick).
  static inline float deltaTime = 0.f;
  static inline float unscaledDeltaTime = 0.f;
  static inline int frameCount = 0;

  // --- job creation: receiver and method id first; real time unless `unscaled` is false ---
  // The receiver must not be null (ArgumentNull).

  // Once, in the first run where the gathered time exceeds `delay`: OnCallback(id, 0).
  static JobCancellationToken DelayedCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                              bool unscaled = true, bool persistent = false,
                                              uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken DelayedCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                        float delay, bool unscaled = true,
                                                        uint8_t runnerType = RUNNER_TYPE_UPDATE);
  // Each time the gathered time exceeds `delay`: OnCallback(id, 0), counting again from 0.
  static JobCancellationToken RepeatCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                             bool unscaled = true, bool persistent = false,
                                             uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken RepeatCallbackPersistent(ICallbackReceiver* receiver, int methodID, float delay,
                                                       bool unscaled = true,
                                                       uint8_t runnerType = RUNNER_TYPE_UPDATE);
  // Each run the progress gathered / delay while below 1, then exactly 1 (and, with an end
  // method, OnCallback(endMethodID, 0)).
  static JobCancellationToken PeriodicCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                               bool unscaled = true, bool persistent = false,
                                               uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                         float delay, bool unscaled = true,
                                                         uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallback(ICallbackReceiver* receiver, int methodID, int endMethodID,
                                               float delay, bool unscaled = true, bool persistent = false,
                                               uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                         int endMethodID, float delay, bool unscaled = true,
                                                         uint8_t runnerType = RUNNER_TYPE_UPDATE);
  // The progress from 1 down while above 0, then exactly 0 (and the end method).
  static JobCancellationToken PeriodicCallbackInverse(ICallbackReceiver* receiver, int methodID, float delay,
                                                      bool unscaled = true, bool persistent = false,
                                                      uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallbackInversePersistent(ICallbackReceiver* receiver, int methodID,
                                                                float delay, bool unscaled = true,
                                                                uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallbackInverse(ICallbackReceiver* receiver, int methodID,
                                                      int endMethodID, float delay, bool unscaled = true,
                                                      bool persistent = false,
                                                      uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken PeriodicCallbackInversePersistent(ICallbackReceiver* receiver, int methodID,
                                                                int endMethodID, float delay,
                                                                bool unscaled = true,
                                                                uint8_t runnerType = RUNNER_TYPE_UPDATE);
  // Every run: OnCallback(id, the job's delta), until cancelled.
  static JobCancellationToken OnUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled = true,
                                       bool persistent = false, uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken OnUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                 bool unscaled = true,
                                                 uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken OnLateUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled = true,
                                           bool persistent = false,
                                           uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
  static JobCancellationToken OnLateUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                     bool unscaled = true,
                                                     uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
  // On the physics runner the delta is the fixed step, scaled or not.
  static JobCancellationToken OnFixedUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled = true,
                                            bool persistent = false,
                                            uint8_t runnerType = RUNNER_TYPE_FIXED_UPDATE);
  static JobCancellationToken OnFixedUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                      bool unscaled = true,
                                                      uint8_t runnerType = RUNNER_TYPE_FIXED_UPDATE);
  // At its first run: OnCallback(id, the job's delta).
  static JobCancellationToken CallOnce(ICallbackReceiver* receiver, int methodID, bool unscaled = true,
                                       bool persistent = false, uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
  static JobCancellationToken CallOncePersistent(ICallbackReceiver* receiver, int methodID,
                                                 bool unscaled = true,
                                                 uint8_t runnerType = RUNNER_TYPE_LATE_UPDATE);
  // In the first run of its runner from frame (this frame + frameDelay) + 1 on:
  // OnCallback(id, the job's delta). Made in frame N with the default delay of 1, it fires in
  // frame N + 2.
  static JobCancellationToken CallNextFrame(ICallbackReceiver* receiver, int methodID, bool unscaled = true,
                                            bool persistent = false, uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken CallNextFrame(ICallbackReceiver* receiver, int methodID, int frameDelay,
                                            bool unscaled = true, bool persistent = false,
                                            uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken CallNextFramePersistent(ICallbackReceiver* receiver, int methodID,
                                                      bool unscaled = true,
                                                      uint8_t runnerType = RUNNER_TYPE_UPDATE);
  static JobCancellationToken CallNextFramePersistent(ICallbackReceiver* receiver, int methodID,
                                                      int frameDelay, bool unscaled = true,
                                                      uint8_t runnerType = RUNNER_TYPE_UPDATE);

  // --- frame steps ---
  // Stores the engine's frame count and deltas, then runs runner 0.
  static void Tick();
  static void LateTick();
  static void PhysicsTick();

  // Cancels every live job that is not persistent, then compacts.
  static void CancelJobs();

  // Drops every job (tokens made before must not be used again), the stored clocks and the
  // behaviour's instance, so the next use starts afresh.
  static void ResetForTests();

 private:
  // Takes a job from the list and sets it up; the inverse kinds start with the whole delay left.
  static JobCancellationToken Create(ICallbackReceiver* receiver, uint8_t workerType, int methodID,
                                     bool unscaled, bool persistent, uint8_t runnerType, float delay = 0.f,
                                     int endMethodID = 0);
  // The manager's first use makes the behaviour that drives it.
  static void EnsureInitialized();
  static inline bool initialized_ = false;
};

}  // namespace vexa
