#pragma once
// The serializers storage chooses from, in order: the JSON mapper (1), the engine's JSON utility
// (2), the byte format (3). Filled on first use with each serializer's instance.
#include <array>

#include "vjson/ISerializer.h"

namespace vexa {

struct SerializerProvider {
  [[nodiscard]] static std::array<ISerializer*, 3>& Serializers();
};

}  // namespace vexa
