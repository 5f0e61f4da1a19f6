#include "callbackmanager/BaseJob.h"

#include <exception>

#include "callbackmanager/CallbackManager.h"
#include "callbackmanager/ICallbackReceiver.h"
#include "callbackmanager/IJobFinish.h"
#include "core/VexaLogger.h"
#include "engine/scene/Time.h"

namespace vexa {

void BaseJob::SetReceiver(ICallbackReceiver* receiver) {
  CallbackHandler = receiver;
  auto* object = dynamic_cast<eng::Object*>(receiver);
  receiverIsObject_ = object != nullptr;
  receiverObject_ = object;
}

bool BaseJob::ReceiverAlive() {
  if (CallbackHandler != nullptr && (!receiverIsObject_ || receiverObject_)) return true;
  Cancel();
  return false;
}

void BaseJob::Call(int methodID, float time) {
  try {
    CallbackHandler->OnCallback(methodID, time);
  } catch (const std::exception& e) {
    VexaLogger::LogException(e, receiverObject_.get());
  } catch (...) {
    VexaLogger::LogError("A callback of the callback manager failed with an unknown exception.",
                         receiverObject_.get());
  }
}

void BaseJob::Finish(float finalValue, bool withEndCallback) {
  const int finishing = ++Version;
  Call(MethodID, finalValue);
  // A callback that cancelled every job (CancelJobs) may already have ended this one, and a
  // job it then made may be using this object: leave that alone.
  if (Version != finishing) return;
  if (withEndCallback) {
    Call(EndMethodID, 0.f);
    if (Version != finishing) return;
  }
  Cancel();
}

void BaseJob::Advance() {
  if (RunnerType == CallbackManager::RUNNER_TYPE_FIXED_UPDATE) {
    // Physics steps come before the frame update stores its deltas: step by the fixed step.
    const float step = eng::Time::fixedDeltaTime();
    Advance(step, step);
  } else {
    Advance(CallbackManager::deltaTime, CallbackManager::unscaledDeltaTime);
  }
}

void BaseJob::Advance(float delta, float unscaledDelta) {
  if (!IsActive || !ReceiverAlive()) return;
  const float dt = IsUnscaled ? unscaledDelta : delta;
  switch (WorkerType) {
    case WORKER_TYPE_UPDATE:
      Call(MethodID, dt);
      break;
    case WORKER_TYPE_DELAYED_CALL:
      CurrentDelay += dt;
      // Written so that a NaN delay fires at once instead of never.
      if (!(CurrentDelay <= Delay)) Finish(0.f, false);
      break;
    case WORKER_TYPE_REPEAT_CALL:
      // A negative or NaN period would call every run, or never, for ever.
      if (!(Delay >= 0.f)) {
        Cancel();
        break;
      }
      CurrentDelay += dt;
      if (CurrentDelay > Delay) {
        Call(MethodID, 0.f);
        CurrentDelay = 0.f;
      }
      break;
    case WORKER_TYPE_PERIODIC_CALL:
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
      CurrentDelay += dt;
      if (CurrentDelay < Delay) {
        Call(MethodID, CurrentDelay / Delay);
      } else {
        Finish(1.f, WorkerType == WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK);
      }
      break;
    case WORKER_TYPE_ONCE_CALL:
      Finish(dt, false);
      break;
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
      CurrentDelay -= dt;
      if (CurrentDelay > 0.f) {
        Call(MethodID, CurrentDelay / Delay);
      } else {
        Finish(0.f, WorkerType == WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE);
      }
      break;
    case WORKER_TYPE_NEXT_FRAME_CALL:
      // At or after the target frame, so a frame without a run of this runner does not strand it.
      if (eng::Time::frameCount() > Frame) Finish(dt, false);
      break;
    default:
      break;
  }
}

void BaseJob::ForceFinish() {
  if (!IsActive || !ReceiverAlive()) return;
  switch (WorkerType) {
    case WORKER_TYPE_DELAYED_CALL:
    case WORKER_TYPE_ONCE_CALL:
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
    case WORKER_TYPE_NEXT_FRAME_CALL:
      Finish(0.f, false);
      break;
    case WORKER_TYPE_PERIODIC_CALL:
      Finish(1.f, false);
      break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
      Finish(1.f, true);
      break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
      Finish(0.f, true);
      break;
    default:
      break;
  }
}

void BaseJob::Cancel() {
  IsActive = false;
  ++Version;
  if (worker != nullptr) worker->OnJobFinish();
}

void BaseJob::Reverse() {
  switch (WorkerType) {
    case WORKER_TYPE_PERIODIC_CALL:
      WorkerType = WORKER_TYPE_PERIODIC_CALL_INVERSE;
      break;
    case WORKER_TYPE_PERIODIC_CALL_INVERSE:
      WorkerType = WORKER_TYPE_PERIODIC_CALL;
      break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK:
      WorkerType = WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE;
      break;
    case WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE:
      WorkerType = WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK;
      break;
    default:
      break;
  }
}

void BaseJob::Reset() {
  IsActive = true;
  IsPaused = false;
  CurrentDelay = 0.f;
  ++Version;
}

void BaseJob::SetFinishedState() { ++Version; }

}  // namespace vexa
