#pragma once
// The one explicit list of start-up methods (each with its RuntimeInitializeMethodAttribute).
// The app fills it once and hands its stages to the engine's start-up hooks.
#include <string>
#include <vector>

#include "core/RuntimeInitializeMethodAttribute.h"

namespace vexa {

class StartupTable {
 public:
  using Method = void (*)();
  struct Entry {
    std::string name;
    RuntimeInitializeMethodAttribute attribute;
    Method method = nullptr;
  };

  void Add(std::string name, RuntimeInitializeMethodAttribute attribute, Method method);

  // The entries of one load type, smallest Order first, ties in table order. Editor-only
  // entries are left out: the game never runs inside the editor.
  [[nodiscard]] std::vector<const Entry*> Ordered(int32_t loadType) const;
  // Calls the entries of one load type in that order.
  void Run(int32_t loadType) const;

  [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace vexa
