#pragma once
namespace vexa {

// Told by a job when it finishes or is cancelled: the list that owns the job.
class IJobFinish {
 public:
  virtual ~IJobFinish() = default;
  virtual void OnJobFinish() = 0;
};

}  // namespace vexa
