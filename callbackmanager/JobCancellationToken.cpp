/*
 * Forwards each operation on a token to its pooled job, but only while IsRunning finds the version
 * unchanged; that test reads through the pointer, so the job must still exist.
 */
#include "callbackmanager/JobCancellationToken.h"

#include "callbackmanager/BaseJob.h"

namespace vexa {

bool JobCancellationToken::IsRunning() const {
  return runningJob != nullptr && runningJob->Version == cancellationVersion;
}

void JobCancellationToken::Pause() {
  if (IsRunning()) runningJob->IsPaused = true;
}

void JobCancellationToken::Restart() {
  if (IsRunning()) runningJob->IsPaused = false;
}

void JobCancellationToken::SetDelay(float newDelay) {
  if (!IsRunning()) return;
  BaseJob& job = *runningJob;
  // Keeps the division below from dividing by zero.
  if (job.Delay == 0.f) {
    const bool inverse = job.WorkerType == BaseJob::WORKER_TYPE_PERIODIC_CALL_INVERSE ||
                         job.WorkerType == BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE;
    job.CurrentDelay = inverse ? newDelay : 0.f;
  } else {
    // Delay 4 with 1 gathered, set to 8, gives 1 / 4 x 8 = 2, still a quarter; Delay may be
    // overwritten only afterwards.
    job.CurrentDelay = job.CurrentDelay / job.Delay * newDelay;
  }
  job.Delay = newDelay;
}

void JobCancellationToken::Reverse() {
  if (IsRunning()) runningJob->Reverse();
}

void JobCancellationToken::SetMethodID(int methodID) {
  if (IsRunning()) runningJob->MethodID = methodID;
}

void JobCancellationToken::SetMethodIDs(int methodID, int endMethodID) {
  if (!IsRunning()) return;
  runningJob->MethodID = methodID;
  runningJob->EndMethodID = endMethodID;
}

void JobCancellationToken::SetPercentage(float normalizedValue) {
  // The value is not clamped; for the inverse kinds it is the part left, so 0.25 of 4 leaves 1.
  if (IsRunning()) runningJob->CurrentDelay = runningJob->Delay * normalizedValue;
}

void JobCancellationToken::Advance(float time) {
  if (IsRunning()) runningJob->Advance(time, time);
}

void JobCancellationToken::ForceFinish() {
  if (IsRunning()) runningJob->ForceFinish();
}

void JobCancellationToken::Cancel() {
  if (!IsRunning()) return;
  runningJob->Cancel();
  // Copies of this token keep their pointer and rely on the version test.
  runningJob = nullptr;
}

}  // namespace vexa
