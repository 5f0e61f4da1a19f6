#pragma once
#include <string>

#include "engine/routine/Routine.h"

namespace vexa {

// A loading screen: a component on a root object of the "Loading" scene. The loading handler
// runs its routines to their end as parts of its cycle (nothing in the frame implements it).
class ILoadingGUI {
 public:
  virtual ~ILoadingGUI() = default;
  // Run before the loading scene is activated.
  virtual eng::Routine Initialize() = 0;
  // A progress report: 0..1 of the stage named by `name`.
  virtual void OnProgressChanged(float progress, const std::string& name) = 0;
  // Run before the loading scene is unloaded.
  virtual eng::Routine OnFinish() = 0;
};

}  // namespace vexa
