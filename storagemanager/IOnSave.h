#pragma once

namespace vexa {

// Storage hook: The object is about to be written.
class IOnSave {
 public:
  virtual ~IOnSave() = default;
  virtual void OnSave() = 0;
};

}  // namespace vexa
