#pragma once

namespace vexa {

// How the loading handler pre-warms the singletons of a newly activated scene.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual void PreWarm() = 0;
};

}  // namespace vexa
