#pragma once
// A receiver of the callback manager's timed callbacks. One receiver serves several jobs and
// tells them apart by the method id it chose when it made each job, so no function object is
// made per job.
//
// A receiver that is also an engine object (a component) is checked before every call: once it
// has been destroyed its jobs are cancelled instead of called. Any other receiver must cancel its
// jobs before it goes away.
namespace vexa {

class ICallbackReceiver {
 public:
  virtual ~ICallbackReceiver() = default;
  // `time` is the job's value for this call: a frame delta, a progress in [0, 1], or 0 / 1 at
  // the end of the timed kinds.
  virtual void OnCallback(int methodID, float time) = 0;
};

}  // namespace vexa
