#pragma once

namespace vexa {

// Storage hook: The object was just loaded, made, or set as the new live object.
class IOnReBuild {
 public:
  virtual ~IOnReBuild() = default;
  virtual void OnReBuild() = 0;
};

}  // namespace vexa
