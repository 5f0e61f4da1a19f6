/*
 * Runs timed callbacks from one list of pooled jobs. The public creation methods all lead to
 * Create, which takes a job from BaseWorker, fills in its fields and returns a token for it. Tick,
 * LateTick and PhysicsTick each walk that list for one runner number, and jobs keep their slots
 * until Sort compacts the list after the outermost pass. Finished jobs stay behind the live ones
 * for reuse. Jobs can be listed before a world exists; the behaviour that drives the steps is made
 * by the first creation or CancelJobs call that finds one.
 */
#include "callbackmanager/CallbackManager.h"

#include <utility>

#include "callbackmanager/CallbackManagerBehaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace vexa {

CallbackManager::Worker CallbackManager::BaseWorker;

// --- Worker ---

BaseJob& CallbackManager::Worker::GetJob() {
  BaseJob* job = nullptr;
  // After a compaction that leaves a finished slot, firstAvailableIndex equals lastActiveIndex, so
  // a recycled job sits right behind the live ones. With 5 slots and 3 live jobs both are 3: two
  // calls reuse slots 3 and 4, then the index is 5, the range test fails and the third call
  // appends slot 5.
  if (firstAvailableIndex >= 0 && firstAvailableIndex < Length) {
    job = (*this)[firstAvailableIndex].get();
    ++firstAvailableIndex;
  } else {
    Add(std::make_unique<BaseJob>(this));
    job = Last().get();
    firstAvailableIndex = DEFAULT_INDEX;
  }
  ++lastActiveIndex;
  job->CurrentDelay = 0.f;
  job->IsActive = true;
  job->IsPaused = false;
  // The new number sets this use apart from earlier ones, so an old token cannot act on the
  // recycled job.
  ++job->Version;
  isActive = true;
  return *job;
}

void CallbackManager::Worker::Invoke(uint8_t runnerType) {
  if (!isActive) return;
  // A depth, not a flag: a callback may itself start a pass, and the end of the inner one must not
  // let Sort move jobs under the outer one.
  ++passDepth_;
  // lastActiveIndex is read afresh after every run: a job made by a callback runs in this pass.
  for (int32_t i = 0; i < lastActiveIndex; ++i) {
    BaseJob* job = (*Buffer)[static_cast<size_t>(i)].get();
    // A paused job is skipped but stays active, so compaction keeps it among the live jobs and in
    // its place in the order.
    if (job->IsActive && !job->IsPaused && job->RunnerType == runnerType) job->Advance();
  }
  --passDepth_;
  Sort();
}

void CallbackManager::Worker::Sort() {
  // Moving jobs under a running pass would make it skip the ones moved below its position.
  if (!needCheckConsistency || InPass()) return;
  needCheckConsistency = false;
  auto slot = [this](int32_t i) -> std::unique_ptr<BaseJob>& { return (*Buffer)[static_cast<size_t>(i)]; };
  // A single slot needs no moves: once finished it gives lastActiveIndex 0 and firstAvailableIndex
  // 0, so the next GetJob reuses it.
  if (Length == 1) {
    isActive = slot(0)->IsActive;
    firstAvailableIndex = isActive ? DEFAULT_INDEX : 0;
    lastActiveIndex = isActive ? 1 : 0;
    return;
  }
  firstAvailableIndex = DEFAULT_INDEX;
  if (Length == 0) {
    isActive = false;
    return;
  }
  int32_t free = 0;
  while (free < Length && slot(free)->IsActive) ++free;
  if (free == Length) return;  // every job is live
  firstAvailableIndex = free;
  // Every slot between `free` and the live job found is finished, so one pass keeps the order.
  for (int32_t i = free + 1; i < lastActiveIndex; ++i) {
    // Take slots A live, B finished, C live, D finished: free starts at 1, C at 2 swaps with B,
    // and D is passed over. The order A C B D leaves free at 2, which is both the live count and
    // the first reusable slot.
    if (slot(i)->IsActive) {
      // Swapping the pointers leaves the jobs at their addresses, so tokens still name them, and
      // keeps finished jobs owned for reuse.
      std::swap(slot(i), slot(free));
      ++free;
    }
  }
  lastActiveIndex = free;
  firstAvailableIndex = free;
  isActive = free != 0;
}

// --- creation ---

void CallbackManager::EnsureInitialized() {
  // Without a world the flag stays down: a job can still be listed, and a later creation or
  // CancelJobs call tries again.
  if (initialized_ || eng::World::Current() == nullptr) return;
  initialized_ = true;
  CallbackManagerBehaviour::Initialize();
}

JobCancellationToken CallbackManager::Create(ICallbackReceiver* receiver, uint8_t workerType, int methodID,
                                             bool unscaled, bool persistent, uint8_t runnerType, float delay,
                                             int endMethodID) {
  // Thrown before a slot is taken, so a failed call leaves the list unchanged.
  if (receiver == nullptr) throw eng::ArgumentNull("receiver");
  EnsureInitialized();
  BaseJob& job = BaseWorker.GetJob();
  // A recycled job may still hold values from its last use, so the fields below must be written
  // even when they are zero or false.
  job.SetReceiver(receiver);
  // The frame steps pass 0, 1 and 3; a job given another number stays listed but no step runs it.
  job.RunnerType = runnerType;
  job.MethodID = methodID;
  job.EndMethodID = endMethodID;
  job.Delay = delay;
  // The inverse kinds count the time left.
  const bool inverse = workerType == BaseJob::WORKER_TYPE_PERIODIC_CALL_INVERSE ||
                       workerType == BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE;
  // With a delay of 2, an inverse job starts at 2 and the others at 0; this replaces the 0 that
  // GetJob wrote.
  job.CurrentDelay = inverse ? delay : 0.f;
  job.Frame = 0;
  job.IsUnscaled = unscaled;
  job.IsPersistent = persistent;
  job.WorkerType = workerType;
  return JobCancellationToken{job.Version, &job};
}

using Job = BaseJob;

JobCancellationToken CallbackManager::DelayedCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                                      bool unscaled, bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_DELAYED_CALL, methodID, unscaled, persistent, runnerType, delay);
}
JobCancellationToken CallbackManager::DelayedCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                                float delay, bool unscaled,
                                                                uint8_t runnerType) {
  // Persistence matters here only to CancelJobs, which spares such jobs; Invoke and Sort treat
  // them like the rest.
  return DelayedCallback(receiver, methodID, delay, unscaled, true, runnerType);
}

JobCancellationToken CallbackManager::RepeatCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                                     bool unscaled, bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_REPEAT_CALL, methodID, unscaled, persistent, runnerType, delay);
}
JobCancellationToken CallbackManager::RepeatCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                               float delay, bool unscaled,
                                                               uint8_t runnerType) {
  return RepeatCallback(receiver, methodID, delay, unscaled, true, runnerType);
}

JobCancellationToken CallbackManager::PeriodicCallback(ICallbackReceiver* receiver, int methodID, float delay,
                                                       bool unscaled, bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_PERIODIC_CALL, methodID, unscaled, persistent, runnerType, delay);
}
JobCancellationToken CallbackManager::PeriodicCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                                 float delay, bool unscaled,
                                                                 uint8_t runnerType) {
  return PeriodicCallback(receiver, methodID, delay, unscaled, true, runnerType);
}
// Write a whole delay as 2.f when `unscaled` follows: for (receiver, 1, 2, true) neither
// PeriodicCallback overload is the better match and the call does not compile.
JobCancellationToken CallbackManager::PeriodicCallback(ICallbackReceiver* receiver, int methodID,
                                                       int endMethodID, float delay, bool unscaled,
                                                       bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK, methodID, unscaled, persistent,
                runnerType, delay, endMethodID);
}
JobCancellationToken CallbackManager::PeriodicCallbackPersistent(ICallbackReceiver* receiver, int methodID,
                                                                 int endMethodID, float delay, bool unscaled,
                                                                 uint8_t runnerType) {
  return PeriodicCallback(receiver, methodID, endMethodID, delay, unscaled, true, runnerType);
}

JobCancellationToken CallbackManager::PeriodicCallbackInverse(ICallbackReceiver* receiver, int methodID,
                                                              float delay, bool unscaled, bool persistent,
                                                              uint8_t runnerType) {
  // This kind makes Create start CurrentDelay at the full delay, so the progress begins at 1: with
  // a delay of 4, having 3 left means 0.75.
  return Create(receiver, Job::WORKER_TYPE_PERIODIC_CALL_INVERSE, methodID, unscaled, persistent, runnerType,
                delay);
}
JobCancellationToken CallbackManager::PeriodicCallbackInversePersistent(ICallbackReceiver* receiver,
                                                                        int methodID, float delay,
                                                                        bool unscaled, uint8_t runnerType) {
  return PeriodicCallbackInverse(receiver, methodID, delay, unscaled, true, runnerType);
}
JobCancellationToken CallbackManager::PeriodicCallbackInverse(ICallbackReceiver* receiver, int methodID,
                                                              int endMethodID, float delay, bool unscaled,
                                                              bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE, methodID, unscaled,
                persistent, runnerType, delay, endMethodID);
}
JobCancellationToken CallbackManager::PeriodicCallbackInversePersistent(ICallbackReceiver* receiver,
                                                                        int methodID, int endMethodID,
                                                                        float delay, bool unscaled,
                                                                        uint8_t runnerType) {
  return PeriodicCallbackInverse(receiver, methodID, endMethodID, delay, unscaled, true, runnerType);
}

// The update, late-update and fixed-update forms differ only in their default runner.
JobCancellationToken CallbackManager::OnUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled,
                                               bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_UPDATE, methodID, unscaled, persistent, runnerType);
}
JobCancellationToken CallbackManager::OnUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                         bool unscaled, uint8_t runnerType) {
  return OnUpdate(receiver, methodID, unscaled, true, runnerType);
}
JobCancellationToken CallbackManager::OnLateUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled,
                                                   bool persistent, uint8_t runnerType) {
  // The runner is passed on explicitly; left out, OnUpdate's own default would put the job on
  // runner 0.
  return OnUpdate(receiver, methodID, unscaled, persistent, runnerType);
}
JobCancellationToken CallbackManager::OnLateUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                             bool unscaled, uint8_t runnerType) {
  return OnUpdate(receiver, methodID, unscaled, true, runnerType);
}
JobCancellationToken CallbackManager::OnFixedUpdate(ICallbackReceiver* receiver, int methodID, bool unscaled,
                                                    bool persistent, uint8_t runnerType) {
  return OnUpdate(receiver, methodID, unscaled, persistent, runnerType);
}
JobCancellationToken CallbackManager::OnFixedUpdatePersistent(ICallbackReceiver* receiver, int methodID,
                                                              bool unscaled, uint8_t runnerType) {
  return OnUpdate(receiver, methodID, unscaled, true, runnerType);
}

JobCancellationToken CallbackManager::CallOnce(ICallbackReceiver* receiver, int methodID, bool unscaled,
                                               bool persistent, uint8_t runnerType) {
  return Create(receiver, Job::WORKER_TYPE_ONCE_CALL, methodID, unscaled, persistent, runnerType);
}
JobCancellationToken CallbackManager::CallOncePersistent(ICallbackReceiver* receiver, int methodID,
                                                         bool unscaled, uint8_t runnerType) {
  return CallOnce(receiver, methodID, unscaled, true, runnerType);
}

JobCancellationToken CallbackManager::CallNextFrame(ICallbackReceiver* receiver, int methodID, bool unscaled,
                                                    bool persistent, uint8_t runnerType) {
  return CallNextFrame(receiver, methodID, 1, unscaled, persistent, runnerType);
}
JobCancellationToken CallbackManager::CallNextFrame(ICallbackReceiver* receiver, int methodID, int frameDelay,
                                                    bool unscaled, bool persistent, uint8_t runnerType) {
  JobCancellationToken token =
      Create(receiver, Job::WORKER_TYPE_NEXT_FRAME_CALL, methodID, unscaled, persistent, runnerType);
  // Written after Create, which sets Frame to 0. The engine's count is read directly because the
  // stored frameCount is only as fresh as the last Tick. In frame 100 a frameDelay of 3 gives 103,
  // and the call comes from frame 104 on.
  token.runningJob->Frame = eng::Time::frameCount() + frameDelay;
  return token;
}
JobCancellationToken CallbackManager::CallNextFramePersistent(ICallbackReceiver* receiver, int methodID,
                                                              bool unscaled, uint8_t runnerType) {
  return CallNextFrame(receiver, methodID, 1, unscaled, true, runnerType);
}
JobCancellationToken CallbackManager::CallNextFramePersistent(ICallbackReceiver* receiver, int methodID,
                                                              int frameDelay, bool unscaled,
                                                              uint8_t runnerType) {
  return CallNextFrame(receiver, methodID, frameDelay, unscaled, true, runnerType);
}

// --- frame steps ---

void CallbackManager::Tick() {
  // Stored before the pass so that its callbacks see this frame's values. The other two steps do
  // not refresh them and see those of the latest Tick.
  frameCount = eng::Time::frameCount();
  deltaTime = eng::Time::deltaTime();
  unscaledDeltaTime = eng::Time::unscaledDeltaTime();
  BaseWorker.Invoke(RUNNER_TYPE_UPDATE);
}

void CallbackManager::LateTick() { BaseWorker.Invoke(RUNNER_TYPE_LATE_UPDATE); }

void CallbackManager::PhysicsTick() { BaseWorker.Invoke(RUNNER_TYPE_FIXED_UPDATE); }

void CallbackManager::CancelJobs() {
  EnsureInitialized();
  Worker& list = BaseWorker;
  // OnJobFinish only raises a flag, so it moves no job while this loop walks the slots.
  for (int32_t i = 0; i < list.Length; ++i) {
    BaseJob& job = *list[i];
    if (job.IsActive && !job.IsPersistent) job.Cancel();
  }
  // Called from within a pass, this does nothing; the end of the outermost pass compacts instead.
  list.Sort();
}

void CallbackManager::ResetForTests() {
  // Sets the indices, flags and pass depth back to their defaults as well, so it must not be
  // called from a callback.
  BaseWorker = Worker();
  deltaTime = 0.f;
  unscaledDeltaTime = 0.f;
  frameCount = 0;
  initialized_ = false;
  // Needed along with initialized_: with HasInstance still true, Initialize would return without
  // making a behaviour.
  CallbackManagerBehaviour::ResetForTests();
}

}  // namespace vexa
