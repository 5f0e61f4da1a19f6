#pragma once
#include "core/VexaBehaviour.h"

namespace vexa {

// The non-generic base of every component singleton.
class VexaSingletonBehaviour : public VexaBehaviour {
 protected:
  // Runs once the waking instance has been stored.
  virtual void OnSingletonInitComplete() {}
};

}  // namespace vexa
