#pragma once

namespace vexa {

// Storage hook: The object was just set in place of a live object.
class IOnLoaded {
 public:
  virtual ~IOnLoaded() = default;
  virtual void OnLoaded() = 0;
};

}  // namespace vexa
