#pragma once
// A small value naming one pooled job and the job's version when the token was made. It is
// valid while the job's version is unchanged (until the job finishes, is cancelled, reset or
// reused); every operation of an invalid token does nothing. The default token is never valid.
#include "callbackmanager/fwd.h"

namespace vexa {

struct JobCancellationToken {
  int cancellationVersion = 0;
  BaseJob* runningJob = nullptr;

  [[nodiscard]] bool IsRunning() const;

  void Pause();
  void Restart();
  // Keeps the progress: CurrentDelay is scaled to the new delay. A job whose delay is 0 is taken
  // as at its start (0 gathered, or the whole new delay left for the inverse kinds).
  void SetDelay(float newDelay);
  void Reverse();
  void SetMethodID(int methodID);
  void SetMethodIDs(int methodID, int endMethodID);
  // CurrentDelay = Delay x normalizedValue.
  void SetPercentage(float normalizedValue);
  // One run with `time` as both the scaled and the unscaled delta.
  void Advance(float time = 0.033f);
  void ForceFinish();
  // Cancels the job and forgets it.
  void Cancel();
};

}  // namespace vexa
