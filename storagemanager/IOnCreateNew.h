#pragma once

namespace vexa {

// Storage hook: The object was just made because no usable file existed.
class IOnCreateNew {
 public:
  virtual ~IOnCreateNew() = default;
  virtual void OnCreateNew() = 0;
};

}  // namespace vexa
