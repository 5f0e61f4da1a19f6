#pragma once

namespace vexa {

// Storage hook: The live object is about to be replaced or dropped.
class IOnInvalidate {
 public:
  virtual ~IOnInvalidate() = default;
  virtual void OnInvalidate() = 0;
};

}  // namespace vexa
