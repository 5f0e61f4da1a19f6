#pragma once
#include <cstdint>

namespace vexa {

// A plain pair of two integers.
class IntIntPair {
 public:
  int32_t Key = 0;
  int32_t Value = 0;
};

}  // namespace vexa
