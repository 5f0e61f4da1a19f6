#pragma once
// A class whose one instance is loaded ahead of use: by its own awaitable load, or by being handed
// an instance that was loaded for it.
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace vexa {

class IAsyncPreload {
 public:
  virtual ~IAsyncPreload() = default;
  virtual eng::Task<> Preload() = 0;
  // Takes `instance` as the loaded one; an object of another class is an InvalidCast.
  virtual void Preload(const eng::Ref<eng::Object>& instance) = 0;
};

}  // namespace vexa
