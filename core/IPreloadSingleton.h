#pragma once
#include <functional>
#include <string>

namespace vexa {

// A global object (a generated-data loader) that the loading handler preloads once per loading
// cycle, from a list that generated code may register. Declared here so that storage folders
// implement it without depending on the frame folder that calls it.
class IPreloadSingleton {
 public:
  virtual ~IPreloadSingleton() = default;
  // A synchronous preload; the loading handler does not call it.
  virtual void Preload() = 0;
  // Starts the preload and calls `onfinish` once when it is done, possibly before returning.
  virtual void AsyncPreload(const std::function<void()>& onfinish) = 0;
  // A label for progress reports.
  [[nodiscard]] virtual std::string Name() const = 0;
};

}  // namespace vexa
