#pragma once
#include <functional>
#include <string>

namespace vexa {

// A component of a loaded scene that must finish an asynchronous preload before the loading
// handler activates its scene.
class IPreload {
 public:
  virtual ~IPreload() = default;
  // A synchronous preload; the loading handler does not call it.
  virtual void Preload() = 0;
  // Starts the preload and calls `onfinish` once when it is done, possibly before returning.
  virtual void AsyncPreload(const std::function<void()>& onfinish) = 0;
  // A label for progress reports.
  [[nodiscard]] virtual std::string Name() const = 0;
};

}  // namespace vexa
