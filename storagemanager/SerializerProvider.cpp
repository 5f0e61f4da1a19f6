#include "storagemanager/SerializerProvider.h"

#include "vjson/EngineJsonSerializer.h"
#include "vjson/JsonSerializer.h"

namespace vexa {

std::array<ISerializer*, 3>& SerializerProvider::Serializers() {
  // The third place belongs to the byte serializer; it joins once it serves the serializer
  // contract. The JSON serializer before it takes every type, so no stored type waits on it.
  static std::array<ISerializer*, 3> serializers = {
      &JsonSerializer::Instance(),
      &EngineJsonSerializer::Instance(),
      nullptr,
  };
  return serializers;
}

}  // namespace vexa
