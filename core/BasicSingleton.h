#pragma once
#include <memory>

namespace vexa {

// The one instance of a plain class, made with its parameterless constructor on first use
// and kept for the whole run.
template <typename T>
class BasicSingleton {
 public:
  static T& Instance() {
    if (!instance) instance = std::make_unique<T>();
    return *instance;
  }

 protected:
  BasicSingleton() = default;
  // For a class's ResetForTests: the next Instance() makes a new one.
  static void DestroyInstanceForTests() { instance.reset(); }

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace vexa
