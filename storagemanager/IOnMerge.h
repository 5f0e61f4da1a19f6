#pragma once

namespace vexa {

// Storage hook for synchronisation: merges two arrays of records. Declared for stored types
// that take part in synchronisation; the store never calls it. The merge itself is a member
// template of the implementing class (a generic method cannot be virtual here).
class IOnMerge {
 public:
  virtual ~IOnMerge() = default;
};

}  // namespace vexa
